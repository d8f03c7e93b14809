#pragma once

#include <string_view>

#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/context.hpp"
#include "core/domains/withholding_tax/params.hpp"
#include "core/domains/withholding_tax/policy.hpp"
#include "core/domains/withholding_tax/two_tier.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// The category's label borrows from the parameters, so a result lives no
// longer than they do.
struct WithholdingTaxResult {
  std::string_view category_label;         // the category's label in the law data
  SmallList<WithholdingTaxStep, 2> steps;  // none when nothing is taxed, else one per tier
  WithholdingTaxFlags flags;
  Amount payment_amount = 0;
  Amount taxable_payment_amount = 0;  // payment less the separated consumption tax
  Amount withholding_tax_amount = 0;
  Amount net_payment_amount = 0;  // payment less the tax withheld
  bool submission_prize_exemption_applied = false;
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
};

namespace withholding_tax_detail {
// The failures, built out of line: the calculation itself is inline. They
// take values, not references, so that nothing of a caller's context has to
// live in memory.
[[gnu::cold]] Result<WithholdingTaxResult> invalid_date(LegalDate date);
[[gnu::cold]] Result<WithholdingTaxResult> consumption_tax_above_payment();
[[gnu::cold]] Result<WithholdingTaxResult> no_rules(WithholdingTaxCategory category);
[[gnu::cold]] Result<WithholdingTaxResult> tiers_failed(Amount taxable_amount,
                                                        const WithholdingTaxCategoryParams& rules,
                                                        RoundingStrategy rounding);
[[gnu::cold]] Result<WithholdingTaxResult> net_overflow();
}  // namespace withholding_tax_detail

// Income tax withheld from a fee paid to an individual (所得税法 article
// 204): the separately stated consumption tax is taken out first, then the
// rest is taxed in two tiers by the rules of the payment's category, unless
// the policy finds it exempt prize money. What is paid out is the payment
// less the tax.
//
// Inline, so that an entry which lends the standard policy compiles it with
// the policy's answers known and nothing called.
[[nodiscard, gnu::always_inline]] inline Result<WithholdingTaxResult> calculate_withholding_tax(
    const WithholdingTaxContext& context, const WithholdingTaxParams& params) {
  if (!context.date.is_valid()) [[unlikely]] {
    return withholding_tax_detail::invalid_date(context.date);
  }
  const Amount payment = context.payment_amount;
  if (payment < context.separated_consumption_tax_amount) [[unlikely]] {
    return withholding_tax_detail::consumption_tax_above_payment();
  }
  const Amount taxable = payment - context.separated_consumption_tax_amount;

  const WithholdingTaxCategoryParams* rules = nullptr;
  for (const auto& entry : params.categories) {
    if (entry.category == context.category) {
      rules = &entry;
      break;
    }
  }
  if (rules == nullptr) [[unlikely]] {
    return withholding_tax_detail::no_rules(context.category);
  }

  const WithholdingTaxPolicy& policy = *context.policy;
  const bool exempt = policy.should_apply_submission_prize_exemption(
      context.category, taxable, context, rules->submission_prize_exemption_threshold);

  // Built where it is returned, without a move of its lines.
  Result<WithholdingTaxResult> result{std::in_place};
  WithholdingTaxResult& withheld = *result;
  withheld.category_label = rules->label;
  withheld.flags = context.flags;
  withheld.payment_amount = payment;
  withheld.taxable_payment_amount = taxable;
  withheld.net_payment_amount = payment;
  withheld.submission_prize_exemption_applied = exempt;
  withheld.category = context.category;
  if (taxable == 0 || exempt) {
    return result;
  }

  const RoundingStrategy rounding = policy.tax_rounding();
  Amount total = 0;
  if (!add_two_tier_steps(taxable, *rules, rounding, withheld.steps, total)) [[unlikely]] {
    return withholding_tax_detail::tiers_failed(taxable, *rules, rounding);
  }
  // Only a policy or law data with a rate above one could take more than is
  // paid; that is reported, never wrapped.
  if (payment < total) [[unlikely]] {
    return withholding_tax_detail::net_overflow();
  }
  withheld.withholding_tax_amount = total;
  withheld.net_payment_amount = payment - total;
  return result;
}

}  // namespace tavro::core
