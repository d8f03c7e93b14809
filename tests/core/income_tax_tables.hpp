#pragma once

// The income tax table in force since 2015, typed out by hand, for the
// calculations that end in the income tax.

#include "core/domains/income_tax/params.hpp"
#include "income_deduction_tables.hpp"

namespace tavro::core_test {

// The quick-calculation table with the reconstruction rate.
inline tavro::core::IncomeTaxParams income_tax_since_2015() {
  return {
      {
          {"195万円以下", 0, 1950000, {5, 100}, 0},
          {"195万円超330万円以下", 1950001, 3300000, {10, 100}, 97500},
          {"330万円超695万円以下", 3300001, 6950000, {20, 100}, 427500},
          {"695万円超900万円以下", 6950001, 9000000, {23, 100}, 636000},
          {"900万円超1800万円以下", 9000001, 18000000, {33, 100}, 1536000},
          {"1800万円超4000万円以下", 18000001, 40000000, {40, 100}, 2796000},
          {"4000万円超", 40000001, kNoUpperBound, {45, 100}, 4796000},
      },
      tavro::core::ReconstructionTaxParams{{21, 1000}, 2013, 2037},
  };
}

}  // namespace tavro::core_test
