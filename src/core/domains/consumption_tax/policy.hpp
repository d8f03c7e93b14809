#pragma once

#include <string_view>

#include "core/domains/consumption_tax/context.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The decisions the law leaves to whoever applies it: whether the reduced
// rate applies and how the tax is rounded.
class ConsumptionTaxPolicy {
 public:
  virtual ~ConsumptionTaxPolicy() = default;

  [[nodiscard]] virtual std::string_view describe() const = 0;
  [[nodiscard]] virtual bool should_apply_reduced_rate(const ConsumptionTaxContext& context) const = 0;
  [[nodiscard]] virtual RoundingStrategy tax_rounding() const = 0;
};

// The reduced rate exactly when the caller asks for it; fractions of a yen
// dropped. Its answers are inline, so a calculation that borrows it where
// its type is known asks nothing at run time.
class StandardConsumptionTaxPolicy final : public ConsumptionTaxPolicy {
 public:
  [[nodiscard]] std::string_view describe() const override;
  [[nodiscard]] bool should_apply_reduced_rate(const ConsumptionTaxContext& context) const override {
    return context.flags.contains(ConsumptionTaxFlag::ApplyReducedRate);
  }
  [[nodiscard]] RoundingStrategy tax_rounding() const override { return RoundingStrategy::Floor; }
};

}  // namespace tavro::core
