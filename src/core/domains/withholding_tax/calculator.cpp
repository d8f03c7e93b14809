#include "core/domains/withholding_tax/calculator.hpp"

#include <fmt/format.h>

#include "core/domains/withholding_tax/policy.hpp"

namespace tavro::core {

Result<WithholdingTaxResult> calculate_withholding_tax(const WithholdingTaxContext& context,
                                                       const WithholdingTaxParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  if (context.payment_amount < context.separated_consumption_tax_amount) {
    return fail(InputError{InputError::InvalidWithholdingInput{"separated_consumption_tax_amount",
                                                               "消費税額が支払総額を超えています"}});
  }
  const Amount taxable = context.payment_amount - context.separated_consumption_tax_amount;

  const WithholdingTaxCategoryParams* rules = nullptr;
  for (const auto& entry : params.categories) {
    if (entry.category == context.category) {
      rules = &entry;
      break;
    }
  }
  if (rules == nullptr) {
    return not_applicable(fmt::format("カテゴリ {} に対応する源泉徴収パラメータが見つかりません",
                                      withholding_tax_category::text_code(context.category)));
  }

  const WithholdingTaxPolicy& policy = *context.policy;
  const bool exempt = policy.should_apply_submission_prize_exemption(
      context.category, taxable, context, rules->submission_prize_exemption_threshold);

  WithholdingTaxResult result{
      .category_label = rules->label,
      .steps = {},
      .flags = context.flags,
      .payment_amount = context.payment_amount,
      .taxable_payment_amount = taxable,
      .withholding_tax_amount = 0,
      .net_payment_amount = context.payment_amount,
      .submission_prize_exemption_applied = exempt,
      .category = context.category,
  };
  if (taxable == 0 || exempt) {
    return result;
  }

  auto tiers = calculate_two_tier(taxable, *rules, policy);
  if (!tiers) {
    return fail(std::move(tiers));
  }
  // Only a policy or law data with a rate above one could take more than is
  // paid; that is reported, never wrapped.
  if (context.payment_amount < tiers->total) {
    return overflow("net_payment_amount");
  }
  result.steps = std::move(tiers->steps);
  result.withholding_tax_amount = tiers->total;
  result.net_payment_amount = context.payment_amount - tiers->total;
  return result;
}

}  // namespace tavro::core
