#include "core/domains/income_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardIncomeTaxPolicy::describe() const { return "StandardIncomeTaxPolicy"; }

bool StandardIncomeTaxPolicy::should_apply_reconstruction_tax(const LegalDate& date,
                                                              const IncomeTaxFlags& flags) const {
  return flags.contains(IncomeTaxFlag::ApplyReconstructionTax) && date.year >= kReconstructionFirstYear &&
         date.year <= kReconstructionLastYear;
}

RoundingStrategy StandardIncomeTaxPolicy::bracket_rounding() const { return RoundingStrategy::Floor; }

RoundingStrategy StandardIncomeTaxPolicy::reconstruction_rounding() const { return RoundingStrategy::Floor; }

}  // namespace tavro::core
