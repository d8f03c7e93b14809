#include "core/domains/income_tax/year_end_adjustment/insurance.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/domains/income_tax/deduction/expense.hpp"

namespace tavro::core {

namespace {

// The year-end adjustment rounds every premium's amount up (国税庁
// 「年末調整のしかた」: 1円未満の端数は切り上げ).
constexpr RoundingStrategy kPremiumRounding = RoundingStrategy::Ceil;

struct Category {
  std::span<const LifeInsuranceDeductionBracket> new_brackets;
  Amount new_cap = 0;
  Amount mixed_cap = 0;
};

// One category paid under new and old contracts: the taxpayer may claim the
// new ones alone, the old ones alone, or both within the mixed ceiling, and
// takes the largest.
Result<Amount> category_amount(Amount new_paid, Amount old_paid, const Category& category,
                               const LifeInsuranceDeductionParams& params, std::string_view step) {
  auto new_amount = calculate_premium_bracket_amount(new_paid, category.new_brackets, kPremiumRounding,
                                                     {"生命保険料控除", "新契約", "life_insurance_bracket"});
  if (!new_amount) {
    return fail(std::move(new_amount));
  }
  auto old_amount = calculate_premium_bracket_amount(old_paid, params.old_contract_brackets, kPremiumRounding,
                                                     {"生命保険料控除", "旧契約", "life_insurance_bracket"});
  if (!old_amount) {
    return fail(std::move(old_amount));
  }
  Amount best = std::max(std::min(*new_amount, category.new_cap),
                         std::min(*old_amount, params.old_contract_cap_amount));
  if (new_paid != 0 && old_paid != 0) {
    const auto both = checked_add(*new_amount, *old_amount);
    if (!both) {
      return overflow(std::string(step));
    }
    best = std::max(best, std::min(*both, category.mixed_cap));
  }
  return best;
}

}  // namespace

Result<Amount> calculate_year_end_life_insurance(const LifeInsuranceDeductionInput& premiums,
                                                 const LifeInsuranceDeductionParams& params,
                                                 const YoungDependentLifeInsuranceParams* raised) {
  const Category standard{params.new_contract_brackets, params.new_contract_cap_amount,
                          params.mixed_contract_cap_amount};
  const Category general_category =
      raised == nullptr ? standard
                        : Category{raised->new_contract_brackets, raised->new_contract_cap_amount,
                                   raised->mixed_contract_cap_amount};

  auto general = category_amount(premiums.new_general_paid_amount, premiums.old_general_paid_amount,
                                 general_category, params, "life_insurance_general");
  if (!general) {
    return fail(std::move(general));
  }
  auto pension = category_amount(premiums.new_pension_paid_amount, premiums.old_pension_paid_amount, standard,
                                 params, "life_insurance_pension");
  if (!pension) {
    return fail(std::move(pension));
  }
  auto care = calculate_premium_bracket_amount(premiums.new_care_medical_paid_amount,
                                               params.new_contract_brackets, kPremiumRounding,
                                               {"生命保険料控除", "新契約", "life_insurance_bracket"});
  if (!care) {
    return fail(std::move(care));
  }
  const auto general_and_pension = checked_add(*general, *pension);
  if (!general_and_pension) {
    return overflow("life_insurance_total");
  }
  const auto total = checked_add(*general_and_pension, std::min(*care, params.new_contract_cap_amount));
  if (!total) {
    return overflow("life_insurance_total");
  }
  return std::min(*total, params.combined_cap_amount);
}

Result<Amount> calculate_earthquake_insurance(const EarthquakePremiums& premiums,
                                              const EarthquakeInsuranceParams& params) {
  const Amount earthquake = std::min(premiums.earthquake_amount, params.earthquake_cap_amount);
  auto old_long_term = calculate_premium_bracket_amount(
      premiums.old_long_term_damage_amount, params.old_long_term_brackets, kPremiumRounding,
      {"地震保険料控除", "旧長期損害保険料", "earthquake_insurance_bracket"});
  if (!old_long_term) {
    return fail(std::move(old_long_term));
  }
  const auto total = checked_add(earthquake, *old_long_term);
  if (!total) {
    return overflow("earthquake_insurance_total");
  }
  return std::min(*total, params.combined_cap_amount);
}

}  // namespace tavro::core
