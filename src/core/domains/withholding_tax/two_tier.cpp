#include "core/domains/withholding_tax/two_tier.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavro::core {

namespace {

// The step a tier's failed rate is reported as.
constexpr std::string_view kRateStep = "withholding_tax_rate";

// "00", "01", ... "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

}  // namespace

Result<Amount> apply_rate(Amount amount, const Rate& rate, const WithholdingTaxPolicy& policy) {
  return rate.apply_in_yen(amount, policy.tax_rounding(), kRateStep);
}

// Written on every call that builds a category's rules, so without a
// formatter: the threshold's digits two at a time from the last, ending where
// the suffix begins, and the whole laid out in one buffer the label takes in
// one move.
WithholdingTierLabel withholding_tier_label(Amount threshold, WithholdingTier tier) noexcept {
  constexpr std::size_t kDigits = 20;  // the most a 64-bit amount has
  constexpr std::string_view kBase = "円以下の部分";
  constexpr std::string_view kExcess = "円超の部分";
  constexpr std::size_t kLabel = WithholdingTierLabel::kCapacity;
  static_assert(kDigits + kBase.size() <= kLabel && kExcess.size() <= kBase.size());
  // The label's move reads kLabel bytes from the first digit, which is at
  // most kDigits into the buffer.
  char buffer[kDigits + kLabel];
  char* first = buffer + kDigits;
  Amount rest = threshold;
  while (rest >= 100) {
    const std::size_t pair = static_cast<std::size_t>(rest % 100) * 2;
    rest /= 100;
    first -= 2;
    first[0] = kDigitPairs[pair];
    first[1] = kDigitPairs[pair + 1];
  }
  if (rest >= 10) {
    const std::size_t pair = static_cast<std::size_t>(rest) * 2;
    first -= 2;
    first[0] = kDigitPairs[pair];
    first[1] = kDigitPairs[pair + 1];
  } else {
    *--first = static_cast<char>('0' + rest);
  }
  std::size_t suffix = 0;
  if (tier == WithholdingTier::Base) {
    std::memcpy(buffer + kDigits, kBase.data(), kBase.size());
    suffix = kBase.size();
  } else {
    std::memcpy(buffer + kDigits, kExcess.data(), kExcess.size());
    suffix = kExcess.size();
  }
  const auto digits = static_cast<std::size_t>(buffer + kDigits - first);
  return WithholdingTierLabel::from_buffer(first, digits + suffix);
}

TavroError two_tier_fault(Amount taxable_amount, const WithholdingTaxCategoryParams& rules,
                          RoundingStrategy rounding) {
  const Amount threshold = rules.threshold;
  auto base_tax = rules.base_rate.apply_in_yen(std::min(taxable_amount, threshold), rounding, kRateStep);
  if (!base_tax) {
    return std::move(base_tax).error();
  }
  if (taxable_amount > threshold) {
    auto excess_tax = rules.excess_rate.apply_in_yen(taxable_amount - threshold, rounding, kRateStep);
    if (!excess_tax) {
      return std::move(excess_tax).error();
    }
  }
  return TavroError::Overflow{"withholding_tax_total"};
}

}  // namespace tavro::core
