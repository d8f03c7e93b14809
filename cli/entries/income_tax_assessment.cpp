// tavro income-tax-assessment: tavro_calc_income_tax_assessment or its law handle twin.

#include <algorithm>

#include "deduction_input.hpp"
#include "income_tax_steps.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kApplyReconstructionTax = kDeductionFieldCount };

constexpr auto kFields = [] {
  std::array<InputField, kDeductionFieldCount + 1> fields{};
  std::copy(kDeductionFields.begin(), kDeductionFields.end(), fields.begin());
  fields[kApplyReconstructionTax] = {
      "apply_reconstruction_tax", FieldType::Flag, false,
      "add the special reconstruction income tax (復興特別所得税), 2013 to 2037"};
  return fields;
}();

Outcome call(const Request& request, const Session& session) {
  const TavroIncomeDeductionInput input = deduction_input(request);
  TavroIncomeTaxAssessmentResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status =
      calc(session, tavro_calc_income_tax_assessment, tavro_law_calc_income_tax_assessment, &input,
           request.flag(kApplyReconstructionTax), &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("total_income_amount", "総所得金額等", result.total_income_amount)
      .yen("total_deduction_amount", "所得控除の合計額", result.total_deduction_amount)
      .yen("taxable_income_amount", "差引所得金額", result.taxable_income_amount)
      .yen("rounded_taxable_income_amount", "課税所得金額（千円未満切捨て）",
           result.rounded_taxable_income_amount)
      .yen("base_tax_amount", "基準所得税額", result.base_tax_amount)
      .yen("reconstruction_tax_amount", "復興特別所得税額", result.reconstruction_tax_amount)
      .yen("total_tax_amount", "所得税及び復興特別所得税の額", result.total_tax_amount)
      .flag("reconstruction_tax_applied", "復興特別所得税の課税", result.reconstruction_tax_applied)
      .table(deduction_lines("deduction_lines", result.deduction_lines, result.deduction_line_count))
      .number("deduction_line_count", {}, result.deduction_line_count)
      .table(income_tax_steps("tax_steps", result.tax_steps, result.tax_step_count))
      .number("tax_step_count", {}, result.tax_step_count);
  return outcome;
}

}  // namespace

const Entry kIncomeTaxAssessmentEntry{
    "income_tax_assessment",
    "所得税額の計算",
    "a taxpayer's income tax in one call: the deductions, then the income tax on what they leave",
    kFields,
    call,
    "--total-income-amount 5000000 --date 2024-04-01 --social-insurance-paid-amount 700000 "
    "--apply-reconstruction-tax",
};

}  // namespace tavro::cli
