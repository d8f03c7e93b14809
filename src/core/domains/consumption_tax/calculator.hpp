#pragma once

#include <cstdint>

#include "core/domains/consumption_tax/context.hpp"
#include "core/domains/consumption_tax/params.hpp"
#include "core/domains/consumption_tax/policy.hpp"
#include "core/error.hpp"

namespace tavro::core {

struct ConsumptionTaxResult {
  ConsumptionTaxFlags flags;
  Amount tax_amount = 0;
  Amount amount_with_tax = 0;
  Amount amount_without_tax = 0;
  std::uint64_t applied_rate_numer = 0;  // as in the law data, not reduced
  std::uint64_t applied_rate_denom = 0;
  bool is_reduced_rate = false;
};

namespace consumption_tax_detail {
// The failures, built out of line: the calculation itself is inline. They
// take values, not references, so that nothing of a caller's context has to
// live in memory.
[[gnu::cold]] Result<ConsumptionTaxResult> invalid_date(LegalDate date);
[[gnu::cold]] Result<ConsumptionTaxResult> no_reduced_rate(LegalDate date);
// The failure of applying `rate` to `amount`, as apply_in_yen reports it.
[[gnu::cold]] Result<ConsumptionTaxResult> rate_failed(Rate rate, Amount amount, RoundingStrategy rounding);
[[gnu::cold]] Result<ConsumptionTaxResult> total_overflow();
}  // namespace consumption_tax_detail

// Consumption tax on a tax-exclusive amount (消費税法 article 29): one
// multiplication and one rounding on the whole amount, at the standard rate
// or, when the policy says so, at the period's reduced rate.
//
// Inline, so that an entry which lends the standard policy compiles it with
// the policy's answers known and nothing called: a law handle's call is then
// a few dozen instructions.
[[nodiscard, gnu::always_inline]] inline Result<ConsumptionTaxResult> calculate_consumption_tax(
    const ConsumptionTaxContext& context, const ConsumptionTaxParams& params) {
  if (!context.date.is_valid()) [[unlikely]] {
    return consumption_tax_detail::invalid_date(context.date);
  }
  const ConsumptionTaxPolicy& policy = *context.policy;
  const RoundingStrategy rounding = policy.tax_rounding();
  const bool reduced = policy.should_apply_reduced_rate(context);

  Rate rate = params.standard_rate;
  if (reduced) {
    if (!params.reduced_rate) [[unlikely]] {
      return consumption_tax_detail::no_reduced_rate(context.date);
    }
    rate = *params.reduced_rate;
  }

  Amount tax = 0;
  if (rate.numer != 0) {
    // A zero rate needs no denominator: the loader's 0/1 before any period
    // and a 0/0 rate both mean no tax.
    const auto share = rate.share_of(context.amount, rounding);
    if (!share) [[unlikely]] {
      return consumption_tax_detail::rate_failed(rate, context.amount, rounding);
    }
    tax = *share;
  }

  Amount total = 0;
  if (__builtin_add_overflow(context.amount, tax, &total)) [[unlikely]] {
    return consumption_tax_detail::total_overflow();
  }
  return ConsumptionTaxResult{
      .flags = context.flags,
      .tax_amount = tax,
      .amount_with_tax = total,
      .amount_without_tax = context.amount,
      .applied_rate_numer = rate.numer,
      .applied_rate_denom = rate.denom,
      .is_reduced_rate = reduced,
  };
}

}  // namespace tavro::core
