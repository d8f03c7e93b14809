// tavro income-deductions: tavro_calc_income_deductions or its law handle twin.

#include "deduction_input.hpp"

namespace tavro::cli {
namespace {

Outcome call(const Request& request, const Session& session) {
  const TavroIncomeDeductionInput input = deduction_input(request);
  TavroIncomeDeductionResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(session, tavro_calc_income_deductions, tavro_law_calc_income_deductions,
                                   &input, &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("total_income_amount", "総所得金額等", result.total_income_amount)
      .yen("total_deduction_amount", "所得控除の合計額", result.total_deduction_amount)
      .yen("taxable_income_amount", "差引所得金額", result.taxable_income_amount)
      .yen("rounded_taxable_income_amount", "課税所得金額（千円未満切捨て）",
           result.rounded_taxable_income_amount)
      .table(deduction_lines("lines", result.lines, result.line_count))
      .number("line_count", {}, result.line_count);
  return outcome;
}

}  // namespace

const Entry kIncomeDeductionsEntry{
    "income_deductions",
    "所得控除",
    "the seven income deductions (所得控除) of a taxpayer and the taxable income they leave",
    kDeductionFields,
    call,
    "--total-income-amount 5000000 --date 2024-04-01 --social-insurance-paid-amount 700000",
};

}  // namespace tavro::cli
