#include "core/domains/withholding_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardWithholdingTaxPolicy::describe() const { return "StandardWithholdingTaxPolicy"; }

RoundingStrategy StandardWithholdingTaxPolicy::tax_rounding() const { return RoundingStrategy::Floor; }

bool StandardWithholdingTaxPolicy::should_apply_submission_prize_exemption(
    WithholdingTaxCategory category, Amount taxable_amount, const WithholdingTaxContext& context,
    std::optional<Amount> exemption_threshold) const {
  // Only manuscript and lecture fees know the exemption; for any other
  // category nothing else is looked at.
  if (category != WithholdingTaxCategory::ManuscriptAndLecture) {
    return false;
  }
  return context.flags.contains(WithholdingTaxFlag::IsSubmissionPrize) && exemption_threshold.has_value() &&
         taxable_amount <= *exemption_threshold;
}

}  // namespace tavro::core
