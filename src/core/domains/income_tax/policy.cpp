#include "core/domains/income_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardIncomeTaxPolicy::describe() const { return "StandardIncomeTaxPolicy"; }

}  // namespace tavro::core
