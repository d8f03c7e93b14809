#pragma once

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/types.hpp"
#include "core/error.hpp"

namespace tavro::core {

// The facts that are wrong whatever the law of the year: more specific
// relatives than a record holds, a taxpayer given the cohabiting code of a
// spouse or dependent, more disabled dependents than dependents. The first
// is reported as an InvalidYearEndAdjustmentInput naming its C field.
[[nodiscard]] Result<void> check_year_end_adjustment_facts(const YearEndAdjustmentContext& context);

// The year-end adjustment (年末調整, 所得税法 article 190) of one employee, the
// columns ⑨ to ㉗ of the NTA's withholding record: the employment income of
// the year's salary by the table, the income adjustment, the deductions
// (from the deduction tables where they hold them, from `params` where
// only the adjustment's law does), the taxable income rounded down to 1000
// yen, the tax by the quick table, the housing loan credit, the annual tax
// with the reconstruction tax rounded down to 100 yen, and what was
// withheld too much or too little. The parameters are those in force on
// the year's last day. A salary above the adjustable maximum is
// NotAdjustable: that employee files a return instead.
[[nodiscard]] Result<YearEndAdjustmentResult> calculate_year_end_adjustment(
    const YearEndAdjustmentContext& context, const YearEndAdjustmentParams& params,
    const IncomeDeductionParams& deduction_params, const IncomeTaxParams& income_tax_params);

}  // namespace tavro::core
