#pragma once

#include <string_view>

#include "core/domains/income_tax/context.hpp"
#include "core/domains/income_tax/params.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

class IncomeTaxPolicy;

// One line of the breakdown: the bracket applied and what it gave. The label
// borrows from the parameters, so a result lives no longer than they do.
struct IncomeTaxStep {
  std::string_view label;  // the bracket's label
  Amount taxable_income = 0;
  Rate rate;  // as in the law data, not reduced
  Amount deduction = 0;
  Amount tax_amount = 0;  // taxable_income × rate, rounded, − deduction
};

struct IncomeTaxResult {
  SmallList<IncomeTaxStep, 1> steps;  // the applied bracket; none for an income of 0
  IncomeTaxFlags flags;
  Amount base_tax_amount = 0;            // 基準所得税額
  Amount reconstruction_tax_amount = 0;  // 復興特別所得税, 0 when not levied
  Amount total_tax_amount = 0;           // the two summed, rounded down to a multiple of 100 yen
  bool reconstruction_tax_applied = false;
};

// Income tax on a taxable income (所得税法 article 89), in the
// quick-calculation form income × rate − deduction of the bracket the income
// falls in, plus the special reconstruction income tax on that tax when the
// policy levies it; only the total is rounded down to 100 yen.
[[nodiscard]] Result<IncomeTaxResult> calculate_income_tax(const IncomeTaxContext& context,
                                                           const IncomeTaxParams& params);

// The same on its arguments, for callers that hold no IncomeTaxContext (the
// assessment taxes the taxable income its deductions leave).
[[nodiscard]] Result<IncomeTaxResult> calculate_income_tax_inner(Amount taxable_income, const LegalDate& date,
                                                                 const IncomeTaxFlags& flags,
                                                                 const IncomeTaxPolicy& policy,
                                                                 const IncomeTaxParams& params);

}  // namespace tavro::core
