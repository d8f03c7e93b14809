#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The deductions for what the taxpayer paid (所得税法 articles 73, 74, 76 and
// 78): social insurance premiums in full, medical expenses above the income
// threshold, life insurance premiums by their brackets and ceilings, and
// donations within the income cap. The four lines come in that order, an
// absent part giving a line of 0.
[[nodiscard]] Result<std::array<IncomeDeductionLine, 4>> calculate_expense_deductions(
    const IncomeDeductionContext& context, const ExpenseDeductionParams& params);

// amount × rate, the remainder cut off (or rounded as `rounding` says). A
// zero denominator is an input error (ZeroDenominator), checked before the
// product; a product beyond 64 bits is an Overflow with `step`.
[[nodiscard]] Result<Amount> calculate_rate_amount(Amount amount, const Rate& rate, std::string_view step,
                                                   RoundingStrategy rounding = RoundingStrategy::Floor);

// How a premium's bracket list is named in errors: the deduction and the
// kind of premium when no bracket covers it ("新契約の生命保険料控除ブラケットが
// 見つかりません: 30000円"), and the step of an overflow.
struct PremiumBracketNames {
  std::string_view deduction;  // 生命保険料控除, 地震保険料控除
  std::string_view premium;    // 新契約, 旧契約, 旧長期損害保険料
  std::string_view step;       // life_insurance_bracket
};

// The amount one premium gives under a bracket list: the premium's share at
// the bracket's rate (rounded by `rounding`) plus its addition, within the
// bracket's ceiling. A premium of 0 gives 0 without looking at the list.
[[nodiscard]] Result<Amount> calculate_premium_bracket_amount(
    Amount premium, std::span<const LifeInsuranceDeductionBracket> brackets, RoundingStrategy rounding,
    const PremiumBracketNames& names);

// The same for life insurance, the share cut off. `contract_label`
// ("新契約", "旧契約") names the list when no bracket covers the premium.
[[nodiscard]] Result<Amount> calculate_life_insurance_amount(
    Amount premium, std::span<const LifeInsuranceDeductionBracket> brackets, std::string_view contract_label);

// One insurance category paid under new and old contracts. Which ceiling
// applies depends on the premiums paid, not on the amounts they give: old
// only, new only, or both together under the mixed-contract ceiling. `step`
// names the category when its two amounts overflow.
[[nodiscard]] Result<Amount> calculate_life_insurance_component(Amount new_paid, Amount old_paid,
                                                                const LifeInsuranceDeductionParams& params,
                                                                std::string_view step);

// General, pension and care-and-medical categories, summed within the
// combined ceiling.
[[nodiscard]] Result<Amount> calculate_life_insurance_deduction(const LifeInsuranceDeductionInput& paid,
                                                                const LifeInsuranceDeductionParams& params);

}  // namespace tavro::core
