#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// One row of the quick-calculation table: income in [income_from,
// income_to_inclusive] is taxed at income × rate − deduction.
struct IncomeTaxBracket {
  std::string label;  // shown in the breakdown, such as 330万円超695万円以下
  Amount income_from = 0;
  std::optional<Amount> income_to_inclusive;  // absent: no upper bound
  Rate rate;
  Amount deduction = 0;
};

// The special reconstruction income tax, levied on the income tax itself.
// The years are carried as the law data gives them; the standard policy
// decides on its own constants.
struct ReconstructionTaxParams {
  Rate rate;
  std::uint16_t effective_from_year = 0;
  std::uint16_t effective_to_year_inclusive = 0;
};

// The income tax table of the period in force.
struct IncomeTaxParams {
  std::vector<IncomeTaxBracket> brackets;                     // searched in this order
  std::optional<ReconstructionTaxParams> reconstruction_tax;  // absent before 2013
};

}  // namespace tavro::core
