// tavro consumption-tax: tavro_calc_consumption_tax or its law handle twin.

#include "entries.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kAmount, kDate, kApplyReducedRate };

constexpr InputField kFields[] = {
    {"amount", FieldType::Yen, true, "the amount before tax (課税標準額), yen"},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD"},
    {"apply_reduced_rate", FieldType::Flag, false, "tax at the reduced rate (軽減税率)", "reduced"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroConsumptionTaxResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(session, tavro_calc_consumption_tax, tavro_law_calc_consumption_tax,
                                   request.number(kAmount), date.year, date.month, date.day,
                                   request.flag(kApplyReducedRate), &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("tax_amount", "消費税額", result.tax_amount)
      .yen("amount_with_tax", "税込金額", result.amount_with_tax)
      .yen("amount_without_tax", "税抜金額", result.amount_without_tax)
      .number("applied_rate_numer", {}, result.applied_rate_numer)
      .number("applied_rate_denom", {}, result.applied_rate_denom)
      .rate("税率", result.applied_rate_numer, result.applied_rate_denom)
      .flag("is_reduced_rate", "軽減税率", result.is_reduced_rate);
  return outcome;
}

}  // namespace

const Entry kConsumptionTaxEntry{
    "consumption_tax", "消費税", "consumption tax (消費税) at the standard or the reduced rate",
    kFields,           call,     "--amount 12345 --date 2024-04-01 --reduced",
};

}  // namespace tavro::cli
