/*
 * Builds complete parameter sets in code. The two period functions each hand a basic-deduction
 * table and a spouse income limit to one shared builder, which fills in the rest, so an edit there
 * reaches both periods. The result comes back by value, so a test can break its own copy without
 * touching another's. Bracket bounds are inclusive and a row starts one yen above the row before
 * it, which leaves no gap or overlap.
 */
#pragma once

// The deduction tables of the law in force from 2018 and from 2020, typed out
// by hand so that the calculator tests need no loader. The two periods differ
// only in the basic deduction and the spouse's income limit.

#include <optional>
#include <utility>

#include "core/domains/income_tax/deduction/params.hpp"

namespace tavro::core_test {

using tavro::core::Amount;
using tavro::core::IncomeDeductionParams;

// The empty optional leaves the last row of a table open at the top, so the largest amounts still
// find a bracket.
inline constexpr std::optional<Amount> kNoUpperBound = std::nullopt;

// Takes the basic table by value and moves it into the result; the remaining numbers are fixed
// here.
inline IncomeDeductionParams deductions_with_basic(tavro::core::BasicDeductionParams basic,
                                                   Amount spouse_income_max) {
  using namespace tavro::core;
  // The inner rows are positional, so the order of the numbers matters. A spouse row ends with the
  // ordinary and then the elderly amount. A life insurance row ends with rate, addition and cap:
  // 30000 under the new contract gives 30000 × 1/2 + 10000 = 25000.
  return IncomeDeductionParams{
      .personal =
          {
              .basic = std::move(basic),
              .spouse =
                  {
                      .qualifying_spouse_income_max = spouse_income_max,
                      .taxpayer_income_brackets =
                          {
                              {"900万円以下", 0, 9000000, 380000, 480000},
                              {"900万円超950万円以下", 9000001, 9500000, 260000, 320000},
                              {"950万円超1000万円以下", 9500001, 10000000, 130000, 160000},
                              {"1000万円超", 10000001, kNoUpperBound, 0, 0},
                          },
                  },
              .dependent = {380000, 630000, 580000, 480000},
          },
      .expense =
          {
              .medical = {{5, 100}, 100000, 2000000},
              .life_insurance =
                  {
                      .new_contract_brackets =
                          {
                              {"2万円以下", 0, 20000, {1, 1}, 0, 20000},
                              {"2万円超4万円以下", 20001, 40000, {1, 2}, 10000, 30000},
                              {"4万円超8万円以下", 40001, 80000, {1, 4}, 20000, 40000},
                              {"8万円超", 80001, kNoUpperBound, {0, 1}, 40000, 40000},
                          },
                      .old_contract_brackets =
                          {
                              {"2万5千円以下", 0, 25000, {1, 1}, 0, 25000},
                              {"2万5千円超5万円以下", 25001, 50000, {1, 2}, 12500, 37500},
                              {"5万円超10万円以下", 50001, 100000, {1, 4}, 25000, 50000},
                              {"10万円超", 100001, kNoUpperBound, {0, 1}, 50000, 50000},
                          },
                      .mixed_contract_cap_amount = 40000,
                      .new_contract_cap_amount = 40000,
                      .old_contract_cap_amount = 50000,
                      .combined_cap_amount = 120000,
                  },
              .donation = {{40, 100}, 2000},
          },
  };
}

// 2018-01-01 to 2019-12-31: one basic deduction for every income.
inline IncomeDeductionParams deductions_2018_to_2019() {
  // One open row from 0 matches any income, so the lookup cannot miss.
  return deductions_with_basic({{{"一律38万円", 0, kNoUpperBound, 380000}}}, 380000);
}

// From 2020-01-01: the basic deduction falls away above 24 million yen.
inline IncomeDeductionParams deductions_from_2020() {
  // The last row, with amount 0, has to stay: an income without a bracket is reported as an error,
  // not taken as a zero deduction.
  return deductions_with_basic({{
                                   {"2400万円以下", 0, 24000000, 480000},
                                   {"2400万円超2450万円以下", 24000001, 24500000, 320000},
                                   {"2450万円超2500万円以下", 24500001, 25000000, 160000},
                                   {"2500万円超", 25000001, kNoUpperBound, 0},
                               }},
                               480000);
}

}  // namespace tavro::core_test
