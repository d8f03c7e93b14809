#pragma once

#include <cstdint>

#include "core/domains/consumption_tax/context.hpp"
#include "core/domains/consumption_tax/params.hpp"
#include "core/error.hpp"

namespace tavro::core {

struct ConsumptionTaxResult {
  ConsumptionTaxFlags flags;
  Amount tax_amount = 0;
  Amount amount_with_tax = 0;
  Amount amount_without_tax = 0;
  std::uint64_t applied_rate_numer = 0;  // as in the law data, not reduced
  std::uint64_t applied_rate_denom = 0;
  bool is_reduced_rate = false;
};

// Consumption tax on a tax-exclusive amount (消費税法 article 29): one
// multiplication and one rounding on the whole amount, at the standard rate
// or, when the policy says so, at the period's reduced rate.
[[nodiscard]] Result<ConsumptionTaxResult> calculate_consumption_tax(const ConsumptionTaxContext& context,
                                                                     const ConsumptionTaxParams& params);

}  // namespace tavro::core
