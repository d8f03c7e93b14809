#include "core/domains/income_tax/deduction/personal.hpp"

#include <fmt/format.h>

#include <string>

#include "core/types/bracket.hpp"

namespace tavro::core {

Result<Amount> calculate_basic_deduction(Amount income, const BasicDeductionParams& params) {
  const BasicDeductionBracket* bracket =
      first_bracket_covering(params.brackets, income, &BasicDeductionBracket::income_from,
                             &BasicDeductionBracket::income_to_inclusive);
  if (bracket == nullptr) {
    return not_applicable(
        fmt::format("総所得金額等 {}円 に対応する基礎控除ブラケットが見つかりません", income));
  }
  return bracket->deduction_amount;
}

// Only a spouse in the household whose own income does not exceed the
// maximum qualifies; for anyone else no bracket is looked at.
Result<Amount> calculate_spouse_deduction(Amount taxpayer_total_income,
                                          const std::optional<SpouseDeductionInput>& spouse,
                                          const SpouseDeductionParams& params) {
  if (!spouse || !spouse->is_same_household ||
      spouse->total_income_amount > params.qualifying_spouse_income_max) {
    return Amount{0};
  }
  const SpouseIncomeBracket* bracket = first_bracket_covering(
      params.taxpayer_income_brackets, taxpayer_total_income, &SpouseIncomeBracket::taxpayer_income_from,
      &SpouseIncomeBracket::taxpayer_income_to_inclusive);
  if (bracket == nullptr) {
    return not_applicable(fmt::format("総所得金額等 {}円 に対応する配偶者控除ブラケットが見つかりません",
                                      taxpayer_total_income));
  }
  return spouse->is_elderly ? bracket->elderly_deduction_amount : bracket->deduction_amount;
}

Result<Amount> multiply_count(std::uint16_t count, Amount amount_per_person, std::string_view step) {
  const auto product = checked_mul(count, amount_per_person);
  if (!product) {
    return overflow(std::string(step));
  }
  return *product;
}

Result<Amount> calculate_dependent_deduction(const DependentDeductionInput& dependent,
                                             const DependentDeductionParams& params) {
  // Each product is formed and added before the next category is looked at,
  // so the first value to leave 64 bits names the failure.
  struct Category {
    std::uint16_t count;
    Amount amount_per_person;
    std::string_view step;
  };
  const Category categories[] = {
      {dependent.general_count, params.general_deduction_amount, "dependent_general"},
      {dependent.specific_count, params.specific_deduction_amount, "dependent_specific"},
      {dependent.elderly_cohabiting_count, params.elderly_cohabiting_deduction_amount,
       "dependent_elderly_cohabiting"},
      {dependent.elderly_other_count, params.elderly_other_deduction_amount, "dependent_elderly_other"},
  };
  Amount total = 0;
  for (const Category& category : categories) {
    auto amount = multiply_count(category.count, category.amount_per_person, category.step);
    if (!amount) {
      return fail(std::move(amount));
    }
    const auto sum = checked_add(total, *amount);
    if (!sum) {
      return overflow("dependent_total");
    }
    total = *sum;
  }
  return total;
}

Result<std::array<IncomeDeductionLine, 3>> calculate_personal_deductions(
    const IncomeDeductionContext& context, const PersonalDeductionParams& params) {
  // The basic bracket is looked up first, so with holes in both tables its
  // error is the one reported.
  auto basic = calculate_basic_deduction(context.total_income_amount, params.basic);
  if (!basic) {
    return fail(std::move(basic));
  }
  auto spouse = calculate_spouse_deduction(context.total_income_amount, context.spouse, params.spouse);
  if (!spouse) {
    return fail(std::move(spouse));
  }
  auto dependent = calculate_dependent_deduction(context.dependent, params.dependent);
  if (!dependent) {
    return fail(std::move(dependent));
  }
  return std::array<IncomeDeductionLine, 3>{{
      {"基礎控除", *basic, IncomeDeductionKind::Basic},
      {"配偶者控除", *spouse, IncomeDeductionKind::Spouse},
      {"扶養控除", *dependent, IncomeDeductionKind::Dependent},
  }};
}

}  // namespace tavro::core
