#pragma once

// The law of the 2025 and 2026 year-end adjustments, typed out by hand from
// the NTA's booklets 「令和7年分 年末調整のしかた」 and 「令和8年分 年末調整のしかた」
// (their tables on pp. 47-56 and the changes on pp. 3-4), so that the
// calculator tests need no loader.

#include <optional>
#include <vector>

#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "income_deduction_tables.hpp"

namespace tavro::core_test {

using tavro::core::YearEndAdjustmentParams;

// The deduction tables of 2025 and 2026: the basic deduction by total
// income and the spouse's (and dependents') income limit changed.
inline IncomeDeductionParams deductions_2025() {
  return deductions_with_basic({{
                                   {"132万円以下", 0, 1320000, 950000},
                                   {"132万円超336万円以下", 1320001, 3360000, 880000},
                                   {"336万円超489万円以下", 3360001, 4890000, 680000},
                                   {"489万円超655万円以下", 4890001, 6550000, 630000},
                                   {"655万円超2350万円以下", 6550001, 23500000, 580000},
                                   {"2350万円超2400万円以下", 23500001, 24000000, 480000},
                                   {"2400万円超2450万円以下", 24000001, 24500000, 320000},
                                   {"2450万円超2500万円以下", 24500001, 25000000, 160000},
                                   {"2500万円超", 25000001, kNoUpperBound, 0},
                               }},
                               580000);
}

inline IncomeDeductionParams deductions_2026() {
  return deductions_with_basic({{
                                   {"489万円以下", 0, 4890000, 1040000},
                                   {"489万円超655万円以下", 4890001, 6550000, 670000},
                                   {"655万円超2350万円以下", 6550001, 23500000, 620000},
                                   {"2350万円超2400万円以下", 23500001, 24000000, 480000},
                                   {"2400万円超2450万円以下", 24000001, 24500000, 320000},
                                   {"2450万円超2500万円以下", 24500001, 25000000, 160000},
                                   {"2500万円超", 25000001, kNoUpperBound, 0},
                               }},
                               620000);
}

// What 2025 and 2026 share; the bands of the employment income table, the
// lower bound of the spouse special and specific relative tables and the
// working student's limit differ, and 2026 raises the general life
// insurance ceiling for a taxpayer with a dependent under 23.
inline YearEndAdjustmentParams year_end_adjustment_with(std::vector<tavro::core::EmploymentIncomeBand> bands,
                                                        Amount dependent_limit,
                                                        Amount working_student_limit) {
  using namespace tavro::core;
  const Amount from = dependent_limit + 1;
  return YearEndAdjustmentParams{
      .adjustable_salary_max_amount = 20000000,
      .employment_income_bands = std::move(bands),
      .income_adjustment = {8500000, 10000000, {10, 100}},
      .spouse_special =
          {
              .taxpayer_income_columns =
                  {{0, 9000000}, {9000001, 9500000}, {9500001, 10000000}, {10000001, {}}},
              .rows =
                  {
                      {from, 950000, {380000, 260000, 130000, 0}},
                      {950001, 1000000, {360000, 240000, 120000, 0}},
                      {1000001, 1050000, {310000, 210000, 110000, 0}},
                      {1050001, 1100000, {260000, 180000, 90000, 0}},
                      {1100001, 1150000, {210000, 140000, 70000, 0}},
                      {1150001, 1200000, {160000, 110000, 60000, 0}},
                      {1200001, 1250000, {110000, 80000, 40000, 0}},
                      {1250001, 1300000, {60000, 40000, 20000, 0}},
                      {1300001, 1330000, {30000, 20000, 10000, 0}},
                  },
          },
      .specific_relative_brackets =
          {
              {from, 850000, 630000},
              {850001, 900000, 610000},
              {900001, 950000, 510000},
              {950001, 1000000, 410000},
              {1000001, 1050000, 310000},
              {1050001, 1100000, 210000},
              {1100001, 1150000, 110000},
              {1150001, 1200000, 60000},
              {1200001, 1230000, 30000},
          },
      .disability = {270000, 400000, 750000},
      .personal_status = {270000, 5000000, 350000, 5000000, 270000, working_student_limit},
      .earthquake =
          {
              .earthquake_cap_amount = 50000,
              .old_long_term_brackets =
                  {
                      {"1万円以下", 0, 10000, {1, 1}, 0, 10000},
                      {"1万円超2万円以下", 10001, 20000, {1, 2}, 5000, 15000},
                      {"2万円超", 20001, kNoUpperBound, {0, 1}, 15000, 15000},
                  },
              .combined_cap_amount = 50000,
          },
      .young_dependent_life_insurance = std::nullopt,
  };
}

inline YearEndAdjustmentParams year_end_adjustment_2025() {
  return year_end_adjustment_with(
      {
          {0, 650999, 1, {0, 1}, 0},
          {651000, 1899999, 1, {1, 1}, 650000},
          {1900000, 3599999, 4000, {70, 100}, 80000},
          {3600000, 6599999, 4000, {80, 100}, 440000},
          {6600000, 8499999, 1, {90, 100}, 1100000},
          {8500000, kNoUpperBound, 1, {1, 1}, 1950000},
      },
      580000, 850000);
}

inline YearEndAdjustmentParams year_end_adjustment_2026() {
  YearEndAdjustmentParams params = year_end_adjustment_with(
      {
          {0, 740999, 1, {0, 1}, 0},
          {741000, 2190999, 1, {1, 1}, 740000},
          // Three rows of the table that follow neither neighbour: a band
          // of one row each, the salary at the row's start less 740,000.
          {2191000, 2192999, 2000, {1, 1}, 740000},
          {2193000, 2195999, 3000, {1, 1}, 740000},
          {2196000, 2199999, 4000, {1, 1}, 740000},
          {2200000, 3599999, 4000, {70, 100}, 80000},
          {3600000, 6599999, 4000, {80, 100}, 440000},
          {6600000, 8499999, 1, {90, 100}, 1100000},
          {8500000, kNoUpperBound, 1, {1, 1}, 1950000},
      },
      620000, 890000);
  params.young_dependent_life_insurance = tavro::core::YoungDependentLifeInsuranceParams{
      .new_contract_brackets =
          {
              {"3万円以下", 0, 30000, {1, 1}, 0, 30000},
              {"3万円超6万円以下", 30001, 60000, {1, 2}, 15000, 45000},
              {"6万円超12万円以下", 60001, 120000, {1, 4}, 30000, 60000},
              {"12万円超", 120001, kNoUpperBound, {0, 1}, 60000, 60000},
          },
      .new_contract_cap_amount = 60000,
      .mixed_contract_cap_amount = 60000,
  };
  return params;
}

}  // namespace tavro::core_test
