#pragma once

#include "core/error.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// What a payslip's parts computed, each by its own calculation, and what the
// caller gave: the pay, the employee's and the employer's shares of the
// three premiums, the employer's 子ども・子育て拠出金, the income tax withheld
// and the other deductions.
struct PayslipParts {
  Amount taxable_pay = 0;
  Amount non_taxable_pay = 0;
  Amount health_employee = 0;
  Amount pension_employee = 0;
  Amount employment_employee = 0;
  Amount health_employer = 0;
  Amount pension_employer = 0;
  Amount employment_employer = 0;
  Amount child_contribution = 0;
  Amount income_tax = 0;
  Amount resident_tax = 0;
  Amount other_deduction = 0;
};

struct PayslipTotals {
  Amount gross_pay = 0;                           // taxable and non-taxable pay
  Amount social_insurance_total = 0;              // the employee's three premiums
  Amount taxable_pay_after_social_insurance = 0;  // taxable pay less them, not below 0
  Amount total_deduction = 0;                     // the premiums, the taxes and the other deductions
  Amount net_pay = 0;                             // gross pay less them, not below 0
  Amount shortfall = 0;                           // the deductions beyond the gross pay
  Amount employer_social_insurance = 0;           // its three shares and the 拠出金
  Amount employer_cost = 0;                       // gross pay and the employer's premiums
};

// The employee's premiums together and the taxable pay they leave, which
// the income tax is withheld on. Overflow where the sum leaves 64 bits.
[[nodiscard]] Result<PayslipTotals> payslip_before_tax(const PayslipParts& parts);

// Every total of the payslip (the income tax, resident tax and other
// deductions included). Overflow where a sum leaves 64 bits.
[[nodiscard]] Result<PayslipTotals> total_payslip(const PayslipParts& parts);

// The employer's 子ども・子育て拠出金 (子ども・子育て支援法 article 69) on a
// pension standard amount at `rate`, the fraction of a yen dropped.
[[nodiscard]] Result<Amount> child_contribution(Amount pension_standard, const Rate& rate);

}  // namespace tavro::core
