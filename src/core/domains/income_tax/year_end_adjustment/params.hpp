#pragma once

#include <optional>
#include <vector>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The law of one year's adjustment that the deduction and income tax tables
// do not already hold, as the law data gives it. Lists keep their order.

// One band of the employment income table (所得税法 別表第五, and article 28
// above it). The table's rows in the band are `row_width` yen wide, counted
// from `salary_from`; a salary is taken at the start of its row, times
// `rate` (the fraction of a yen dropped), less `subtraction`. A band of one
// row is a fixed amount; a row width of 1 is the salary itself.
struct EmploymentIncomeBand {
  Amount salary_from = 0;
  std::optional<Amount> salary_to_inclusive;  // absent: no upper bound
  Amount row_width = 1;                       // never 0 in checked law data
  Rate rate;
  Amount subtraction = 0;
};

// 所得金額調整控除 (租税特別措置法 article 41-3-11): the salary above the
// threshold, counted up to the cap, times the rate, rounded up to the yen.
struct IncomeAdjustmentParams {
  Amount salary_threshold_amount = 0;
  Amount salary_cap_amount = 0;
  Rate rate;
};

// 配偶者特別控除 (article 83-2): one column per band of the taxpayer's total
// income, one row per band of the spouse's; a row holds an amount per
// column, in column order.
struct SpouseSpecialColumn {
  Amount taxpayer_income_from = 0;
  std::optional<Amount> taxpayer_income_to_inclusive;  // absent: no upper bound
};

struct SpouseSpecialRow {
  Amount spouse_income_from = 0;
  Amount spouse_income_to_inclusive = 0;
  std::vector<Amount> deduction_amounts;  // one per column
};

struct SpouseSpecialDeductionParams {
  std::vector<SpouseSpecialColumn> taxpayer_income_columns;
  std::vector<SpouseSpecialRow> rows;  // a spouse earning above the last row gets none
};

// 特定親族特別控除 (article 84-2), by the relative's total income. The
// brackets span exactly the incomes that make a relative of 19 to 22 a
// specific relative: above the dependents' limit, up to the last bracket.
struct SpecificRelativeBracket {
  Amount income_from = 0;
  Amount income_to_inclusive = 0;
  Amount deduction_amount = 0;
};

// 障害者控除 (article 79), per person.
struct DisabilityDeductionParams {
  Amount general_amount = 0;             // 障害者
  Amount special_amount = 0;             // 特別障害者
  Amount special_cohabiting_amount = 0;  // 同居特別障害者 (a spouse or dependent living with the taxpayer)
};

// 寡婦控除 and ひとり親控除 (articles 80 and 81), each within its total
// income limit; 勤労学生控除 (article 82) likewise.
struct PersonalStatusDeductionParams {
  Amount widow_amount = 0;
  Amount widow_income_max_amount = 0;
  Amount single_parent_amount = 0;
  Amount single_parent_income_max_amount = 0;
  Amount working_student_amount = 0;
  Amount working_student_income_max_amount = 0;
};

// 地震保険料控除 (article 77): earthquake premiums in full up to their cap;
// premiums of old long-term damage insurance by their brackets (the shape
// of a life insurance bracket), rounded up; both together within the
// combined cap.
struct EarthquakeInsuranceParams {
  Amount earthquake_cap_amount = 0;
  std::vector<LifeInsuranceDeductionBracket> old_long_term_brackets;
  Amount combined_cap_amount = 0;
};

// The general life insurance category of a taxpayer with a dependent under
// 23, where the law raises it (令和8年分): new-contract premiums by their
// own brackets, with their own ceilings alone and together with old ones.
struct YoungDependentLifeInsuranceParams {
  std::vector<LifeInsuranceDeductionBracket> new_contract_brackets;
  Amount new_contract_cap_amount = 0;
  Amount mixed_contract_cap_amount = 0;
};

struct YearEndAdjustmentParams {
  Amount adjustable_salary_max_amount = 0;  // a larger salary is not adjusted
  std::vector<EmploymentIncomeBand> employment_income_bands;
  IncomeAdjustmentParams income_adjustment;
  SpouseSpecialDeductionParams spouse_special;
  std::vector<SpecificRelativeBracket> specific_relative_brackets;
  DisabilityDeductionParams disability;
  PersonalStatusDeductionParams personal_status;
  EarthquakeInsuranceParams earthquake;
  std::optional<YoungDependentLifeInsuranceParams> young_dependent_life_insurance;  // absent: not raised
};

}  // namespace tavro::core
