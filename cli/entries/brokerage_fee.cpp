// tavro brokerage-fee: tavro_calc_brokerage_fee or its law handle twin.

#include "entries.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t { kPrice, kDate, kIsLowCostVacantHouse, kIsSeller };

constexpr InputField kFields[] = {
    {"price", FieldType::Yen, true, "the sale price before consumption tax, yen"},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD"},
    {"is_low_cost_vacant_house", FieldType::Flag, false, "a low-cost vacant house (低廉な空家等)"},
    {"is_seller", FieldType::Flag, false, "the fee is the seller's"},
};

Outcome call(const Request& request, const Session& session) {
  const Date date = request.date(kDate);
  TavroBrokerageFeeResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status =
      calc(session, tavro_calc_brokerage_fee, tavro_law_calc_brokerage_fee, request.number(kPrice), date.year,
           date.month, date.day, request.flag(kIsLowCostVacantHouse), request.flag(kIsSeller), &result, error,
           kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Table steps{"steps", "内訳", {}};
  for (std::uint32_t i = 0; i < result.step_count && i < 8; ++i) {
    const TavroBrokerageFeeStep& step = result.steps[i];
    Record row;
    row.text("label", "区分", label_text(step.label))
        .yen("base_amount", "対象額", step.base_amount)
        .number("rate_numer", {}, step.rate_numer)
        .number("rate_denom", {}, step.rate_denom)
        .rate("率", step.rate_numer, step.rate_denom)
        .yen("fee_amount", "報酬額", step.fee_amount);
    steps.rows.push_back(std::move(row));
  }
  Outcome outcome;
  outcome.record.yen("total_without_tax", "報酬額（税抜）", result.total_without_tax)
      .yen("total_with_tax", "報酬額（税込）", result.total_with_tax)
      .yen("tax_amount", "消費税額", result.tax_amount)
      .flag("low_cost_special_applied", "低廉な空家等の特例", result.low_cost_special_applied)
      .table(std::move(steps))
      .number("step_count", {}, result.step_count);
  return outcome;
}

}  // namespace

const Entry kBrokerageFeeEntry{
    "brokerage_fee",
    "宅地建物取引の媒介報酬の上限",
    "ceiling of a real-estate broker's fee for a sale (媒介報酬), with its consumption tax",
    kFields,
    call,
    "--price 5000000 --date 2024-07-01",
};

}  // namespace tavro::cli
