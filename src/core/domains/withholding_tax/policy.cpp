#include "core/domains/withholding_tax/policy.hpp"

namespace tavro::core {

std::string_view StandardWithholdingTaxPolicy::describe() const { return "StandardWithholdingTaxPolicy"; }

}  // namespace tavro::core
