#pragma once

#include <cstdint>

#include "core/domains/payroll_withholding/labels.hpp"
#include "core/domains/payroll_withholding/params.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The steps of the electronic computation rule for one month's pay.
struct ElectronicTax {
  Amount employment_income_deduction_amount = 0;  // 給与所得控除の額 (別表第一)
  Amount basic_deduction_amount = 0;              // 基礎控除の額 (別表第三)
  Amount dependents_deduction_amount = 0;  // 配偶者（特別）控除・扶養控除の額 (別表第二 × persons)
  Amount taxable_income_amount = 0;  // B: the pay less the three, at least 0
  Rate rate;                         // the bracket of B (別表第四), as written
  Amount rate_deduction_amount = 0;  // the bracket's amount subtracted
  PayrollLabel rate_label;           // "162,500円超275,000円以下: B×10.21%−8,296円"
  Amount tax_amount = 0;             // B × rate − deduction, to the nearest 10 yen (5 up)
};

// 月額表の甲欄を適用する給与等に対する源泉徴収税額の電算機計算の特例: the pay
// less the employment income deduction (its share rounded up to the yen),
// the basic deduction and 31,667 yen a dependent is B; the tax is B times the
// bracket's rate less its deduction, rounded to the nearest 10 yen with 5 yen
// going up, and 0 when B or that amount is not positive. Exact: every
// product is formed in 128 bits. A deduction line that would take its amount
// below 0 or past 64 bits, or a tax beyond 64 bits, is an Overflow naming the
// step ("employment_income_deduction", "electronic_tax").
[[nodiscard]] Result<ElectronicTax> electronic_tax(const ElectronicRule& rule, Amount pay,
                                                   std::uint32_t dependents_count);

}  // namespace tavro::core
