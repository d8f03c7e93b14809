// tavro income-tax: tavro_calc_income_tax or its law handle twin.

#include "entries.hpp"
#include "income_tax_steps.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kTaxableIncome, kDate, kApplyReconstructionTax };

constexpr InputField kFields[] = {
    {"taxable_income", FieldType::Yen, true, "the taxable income (課税所得金額), yen, taxed as given"},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD"},
    {"apply_reconstruction_tax", FieldType::Flag, false,
     "add the special reconstruction income tax (復興特別所得税), 2013 to 2037"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroIncomeTaxResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(session, tavro_calc_income_tax, tavro_law_calc_income_tax,
                                   request.number(kTaxableIncome), date.year, date.month, date.day,
                                   request.flag(kApplyReconstructionTax), &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("base_tax_amount", "基準所得税額", result.base_tax_amount)
      .yen("reconstruction_tax_amount", "復興特別所得税額", result.reconstruction_tax_amount)
      .yen("total_tax_amount", "所得税及び復興特別所得税の額", result.total_tax_amount)
      .flag("reconstruction_tax_applied", "復興特別所得税の課税", result.reconstruction_tax_applied)
      .table(income_tax_steps("steps", result.steps, result.step_count))
      .number("step_count", {}, result.step_count);
  return outcome;
}

}  // namespace

const Entry kIncomeTaxEntry{
    "income_tax", "所得税", "income tax (所得税) on a taxable income, with the reconstruction tax when asked",
    kFields,      call,     "--taxable-income 5000000 --date 2024-04-01 --apply-reconstruction-tax",
};

}  // namespace tavro::cli
