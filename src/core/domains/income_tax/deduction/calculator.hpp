#pragma once

#include <span>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/error.hpp"

namespace tavro::core {

// The seven income deductions (所得控除) of a taxpayer, their total and the
// taxable income they leave, exact and rounded down to 1000 yen. The date is
// validated here; the caller has chosen `params` by it.
[[nodiscard]] Result<IncomeDeductionResult> calculate_income_deductions(const IncomeDeductionContext& context,
                                                                        const IncomeDeductionParams& params);

// The lines' amounts added in order; a total beyond 64 bits is an Overflow.
[[nodiscard]] Result<Amount> sum_deductions(std::span<const IncomeDeductionLine> lines);

}  // namespace tavro::core
