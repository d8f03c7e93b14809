#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

struct SpouseDeductionInput {
  Amount total_income_amount = 0;  // the spouse's own total income
  bool is_same_household = false;  // required for the deduction
  bool is_elderly = false;         // selects the elderly amount
};

// Numbers of dependents per category.
struct DependentDeductionInput {
  std::uint16_t general_count = 0;
  std::uint16_t specific_count = 0;            // 特定扶養親族
  std::uint16_t elderly_cohabiting_count = 0;  // 同居老親等
  std::uint16_t elderly_other_count = 0;
};

struct MedicalDeductionInput {
  Amount paid_amount = 0;
  Amount reimbursed_amount = 0;  // 補填額; must not exceed paid_amount
};

// Premiums paid in the year. Care and medical insurance exists under
// new-style contracts only.
struct LifeInsuranceDeductionInput {
  Amount new_general_paid_amount = 0;
  Amount new_pension_paid_amount = 0;
  Amount new_care_medical_paid_amount = 0;
  Amount old_general_paid_amount = 0;
  Amount old_pension_paid_amount = 0;
};

struct DonationDeductionInput {
  Amount donation_amount = 0;
};

// A taxpayer's facts for one calculation. An absent part is not claimed.
struct IncomeDeductionContext {
  Amount total_income_amount = 0;  // 総所得金額等
  LegalDate date;
  std::optional<SpouseDeductionInput> spouse;
  DependentDeductionInput dependent;
  Amount social_insurance_paid_amount = 0;
  std::optional<MedicalDeductionInput> medical;
  std::optional<LifeInsuranceDeductionInput> life_insurance;
  std::optional<DonationDeductionInput> donation;
};

// The deductions in the order every result lists them. The C interface
// reports the value plus 1.
enum class IncomeDeductionKind : std::uint8_t {
  Basic = 0,
  Spouse = 1,
  Dependent = 2,
  SocialInsurance = 3,
  Medical = 4,
  LifeInsurance = 5,
  Donation = 6,
};

struct IncomeDeductionLine {
  std::string_view label;  // fixed per kind, such as 基礎控除 (a literal of the calculator)
  Amount amount = 0;       // 0 when the deduction does not apply
  IncomeDeductionKind kind = IncomeDeductionKind::Basic;
};

// Facts the deductions cannot be computed from; `field` names the fact as
// the C interface does (medical.reimbursed_amount, dependent.general_count).
[[nodiscard]] inline InputError invalid_deduction_input(std::string field, std::string reason) {
  return InputError{InputError::InvalidDeductionInput{std::move(field), std::move(reason)}};
}

struct IncomeDeductionResult {
  SmallList<IncomeDeductionLine, 7> lines;  // all seven kinds, in kind order
  Amount total_income_amount = 0;
  Amount total_deduction_amount = 0;
  Amount taxable_income_amount = 0;          // income less deductions, at least 0
  Amount rounded_taxable_income_amount = 0;  // 課税所得金額: rounded down to 1000 yen
};

}  // namespace tavro::core
