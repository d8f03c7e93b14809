#include "core/domains/income_tax/assessment.hpp"

#include <utility>

#include "core/domains/income_tax/deduction/calculator.hpp"

namespace tavro::core {

Result<IncomeTaxAssessmentResult> calculate_income_tax_assessment(
    const IncomeTaxAssessmentContext& context, const IncomeDeductionParams& deduction_params,
    const IncomeTaxParams& income_tax_params) {
  auto deductions = calculate_income_deductions(context.deduction_context, deduction_params);
  if (!deductions) {
    return fail(std::move(deductions));
  }
  // The tax is levied on the taxable income rounded down to 1000 yen, never
  // on the exact amount; the income tax half validates the date again.
  auto tax =
      calculate_income_tax_inner(deductions->rounded_taxable_income_amount, context.deduction_context.date,
                                 context.flags, *context.policy, income_tax_params);
  if (!tax) {
    return fail(std::move(tax));
  }
  return IncomeTaxAssessmentResult{
      .income_deductions = std::move(*deductions),
      .income_tax = std::move(*tax),
  };
}

}  // namespace tavro::core
