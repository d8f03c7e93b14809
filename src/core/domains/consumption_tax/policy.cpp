#include "core/domains/consumption_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardConsumptionTaxPolicy::describe() const { return "StandardConsumptionTaxPolicy"; }

}  // namespace tavro::core
