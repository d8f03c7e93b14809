#pragma once

#include <optional>

#include "core/types/rate.hpp"

namespace tavro::core {

// The consumption tax rates of the period in force.
struct ConsumptionTaxParams {
  Rate standard_rate;
  std::optional<Rate> reduced_rate;  // absent where the period has none
};

}  // namespace tavro::core
