#pragma once

#include <string_view>

#include "core/domains/real_estate/context.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The decisions the law leaves to whoever applies it: whether the low-cost
// special may be considered and how each tier's fee is rounded.
class RealEstatePolicy {
 public:
  virtual ~RealEstatePolicy() = default;

  [[nodiscard]] virtual std::string_view describe() const = 0;
  [[nodiscard]] virtual bool should_apply_low_cost_special(const RealEstateContext& context) const = 0;
  [[nodiscard]] virtual RoundingStrategy tier_rounding() const = 0;
};

// The special is considered exactly when the caller claims it; fractions of a
// yen dropped in every tier.
class StandardMlitPolicy final : public RealEstatePolicy {
 public:
  [[nodiscard]] std::string_view describe() const override;
  [[nodiscard]] bool should_apply_low_cost_special(const RealEstateContext& context) const override;
  [[nodiscard]] RoundingStrategy tier_rounding() const override;
};

}  // namespace tavro::core
