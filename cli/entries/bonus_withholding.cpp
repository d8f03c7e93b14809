// tavro bonus-withholding: tavro_calc_bonus_withholding or its law handle twin.

#include "entries.hpp"
#include "payroll_codes.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t {
  kDate,
  kColumn,
  kBonusAmount,
  kPreviousMonthTaxablePayAmount,
  kDependentsCount,
  kBonusPeriodOverSixMonths,
};

constexpr InputField kFields[] = {
    {"date", FieldType::Date, true, "the payment date, which chooses the tables"},
    {"column", FieldType::Code, false,
     "1 甲欄 (the 扶養控除等申告書 was filed with you; the default), 2 乙欄"},
    {"bonus_amount", FieldType::Yen, true,
     "the bonus after social insurance (社会保険料等控除後の賞与の金額), yen"},
    {"previous_month_taxable_pay_amount", FieldType::Yen, true,
     "last month's pay after social insurance, yen; 0 when there was none"},
    {"dependents_count", FieldType::SmallCount, false, "扶養親族等の数"},
    {"bonus_period_over_six_months", FieldType::Flag, false,
     "the bonus is reckoned over more than six months (one twelfth on the monthly table's route)"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroBonusWithholdingInput input{};
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  // 甲欄 unless told otherwise, as in the C++ and Python front ends.
  input.column = request.given(kColumn) ? request.code(kColumn) : TAVRO_PAYROLL_COLUMN_KO;
  input.bonus_amount = request.number(kBonusAmount);
  input.previous_month_taxable_pay_amount = request.number(kPreviousMonthTaxablePayAmount);
  input.dependents_count = request.code(kDependentsCount);
  input.bonus_period_over_six_months = request.flag(kBonusPeriodOverSixMonths);
  TavroBonusWithholdingResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(session, tavro_calc_bonus_withholding, tavro_law_calc_bonus_withholding,
                                   &input, &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  // The JSON holds every field; people see the steps of the route taken.
  const bool monthly = result.used_monthly_table != 0;
  const auto by_rate = [monthly](std::string_view label) { return monthly ? std::string_view{} : label; };
  const auto by_month = [monthly](std::string_view label) { return monthly ? label : std::string_view{}; };
  Outcome outcome;
  outcome.record.yen("tax_amount", "源泉徴収税額", result.tax_amount)
      .number("applied_rate_numer", {}, result.applied_rate_numer)
      .number("applied_rate_denom", {}, result.applied_rate_denom);
  if (!monthly) {
    outcome.record.rate("賞与の金額に乗ずべき率", result.applied_rate_numer, result.applied_rate_denom);
  }
  outcome.record.flag("used_monthly_table", "月額表による計算", result.used_monthly_table)
      .number("column", {}, result.column)
      .text({}, "欄", std::string(payroll_column_name(result.column)))
      .yen("bonus_amount", "社会保険料等控除後の賞与の金額", result.bonus_amount)
      .yen("previous_month_taxable_pay_amount", "前月の社会保険料等控除後の給与等の金額",
           result.previous_month_taxable_pay_amount)
      .number("dependents_count", "扶養親族等の数", result.dependents_count)
      .text("rate_label", by_rate("前月の給与等の金額の区分"), label_text(result.rate_label))
      .number("divisor", {}, result.divisor)
      .yen("bonus_share_amount",
           by_month(result.divisor == 12 ? "賞与の金額の12分の1" : "賞与の金額の6分の1"),
           result.bonus_share_amount)
      .yen("monthly_table_amount", by_month("前月の給与等の金額との合計額"), result.monthly_table_amount)
      .yen("monthly_tax_amount", by_month("合計額に対する月額表の税額"), result.monthly_tax_amount)
      .yen("previous_month_tax_amount", by_month("前月の給与等の金額に対する月額表の税額"),
           result.previous_month_tax_amount)
      .text("monthly_row_label", by_month("合計額の月額表の区分"), label_text(result.monthly_row_label))
      .text("period_label", "税額表", label_text(result.period_label));
  return outcome;
}

}  // namespace

const Entry kBonusWithholdingEntry{
    "bonus_withholding",
    "賞与の源泉徴収税額",
    "income tax withheld from a bonus (賞与の源泉徴収税額), by the bonus rate table or the monthly table",
    kFields,
    call,
    "--date 2026-06-30 --bonus-amount 500000 --previous-month-taxable-pay-amount 300000 --dependents-count 2",
};

}  // namespace tavro::cli
