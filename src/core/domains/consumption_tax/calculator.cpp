#include "core/domains/consumption_tax/calculator.hpp"

#include <fmt/format.h>

#include "core/domains/consumption_tax/policy.hpp"

namespace tavro::core {

Result<ConsumptionTaxResult> calculate_consumption_tax(const ConsumptionTaxContext& context,
                                                       const ConsumptionTaxParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  const ConsumptionTaxPolicy& policy = *context.policy;
  const RoundingStrategy rounding = policy.tax_rounding();
  const bool reduced = policy.should_apply_reduced_rate(context);

  Rate rate = params.standard_rate;
  if (reduced) {
    if (!params.reduced_rate) {
      return not_applicable(fmt::format(
          "軽減税率フラグが指定されましたが、対象日({})の消費税パラメータに軽減税率が存在しません",
          context.date.to_date_str()));
    }
    rate = *params.reduced_rate;
  }

  Amount tax = 0;
  if (rate.numer != 0) {
    // A zero rate needs no denominator: the loader's 0/1 before any period
    // and a 0/0 rate both mean no tax.
    auto applied = rate.apply_in_yen(context.amount, rounding, "consumption_tax_rate");
    if (!applied) {
      return fail(std::move(applied));
    }
    tax = *applied;
  }

  const auto total = checked_add(context.amount, tax);
  if (!total) {
    return overflow("consumption_tax");
  }
  return ConsumptionTaxResult{
      .flags = context.flags,
      .tax_amount = tax,
      .amount_with_tax = *total,
      .amount_without_tax = context.amount,
      .applied_rate_numer = rate.numer,
      .applied_rate_denom = rate.denom,
      .is_reduced_rate = reduced,
  };
}

}  // namespace tavro::core
