#include "core/domains/real_estate/policy.hpp"

namespace tavro::core {

std::string_view StandardMlitPolicy::describe() const { return "StandardMlitPolicy"; }

bool StandardMlitPolicy::should_apply_low_cost_special(const RealEstateContext& context) const {
  return context.flags.contains(RealEstateFlag::IsLowCostVacantHouse);
}

RoundingStrategy StandardMlitPolicy::tier_rounding() const { return RoundingStrategy::Floor; }

}  // namespace tavro::core
