#pragma once

#include <optional>
#include <span>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/types.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// 配偶者控除 and 配偶者特別控除 (⑰): at most one of them is not 0.
struct SpouseDeductions {
  Amount spouse = 0;
  Amount spouse_special = 0;
};

// A spouse in the household earning at most the spouse limit of the
// deduction tables gives the spouse deduction (所得税法 article 83) by the
// taxpayer's total income; one earning more gives the special deduction
// (article 83-2) of the row holding the spouse's income and the taxpayer's
// column, or none above the last row. A spouse income between the limit and
// the last row that no row holds, or a taxpayer income no column holds, is
// PolicyNotApplicable.
[[nodiscard]] Result<SpouseDeductions> calculate_year_end_spouse_deductions(
    Amount taxpayer_total_income, const std::optional<YearEndSpouse>& spouse,
    const SpouseDeductionParams& spouse_params, const SpouseSpecialDeductionParams& special_params);

// 特定親族特別控除 (⑱, article 84-2): the amount of each relative's bracket,
// summed. A relative's income that no bracket holds is not a specific
// relative's (at or below the dependents' limit, or above the last
// bracket): an InvalidYearEndAdjustmentInput naming
// specific_relative_income_amounts[i].
[[nodiscard]] Result<Amount> calculate_specific_relative_deduction(
    const YearEndAdjustmentContext& context, std::span<const SpecificRelativeBracket> brackets);

// ⑲ line by line: 扶養控除 (article 84; none for dependents under 16),
// 障害者控除 (article 79) for the taxpayer, a disabled spouse in the household
// within the spouse limit and each disabled dependent, 寡婦控除 or
// ひとり親控除 (articles 80, 81) and 勤労学生控除 (article 82), each of the
// last three only within its total income limit (a taxpayer above it is
// simply not granted it).
struct DependentAndPersonalDeductions {
  Amount dependent = 0;
  Amount disability = 0;
  Amount widow = 0;
  Amount single_parent = 0;
  Amount working_student = 0;
};

[[nodiscard]] Result<DependentAndPersonalDeductions> calculate_dependent_and_personal_deductions(
    const YearEndAdjustmentContext& context, Amount total_income,
    const IncomeDeductionParams& deduction_params, const YearEndAdjustmentParams& params);

// Whether the spouse is a 同一生計配偶者: in the household and within the
// spouse limit. Only such a spouse's disability counts.
[[nodiscard]] bool spouse_within_limit(const std::optional<YearEndSpouse>& spouse,
                                       const SpouseDeductionParams& spouse_params) noexcept;

}  // namespace tavro::core
