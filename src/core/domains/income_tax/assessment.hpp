#pragma once

#include "core/domains/income_tax/calculator.hpp"
#include "core/domains/income_tax/context.hpp"
#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/domains/income_tax/params.hpp"
#include "core/error.hpp"
#include "core/policy_ptr.hpp"

namespace tavro::core {

class IncomeTaxPolicy;

struct IncomeTaxAssessmentContext {
  IncomeDeductionContext deduction_context;  // includes the calculation date
  IncomeTaxFlags flags;                      // for the income tax half only
  PolicyPtr<IncomeTaxPolicy> policy;
};

struct IncomeTaxAssessmentResult {
  IncomeDeductionResult income_deductions;
  IncomeTaxResult income_tax;  // on income_deductions.rounded_taxable_income_amount
};

// A taxpayer's income tax from their facts: the deductions, then the income
// tax (and the reconstruction tax when the flags and the policy levy it) on
// the taxable income rounded down to 1000 yen.
[[nodiscard]] Result<IncomeTaxAssessmentResult> calculate_income_tax_assessment(
    const IncomeTaxAssessmentContext& context, const IncomeDeductionParams& deduction_params,
    const IncomeTaxParams& income_tax_params);

}  // namespace tavro::core
