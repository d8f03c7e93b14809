#include "core/domains/withholding_tax/two_tier.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace tavro::core {

Result<Amount> apply_rate(Amount amount, const Rate& rate, const WithholdingTaxPolicy& policy) {
  return rate.apply_in_yen(amount, policy.tax_rounding(), "withholding_tax_rate");
}

WithholdingTierLabel withholding_tier_label(Amount threshold, WithholdingTier tier) noexcept {
  char digits[20];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), threshold);
  WithholdingTierLabel label;
  label.append(std::string_view(digits, written.ptr))
      .append(tier == WithholdingTier::Base ? "円以下の部分" : "円超の部分");
  return label;
}

TavroError two_tier_fault(Amount taxable_amount, const WithholdingTaxCategoryParams& rules,
                          RoundingStrategy rounding) {
  const Amount threshold = rules.threshold;
  auto base_tax =
      rules.base_rate.apply_in_yen(std::min(taxable_amount, threshold), rounding, "withholding_tax_rate");
  if (!base_tax) {
    return std::move(base_tax).error();
  }
  if (taxable_amount > threshold) {
    auto excess_tax =
        rules.excess_rate.apply_in_yen(taxable_amount - threshold, rounding, "withholding_tax_rate");
    if (!excess_tax) {
      return std::move(excess_tax).error();
    }
  }
  return TavroError::Overflow{"withholding_tax_total"};
}

}  // namespace tavro::core
