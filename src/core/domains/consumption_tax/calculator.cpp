#include "core/domains/consumption_tax/calculator.hpp"

#include <fmt/format.h>

namespace tavro::core::consumption_tax_detail {

Result<ConsumptionTaxResult> invalid_date(LegalDate date) { return fail(date.validate()); }

Result<ConsumptionTaxResult> no_reduced_rate(LegalDate date) {
  return not_applicable(
      fmt::format("軽減税率フラグが指定されましたが、対象日({})の消費税パラメータに軽減税率が存在しません",
                  date.to_date_str()));
}

Result<ConsumptionTaxResult> rate_failed(Rate rate, Amount amount, RoundingStrategy rounding) {
  return fail(rate.apply_in_yen(amount, rounding, "consumption_tax_rate"));
}

Result<ConsumptionTaxResult> total_overflow() { return overflow("consumption_tax"); }

}  // namespace tavro::core::consumption_tax_detail
