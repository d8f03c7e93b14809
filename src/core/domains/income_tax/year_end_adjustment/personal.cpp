#include "core/domains/income_tax/year_end_adjustment/personal.hpp"

#include <fmt/format.h>

#include <string>

#include "core/domains/income_tax/deduction/personal.hpp"
#include "core/types/bracket.hpp"

namespace tavro::core {

namespace {

// `count` persons at `amount` each, added to `total`.
[[nodiscard]] bool add_persons(Amount& total, std::uint16_t count, Amount amount) noexcept {
  const auto product = checked_mul(count, amount);
  if (!product) {
    return false;
  }
  const auto sum = checked_add(total, *product);
  if (!sum) {
    return false;
  }
  total = *sum;
  return true;
}

// The disability deduction of one person by their code; `cohabiting`
// applies only to a spouse or dependent living with the taxpayer.
Amount disability_amount(Disability disability, const DisabilityDeductionParams& params) noexcept {
  switch (disability) {
    case Disability::General:
      return params.general_amount;
    case Disability::Special:
      return params.special_amount;
    case Disability::SpecialCohabiting:
      return params.special_cohabiting_amount;
    case Disability::None:
      break;
  }
  return 0;
}

}  // namespace

bool spouse_within_limit(const std::optional<YearEndSpouse>& spouse,
                         const SpouseDeductionParams& spouse_params) noexcept {
  return spouse && spouse->total_income_amount <= spouse_params.qualifying_spouse_income_max;
}

Result<SpouseDeductions> calculate_year_end_spouse_deductions(
    Amount taxpayer_total_income, const std::optional<YearEndSpouse>& spouse,
    const SpouseDeductionParams& spouse_params, const SpouseSpecialDeductionParams& special_params) {
  if (!spouse) {
    return SpouseDeductions{};
  }
  if (spouse_within_limit(spouse, spouse_params)) {
    const std::optional<SpouseDeductionInput> qualifying =
        SpouseDeductionInput{spouse->total_income_amount, true, spouse->is_elderly};
    auto amount = calculate_spouse_deduction(taxpayer_total_income, qualifying, spouse_params);
    if (!amount) {
      return fail(std::move(amount));
    }
    return SpouseDeductions{.spouse = *amount};
  }
  const auto& rows = special_params.rows;
  const Amount spouse_income = spouse->total_income_amount;
  if (rows.empty() || spouse_income > rows.back().spouse_income_to_inclusive) {
    return SpouseDeductions{};
  }
  const SpouseSpecialRow* row = nullptr;
  for (const SpouseSpecialRow& candidate : rows) {
    if (candidate.spouse_income_from <= spouse_income &&
        spouse_income <= candidate.spouse_income_to_inclusive) {
      row = &candidate;
      break;
    }
  }
  if (row == nullptr) {
    return not_applicable(fmt::format(
        "配偶者の合計所得金額 {}円 に対応する配偶者特別控除の区分が見つかりません", spouse_income));
  }
  const auto& columns = special_params.taxpayer_income_columns;
  const SpouseSpecialColumn* column =
      first_bracket_covering(columns, taxpayer_total_income, &SpouseSpecialColumn::taxpayer_income_from,
                             &SpouseSpecialColumn::taxpayer_income_to_inclusive);
  const auto index =
      column == nullptr ? row->deduction_amounts.size() : static_cast<std::size_t>(column - columns.data());
  if (index >= row->deduction_amounts.size()) {
    return not_applicable(
        fmt::format("合計所得金額 {}円 に対応する配偶者特別控除の列が見つかりません", taxpayer_total_income));
  }
  return SpouseDeductions{.spouse_special = row->deduction_amounts[index]};
}

Result<Amount> calculate_specific_relative_deduction(const YearEndAdjustmentContext& context,
                                                     std::span<const SpecificRelativeBracket> brackets) {
  Amount total = 0;
  for (std::size_t i = 0; i < context.specific_relative_count; ++i) {
    const Amount income = context.specific_relative_incomes[i];
    const SpecificRelativeBracket* bracket = nullptr;
    for (const SpecificRelativeBracket& candidate : brackets) {
      if (candidate.income_from <= income && income <= candidate.income_to_inclusive) {
        bracket = &candidate;
        break;
      }
    }
    if (bracket == nullptr) {
      std::string reason =
          brackets.empty()
              ? fmt::format("合計所得金額 {}円 は特定親族特別控除の対象になりません", income)
              : fmt::format("合計所得金額 {}円 が特定親族の範囲（{}円以上{}円以下）にありません", income,
                            brackets.front().income_from, brackets.back().income_to_inclusive);
      return fail(invalid_year_end_adjustment_input(fmt::format("specific_relative_income_amounts[{}]", i),
                                                    std::move(reason)));
    }
    const auto sum = checked_add(total, bracket->deduction_amount);
    if (!sum) {
      return overflow("specific_relative_total");
    }
    total = *sum;
  }
  return total;
}

Result<DependentAndPersonalDeductions> calculate_dependent_and_personal_deductions(
    const YearEndAdjustmentContext& context, Amount total_income,
    const IncomeDeductionParams& deduction_params, const YearEndAdjustmentParams& params) {
  const YearEndDependents& d = context.dependents;
  const DependentDeductionParams& per_person = deduction_params.personal.dependent;
  DependentAndPersonalDeductions result;

  // 16 to 18 and 23 to 69 are both general dependents; those under 16 give none.
  if (!add_persons(result.dependent, d.aged_16_to_18, per_person.general_deduction_amount) ||
      !add_persons(result.dependent, d.aged_23_to_69, per_person.general_deduction_amount) ||
      !add_persons(result.dependent, d.aged_19_to_22, per_person.specific_deduction_amount) ||
      !add_persons(result.dependent, d.elderly_cohabiting_parent,
                   per_person.elderly_cohabiting_deduction_amount) ||
      !add_persons(result.dependent, d.elderly_other, per_person.elderly_other_deduction_amount)) {
    return overflow("dependent_total");
  }

  const DisabilityDeductionParams& disability = params.disability;
  result.disability = disability_amount(context.taxpayer_disability, disability);
  if (spouse_within_limit(context.spouse, deduction_params.personal.spouse)) {
    const auto with_spouse =
        checked_add(result.disability, disability_amount(context.spouse->disability, disability));
    if (!with_spouse) {
      return overflow("disability_total");
    }
    result.disability = *with_spouse;
  }
  if (!add_persons(result.disability, d.disabled_general, disability.general_amount) ||
      !add_persons(result.disability, d.disabled_special, disability.special_amount) ||
      !add_persons(result.disability, d.disabled_special_cohabiting, disability.special_cohabiting_amount)) {
    return overflow("disability_total");
  }

  const PersonalStatusDeductionParams& status = params.personal_status;
  if (context.family_status == FamilyStatus::Widow && total_income <= status.widow_income_max_amount) {
    result.widow = status.widow_amount;
  }
  if (context.family_status == FamilyStatus::SingleParent &&
      total_income <= status.single_parent_income_max_amount) {
    result.single_parent = status.single_parent_amount;
  }
  if (context.is_working_student && total_income <= status.working_student_income_max_amount) {
    result.working_student = status.working_student_amount;
  }
  return result;
}

}  // namespace tavro::core
