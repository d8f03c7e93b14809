#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/domains/withholding_tax/category.hpp"
#include "core/types/amount.hpp"
#include "core/types/inline_text.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// "{threshold}円以下の部分" or "{threshold}円超の部分": twenty digits at most and
// eighteen bytes of suffix.
using WithholdingTierLabel = InlineText<40>;

enum class WithholdingTier : std::uint8_t { Base, Excess };

// The label of a tier of the given threshold.
[[nodiscard]] WithholdingTierLabel withholding_tier_label(Amount threshold, WithholdingTier tier) noexcept;

// The withholding rule of one category: a base rate up to and including the
// threshold, an excess rate above it.
struct WithholdingTaxCategoryParams {
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
  std::string label;
  Amount threshold = 0;
  Rate base_rate;
  Rate excess_rate;
  // Prize money for a submitted work up to this amount is exempt; absent
  // where the category has no such exemption.
  std::optional<Amount> submission_prize_exemption_threshold;
  // The labels of the two tiers ("1000000円以下の部分", "1000000円超の部分"),
  // written from the threshold once when the rules are built (left out of an
  // initializer, they follow the threshold given there), so that a
  // calculation borrows them instead of writing them on every call.
  WithholdingTierLabel base_tier_label = withholding_tier_label(threshold, WithholdingTier::Base);
  WithholdingTierLabel excess_tier_label = withholding_tier_label(threshold, WithholdingTier::Excess);
};

// The rules of the period in force, in document order.
struct WithholdingTaxParams {
  std::vector<WithholdingTaxCategoryParams> categories;
};

}  // namespace tavro::core
