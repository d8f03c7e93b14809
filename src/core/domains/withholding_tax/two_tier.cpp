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

Result<TwoTierTax> calculate_two_tier(Amount taxable_amount, const WithholdingTaxCategoryParams& rules,
                                      const WithholdingTaxPolicy& policy) {
  const Amount threshold = rules.threshold;
  TwoTierTax tiers;

  const Amount first = std::min(taxable_amount, threshold);
  auto base_tax = apply_rate(first, rules.base_rate, policy);
  if (!base_tax) {
    return fail(std::move(base_tax));
  }
  tiers.steps.push_back(WithholdingTaxStep{
      .label = rules.base_tier_label,
      .taxable_amount = first,
      .rate = rules.base_rate,
      .tax_amount = *base_tax,
  });
  tiers.total = *base_tax;

  if (taxable_amount > threshold) {
    const Amount excess = taxable_amount - threshold;
    auto excess_tax = apply_rate(excess, rules.excess_rate, policy);
    if (!excess_tax) {
      return fail(std::move(excess_tax));
    }
    const auto total = checked_add(*base_tax, *excess_tax);
    if (!total) {
      return overflow("withholding_tax_total");
    }
    tiers.steps.push_back(WithholdingTaxStep{
        .label = rules.excess_tier_label,
        .taxable_amount = excess,
        .rate = rules.excess_rate,
        .tax_amount = *excess_tax,
    });
    tiers.total = *total;
  }
  return tiers;
}

}  // namespace tavro::core
