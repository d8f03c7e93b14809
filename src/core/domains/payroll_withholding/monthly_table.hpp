#pragma once

#include <cstdint>

#include "core/domains/payroll_withholding/codes.hpp"
#include "core/domains/payroll_withholding/labels.hpp"
#include "core/domains/payroll_withholding/params.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// One look-up in the monthly table.
struct MonthlyTableTax {
  Amount tax_amount = 0;        // the tax: the table's tax less the per-person deduction, not below 0
  Amount table_tax_amount = 0;  // the row's (or band's) tax in the column
  Amount table_deduction_amount =
      0;                   // 1,610 yen a person: beyond seven on 甲, declared on 乙; may exceed the tax
  PayrollLabel row_label;  // "175,000円以上177,000円未満", "740,000円", "88,000円未満", ...
};

// The tax of a month's pay after social insurance by the monthly table
// (所得税法 別表第二 and the 告示 that replace it): below the first row 甲 is 0
// and 乙 a share of the pay (fraction dropped); in the rows the printed tax;
// above them the band's tax at its amount plus the excess times the band's
// rate, fractions of a yen dropped. 甲 counts dependents beyond seven at
// 1,610 yen each off the seven-dependent tax; 乙 counts every declared
// dependent the same way, down to 0 at most. A product beyond 64 bits is an
// Overflow ("rate_apply: ..."), as is a band's sum ("monthly_table_tax") or
// the per-person deduction ("monthly_table_deduction"); a pay the table has
// no line for, which checked law data never lacks, is PolicyNotApplicable.
[[nodiscard]] Result<MonthlyTableTax> monthly_table_tax(const MonthlyTable& table, PayrollColumn column,
                                                        Amount pay, std::uint32_t dependents_count);

}  // namespace tavro::core
