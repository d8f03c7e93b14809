#pragma once

#include <algorithm>
#include <string_view>

#include "core/domains/withholding_tax/params.hpp"
#include "core/domains/withholding_tax/policy.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// One tier of the breakdown. Its label borrows from the rules, so a step
// lives no longer than they do.
struct WithholdingTaxStep {
  std::string_view label;  // "1000000円以下の部分", "1000000円超の部分"
  Amount taxable_amount = 0;
  Rate rate;  // as in the law data, not reduced
  Amount tax_amount = 0;
};

// The tiers of a taxable amount and the sum of their taxes.
struct TwoTierTax {
  SmallList<WithholdingTaxStep, 2> steps;  // one, or two when the amount passes the threshold
  Amount total = 0;
};

// The tax of one tier: amount * rate, rounded as the policy says. A zero
// denominator is reported as the step "withholding_tax_rate", a product
// beyond 64 bits as "rate_apply: {amount} * {numer}".
[[nodiscard]] Result<Amount> apply_rate(Amount amount, const Rate& rate, const WithholdingTaxPolicy& policy);

// The base rate on the taxable amount up to and including the threshold and
// the excess rate on the rest, each tier rounded on its own, appended to
// `steps`; `total` is the sum of the rounded tiers. False where a tier or
// the sum cannot be formed (two_tier_fault says why); `steps` and `total`
// are then not to be used. Inline and without an error value, so that a
// call which succeeds runs nothing else.
template <class Steps>
[[nodiscard, gnu::always_inline]] inline bool add_two_tier_steps(Amount taxable_amount,
                                                                 const WithholdingTaxCategoryParams& rules,
                                                                 RoundingStrategy rounding, Steps& steps,
                                                                 Amount& total) noexcept {
  const Amount threshold = rules.threshold;
  const Amount first = std::min(taxable_amount, threshold);
  const auto base_tax = rules.base_rate.share_of(first, rounding);
  if (!base_tax) [[unlikely]] {
    return false;
  }
  steps.push_back(WithholdingTaxStep{
      .label = rules.base_tier_label,
      .taxable_amount = first,
      .rate = rules.base_rate,
      .tax_amount = *base_tax,
  });
  total = *base_tax;
  if (taxable_amount > threshold) {
    const Amount excess = taxable_amount - threshold;
    const auto excess_tax = rules.excess_rate.share_of(excess, rounding);
    if (!excess_tax || __builtin_add_overflow(*base_tax, *excess_tax, &total)) [[unlikely]] {
      return false;
    }
    steps.push_back(WithholdingTaxStep{
        .label = rules.excess_tier_label,
        .taxable_amount = excess,
        .rate = rules.excess_rate,
        .tax_amount = *excess_tax,
    });
  }
  return true;
}

// Why add_two_tier_steps failed: the first of the base tier's rate, the
// excess tier's rate and a sum beyond 64 bits ("withholding_tax_total").
[[nodiscard, gnu::cold]] TavroError two_tier_fault(Amount taxable_amount,
                                                   const WithholdingTaxCategoryParams& rules,
                                                   RoundingStrategy rounding);

// The tiers of a taxable amount and the sum of their taxes, as
// add_two_tier_steps forms them.
[[nodiscard]] inline Result<TwoTierTax> calculate_two_tier(Amount taxable_amount,
                                                           const WithholdingTaxCategoryParams& rules,
                                                           const WithholdingTaxPolicy& policy) {
  const RoundingStrategy rounding = policy.tax_rounding();
  Result<TwoTierTax> tiers{std::in_place};
  if (!add_two_tier_steps(taxable_amount, rules, rounding, tiers->steps, tiers->total)) [[unlikely]] {
    return fail(two_tier_fault(taxable_amount, rules, rounding));
  }
  return tiers;
}

}  // namespace tavro::core
