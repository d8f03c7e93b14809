#pragma once

#include <span>

#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// 給与所得控除後の給与等の金額 (⑨): the salary's employment income by the
// table of the year, row by row as 所得税法 別表第五 prints it, not by the
// approximate formula. The first band in list order that holds the salary
// is used; a salary no band holds is PolicyNotApplicable.
[[nodiscard]] Result<Amount> calculate_employment_income(Amount salary,
                                                         std::span<const EmploymentIncomeBand> bands);

// 所得金額調整控除 (⑩) for an employee who qualifies (specially disabled, or
// with a specially disabled spouse or dependent, or a dependent under 23):
// the salary above the threshold, counted up to the cap, times the rate,
// rounded up. 0 for anyone else and for a salary at or below the threshold.
[[nodiscard]] Result<Amount> calculate_income_adjustment_deduction(Amount salary, bool qualifies,
                                                                   const IncomeAdjustmentParams& params);

}  // namespace tavro::core
