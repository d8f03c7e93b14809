#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// The deductions for the taxpayer's own situation (所得税法 articles 83, 84
// and 86): the basic deduction by total income, the spouse deduction for a
// qualifying spouse in the household, and the deduction for dependents. The
// three lines come in that order, each present even when its amount is 0.
// The date is not looked at: the caller has validated it and chosen
// `params` by it.
[[nodiscard]] Result<std::array<IncomeDeductionLine, 3>> calculate_personal_deductions(
    const IncomeDeductionContext& context, const PersonalDeductionParams& params);

// 基礎控除: the amount of the first bracket holding the taxpayer's total
// income; an income no bracket holds is PolicyNotApplicable.
[[nodiscard]] Result<Amount> calculate_basic_deduction(Amount total_income,
                                                       const BasicDeductionParams& params);

// 配偶者控除: 0, with no bracket looked at, unless a spouse in the household
// earns at most the qualifying maximum; then the taxpayer's bracket by their
// total income gives the amount (the elderly one for an elderly spouse).
[[nodiscard]] Result<Amount> calculate_spouse_deduction(Amount taxpayer_total_income,
                                                        const std::optional<SpouseDeductionInput>& spouse,
                                                        const SpouseDeductionParams& params);

// The deduction for dependents: each category's count times its amount per
// person, summed. A product beyond 64 bits is an Overflow named after its
// category ("dependent_general", "dependent_specific",
// "dependent_elderly_cohabiting", "dependent_elderly_other"), a sum beyond
// it "dependent_total".
[[nodiscard]] Result<Amount> calculate_dependent_deduction(const DependentDeductionInput& dependent,
                                                           const DependentDeductionParams& params);

// `count` persons at `amount_per_person` each; a product beyond 64 bits is an
// Overflow with `step`.
[[nodiscard]] Result<Amount> multiply_count(std::uint16_t count, Amount amount_per_person,
                                            std::string_view step);

}  // namespace tavro::core
