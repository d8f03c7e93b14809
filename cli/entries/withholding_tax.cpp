// tavro withholding-tax: tavro_calc_withholding_tax or its law handle twin.

#include "entries.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kPaymentAmount, kSeparatedConsumptionTaxAmount, kDate, kCategory, kIsSubmissionPrize };

constexpr InputField kFields[] = {
    {"payment_amount", FieldType::Yen, true,
     "the total paid, with any separately stated consumption tax, yen"},
    {"separated_consumption_tax_amount", FieldType::Yen, false,
     "the consumption tax stated separately within the payment, yen (default 0)"},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD"},
    {"category", FieldType::Code, true, "1 原稿料・講演料等, 2 税理士等の報酬・料金, 3 専属契約金"},
    {"is_submission_prize", FieldType::Flag, false, "prize money for a submitted work (入選賞金)"},
};

std::string_view category_name(std::uint32_t category) {
  switch (category) {
    case TAVRO_WITHHOLDING_MANUSCRIPT_AND_LECTURE:
      return "原稿料・講演料等";
    case TAVRO_WITHHOLDING_PROFESSIONAL_FEE:
      return "税理士等の報酬・料金";
    case TAVRO_WITHHOLDING_EXCLUSIVE_CONTRACT_FEE:
      return "専属契約金";
    default:
      return {};
  }
}

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroWithholdingTaxResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status = calc(
      session, tavro_calc_withholding_tax, tavro_law_calc_withholding_tax, request.number(kPaymentAmount),
      request.number(kSeparatedConsumptionTaxAmount), date.year, date.month, date.day,
      request.code(kCategory), request.flag(kIsSubmissionPrize), &result, error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Table steps{"steps", "内訳", {}};
  for (std::uint32_t i = 0; i < result.step_count && i < 8; ++i) {
    const TavroWithholdingTaxStep& step = result.steps[i];
    Record row;
    row.text("label", "区分", label_text(step.label))
        .yen("taxable_amount", "対象額", step.taxable_amount)
        .number("rate_numer", {}, step.rate_numer)
        .number("rate_denom", {}, step.rate_denom)
        .rate("税率", step.rate_numer, step.rate_denom)
        .yen("tax_amount", "税額", step.tax_amount);
    steps.rows.push_back(std::move(row));
  }
  Outcome outcome;
  outcome.record.yen("payment_amount", "支払金額", result.payment_amount)
      .yen("taxable_payment_amount", "源泉徴収の対象となる金額", result.taxable_payment_amount)
      .yen("withholding_tax_amount", "源泉徴収税額", result.withholding_tax_amount)
      .yen("net_payment_amount", "差引支払額", result.net_payment_amount)
      .number("category", {}, result.category)
      .text({}, "区分", std::string(category_name(result.category)))
      .flag("submission_prize_exemption_applied", "入選賞金の非課税",
            result.submission_prize_exemption_applied)
      .table(std::move(steps))
      .number("step_count", {}, result.step_count);
  return outcome;
}

}  // namespace

const Entry kWithholdingTaxEntry{
    "withholding_tax",
    "源泉徴収税額",
    "income tax withheld (源泉徴収税額) from fees paid to individuals",
    kFields,
    call,
    "--payment-amount 2200000 --separated-consumption-tax-amount 200000 --date 2024-06-01 --category 2",
};

}  // namespace tavro::cli
