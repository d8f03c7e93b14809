#include "core/domains/income_tax/calculator.hpp"

#include <fmt/format.h>

#include <string>

namespace tavro::core::income_tax_detail {

Result<IncomeTaxResult> invalid_date(LegalDate date) { return fail(date.validate()); }

Result<IncomeTaxResult> no_bracket(Amount taxable_income) {
  return not_applicable(
      fmt::format("課税所得金額 {}円 に対応する税率ブラケットが見つかりません", taxable_income));
}

Result<IncomeTaxResult> rate_failed(Rate rate, Amount amount, RoundingStrategy rounding,
                                    std::string_view rate_name) {
  return fail(rate.apply_in_yen(amount, rounding, rate_name));
}

Result<IncomeTaxResult> no_reconstruction_tax() {
  return not_applicable(
      "ApplyReconstructionTaxフラグが指定されましたが、パラメータセットに復興特別所得税データが含まれてい"
      "ません");
}

Result<IncomeTaxResult> overflow_at(std::string_view step) { return overflow(std::string(step)); }

}  // namespace tavro::core::income_tax_detail
