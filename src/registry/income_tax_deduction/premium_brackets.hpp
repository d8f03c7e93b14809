#pragma once

// Premium brackets as the deductions document writes them (its life
// insurance lists), turned into the core's records; the year-end
// adjustment's document writes its earthquake and raised life insurance
// brackets the same way.

#include <string>
#include <vector>

#include "core/domains/income_tax/deduction/params.hpp"
#include "registry/income_tax_deduction/schema.hpp"

namespace tavro::registry {

[[nodiscard]] inline std::vector<core::LifeInsuranceDeductionBracket> convert_premium_brackets(
    const json::List<income_tax_deduction::LifeInsuranceDeductionBracketEntry>& brackets) {
  std::vector<core::LifeInsuranceDeductionBracket> result;
  result.reserve(brackets.size());
  for (const auto& bracket : brackets) {
    result.push_back(core::LifeInsuranceDeductionBracket{
        .label = std::string(bracket.label),
        .paid_from = bracket.paid_from,
        .paid_to_inclusive = bracket.paid_to_inclusive,
        .rate = bracket.rate.to_rate(),
        .addition_amount = bracket.addition_amount,
        .deduction_cap_amount = bracket.deduction_cap_amount,
    });
  }
  return result;
}

}  // namespace tavro::registry
