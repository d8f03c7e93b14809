// tavro stamp-tax: tavro_calc_stamp_tax or its law handle twin.

#include "entries.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kDocumentCode, kHasStatedAmount, kStatedAmount, kDate, kFlags };

// has_stated_amount comes before the amount here (unlike the C arguments) so
// that the amount can name it as its part: giving an amount states it.
constexpr InputField kFields[] = {
    {"document_code", FieldType::Code, true, "the kind of document, 1 to 27 (the list is in tavro.h)",
     "document"},
    {"has_stated_amount", FieldType::Flag, false, "an amount is stated (set by --stated-amount)"},
    {"stated_amount", FieldType::Yen, false, "the amount written on the document (記載金額), yen", "amount",
     kHasStatedAmount},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD"},
    {"flags", FieldType::Mask, false, "exemptions, one bit each (0x001 to 0x400, listed in tavro.h)"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroStampTaxResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status =
      calc(session, tavro_calc_stamp_tax, tavro_law_calc_stamp_tax, request.code(kDocumentCode),
           request.number(kStatedAmount), request.flag(kHasStatedAmount), date.year, date.month, date.day,
           request.number(kFlags), &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("tax_amount", "印紙税額", result.tax_amount)
      .text("rule_label", "区分", label_text(result.rule_label))
      .text("applied_special_rule_code", "適用された特例", label_text(result.applied_special_rule_code));
  return outcome;
}

}  // namespace

const Entry kStampTaxEntry{
    "stamp_tax", "印紙税", "stamp tax (印紙税) on one taxable document of 印紙税法 別表第一",
    kFields,     call,     "--document 1 --amount 5000000 --date 2024-04-01",
};

}  // namespace tavro::cli
