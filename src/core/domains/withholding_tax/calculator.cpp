/*
 * Builds the failure results of the inline withholding calculation, which calls one of these and
 * returns at once when a check fails.
 */
#include "core/domains/withholding_tax/calculator.hpp"

#include <fmt/format.h>

namespace tavro::core::withholding_tax_detail {

Result<WithholdingTaxResult> invalid_date(LegalDate date) { return fail(date.validate()); }

Result<WithholdingTaxResult> consumption_tax_above_payment() {
  return fail(InputError{InputError::InvalidWithholdingInput{"separated_consumption_tax_amount",
                                                             "消費税額が支払総額を超えています"}});
}

// Reported as not applicable rather than as bad input: the category is a known one, but the
// parameters hold no entry for it.
Result<WithholdingTaxResult> no_rules(WithholdingTaxCategory category) {
  return not_applicable(fmt::format("カテゴリ {} に対応する源泉徴収パラメータが見つかりません",
                                    withholding_tax_category::text_code(category)));
}

// The tier calculation only signals success or failure, so the fault is worked out here from the
// inputs; they must be the same ones that failed.
Result<WithholdingTaxResult> tiers_failed(Amount taxable_amount, const WithholdingTaxCategoryParams& rules,
                                          RoundingStrategy rounding) {
  return fail(two_tier_fault(taxable_amount, rules, rounding));
}

Result<WithholdingTaxResult> net_overflow() { return overflow("net_payment_amount"); }

}  // namespace tavro::core::withholding_tax_detail
