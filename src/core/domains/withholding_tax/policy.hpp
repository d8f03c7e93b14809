#pragma once

#include <optional>
#include <string_view>

#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/context.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The decisions the law leaves to whoever applies it: how each tier's tax is
// rounded and whether a payment is exempt prize money.
class WithholdingTaxPolicy {
 public:
  virtual ~WithholdingTaxPolicy() = default;

  [[nodiscard]] virtual std::string_view describe() const = 0;
  [[nodiscard]] virtual RoundingStrategy tax_rounding() const = 0;
  [[nodiscard]] virtual bool should_apply_submission_prize_exemption(
      WithholdingTaxCategory category, Amount taxable_amount, const WithholdingTaxContext& context,
      std::optional<Amount> exemption_threshold) const = 0;
};

// Fractions of a yen dropped; prize money for a submitted manuscript or
// lecture work exempt up to the category's threshold, when the caller says
// the payment is one. Its answers are inline, so a calculation that borrows
// it where its type is known asks nothing at run time.
class StandardWithholdingTaxPolicy final : public WithholdingTaxPolicy {
 public:
  [[nodiscard]] std::string_view describe() const override;
  [[nodiscard]] RoundingStrategy tax_rounding() const override { return RoundingStrategy::Floor; }
  [[nodiscard]] bool should_apply_submission_prize_exemption(
      WithholdingTaxCategory category, Amount taxable_amount, const WithholdingTaxContext& context,
      std::optional<Amount> exemption_threshold) const override {
    // Only manuscript and lecture fees know the exemption; for any other
    // category nothing else is looked at.
    if (category != WithholdingTaxCategory::ManuscriptAndLecture) {
      return false;
    }
    return context.flags.contains(WithholdingTaxFlag::IsSubmissionPrize) && exemption_threshold.has_value() &&
           taxable_amount <= *exemption_threshold;
  }
};

}  // namespace tavro::core
