#include "core/domains/consumption_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardConsumptionTaxPolicy::describe() const { return "StandardConsumptionTaxPolicy"; }

bool StandardConsumptionTaxPolicy::should_apply_reduced_rate(const ConsumptionTaxContext& context) const {
  return context.flags.contains(ConsumptionTaxFlag::ApplyReducedRate);
}

RoundingStrategy StandardConsumptionTaxPolicy::tax_rounding() const { return RoundingStrategy::Floor; }

}  // namespace tavro::core
