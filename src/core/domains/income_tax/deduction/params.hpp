#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The deduction tables of the period in force, as the law data gives them.
// Bracket lists keep their order; labels are carried along for display only.

struct BasicDeductionBracket {
  std::string label;
  Amount income_from = 0;
  std::optional<Amount> income_to_inclusive;  // absent: no upper bound
  Amount deduction_amount = 0;
};

struct BasicDeductionParams {
  std::vector<BasicDeductionBracket> brackets;  // searched in this order by total income
};

struct SpouseIncomeBracket {
  std::string label;
  Amount taxpayer_income_from = 0;
  std::optional<Amount> taxpayer_income_to_inclusive;  // absent: no upper bound
  Amount deduction_amount = 0;
  Amount elderly_deduction_amount = 0;
};

struct SpouseDeductionParams {
  Amount qualifying_spouse_income_max = 0;  // a spouse earning exactly this still qualifies
  std::vector<SpouseIncomeBracket> taxpayer_income_brackets;
};

// Amounts per person.
struct DependentDeductionParams {
  Amount general_deduction_amount = 0;
  Amount specific_deduction_amount = 0;
  Amount elderly_cohabiting_deduction_amount = 0;
  Amount elderly_other_deduction_amount = 0;
};

struct PersonalDeductionParams {
  BasicDeductionParams basic;
  SpouseDeductionParams spouse;
  DependentDeductionParams dependent;
};

struct MedicalDeductionParams {
  Rate income_threshold_rate;  // share of total income that forms the threshold
  Amount threshold_cap_amount = 0;
  Amount deduction_cap_amount = 0;
};

struct LifeInsuranceDeductionBracket {
  std::string label;
  Amount paid_from = 0;
  std::optional<Amount> paid_to_inclusive;  // absent: no upper bound
  Rate rate;
  Amount addition_amount = 0;
  Amount deduction_cap_amount = 0;
};

struct LifeInsuranceDeductionParams {
  std::vector<LifeInsuranceDeductionBracket> new_contract_brackets;
  std::vector<LifeInsuranceDeductionBracket> old_contract_brackets;
  Amount mixed_contract_cap_amount = 0;  // one category paid under both kinds of contract
  Amount new_contract_cap_amount = 0;
  Amount old_contract_cap_amount = 0;
  Amount combined_cap_amount = 0;  // the whole life insurance deduction
};

struct DonationDeductionParams {
  Rate income_cap_rate;  // share of total income that caps the donations counted
  Amount non_deductible_amount = 0;
};

// Social insurance premiums are deducted in full and have no parameters.
struct ExpenseDeductionParams {
  MedicalDeductionParams medical;
  LifeInsuranceDeductionParams life_insurance;
  DonationDeductionParams donation;
};

struct IncomeDeductionParams {
  PersonalDeductionParams personal;
  ExpenseDeductionParams expense;
};

}  // namespace tavro::core
