// tavro salary-withholding: tavro_calc_salary_withholding or its law handle twin.

#include "entries.hpp"
#include "payroll_codes.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kDate, kColumn, kMethod, kTaxablePayAmount, kDependentsCount };

constexpr InputField kFields[] = {
    {"date", FieldType::Date, true, "the payment date, which chooses the tables"},
    {"column", FieldType::Code, false,
     "1 甲欄 (the 扶養控除等申告書 was filed with you; the default), 2 乙欄"},
    {"method", FieldType::Code, false,
     "1 月額表 (the monthly table; the default), 2 電算機計算の特例 (甲欄 only)"},
    {"taxable_pay_amount", FieldType::Yen, true,
     "this month's pay after social insurance (社会保険料等控除後の給与等の金額), yen"},
    {"dependents_count", FieldType::SmallCount, false,
     "扶養親族等の数 (for 乙欄 those declared on the 従たる給与についての扶養控除等申告書)"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroSalaryWithholdingInput input{};
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  // 甲欄 and the monthly table unless told otherwise, as in the C++ and
  // Python front ends; an explicit 0 reaches the library, which refuses it.
  input.column = request.given(kColumn) ? request.code(kColumn) : TAVRO_PAYROLL_COLUMN_KO;
  input.method = request.given(kMethod) ? request.code(kMethod) : TAVRO_PAYROLL_METHOD_TABLE;
  input.taxable_pay_amount = request.number(kTaxablePayAmount);
  input.dependents_count = request.code(kDependentsCount);
  TavroSalaryWithholdingResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(session, tavro_calc_salary_withholding, tavro_law_calc_salary_withholding,
                                   &input, &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  // The JSON holds every field; people see the steps of the way taken.
  const bool table = result.method == TAVRO_PAYROLL_METHOD_TABLE;
  const auto by_table = [table](std::string_view label) { return table ? label : std::string_view{}; };
  const auto by_rule = [table](std::string_view label) { return table ? std::string_view{} : label; };
  Outcome outcome;
  outcome.record.yen("tax_amount", "源泉徴収税額", result.tax_amount)
      .number("column", {}, result.column)
      .text({}, "欄", std::string(payroll_column_name(result.column)))
      .number("method", {}, result.method)
      .text({}, "計算方法", std::string(payroll_method_name(result.method)))
      .yen("taxable_pay_amount", "社会保険料等控除後の給与等の金額", result.taxable_pay_amount)
      .number("dependents_count", "扶養親族等の数", result.dependents_count)
      .text("row_label", by_table("月額表の区分"), label_text(result.row_label))
      .yen("table_tax_amount", by_table("月額表の税額"), result.table_tax_amount)
      .yen("table_deduction_amount", by_table("扶養親族等による控除額"), result.table_deduction_amount)
      .yen("employment_income_deduction_amount", by_rule("給与所得控除の額"),
           result.employment_income_deduction_amount)
      .yen("basic_deduction_amount", by_rule("基礎控除の額"), result.basic_deduction_amount)
      .yen("dependents_deduction_amount", by_rule("配偶者控除等及び扶養控除の額"),
           result.dependents_deduction_amount)
      .yen("taxable_income_amount", by_rule("課税給与所得金額（B）"), result.taxable_income_amount)
      .number("rate_numer", {}, result.rate_numer)
      .number("rate_denom", {}, result.rate_denom);
  if (!table) {
    outcome.record.rate("税率", result.rate_numer, result.rate_denom);
  }
  outcome.record.yen("rate_deduction_amount", by_rule("税率の控除額"), result.rate_deduction_amount)
      .text("rate_label", by_rule("税額の算式"), label_text(result.rate_label))
      .text("period_label", "税額表", label_text(result.period_label));
  return outcome;
}

}  // namespace

const Entry kSalaryWithholdingEntry{
    "salary_withholding",
    "給与の源泉徴収税額",
    "income tax withheld from a month's salary (給与の源泉徴収税額), by the monthly table or the electronic "
    "rule",
    kFields,
    call,
    "--date 2027-01-25 --taxable-pay-amount 300000 --dependents-count 2",
};

}  // namespace tavro::cli
