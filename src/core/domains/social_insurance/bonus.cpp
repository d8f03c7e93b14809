#include "core/domains/social_insurance/bonus.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tavro::core {

namespace {

// What is left of `cap` after `counted`, and the part of `amount` within it.
Amount within_cap(Amount amount, Amount cap, Amount counted) noexcept {
  return std::min(amount, counted >= cap ? Amount{0} : cap - counted);
}

}  // namespace

std::expected<void, TavroError> check_bonus_social_insurance_context(
    const BonusSocialInsuranceContext& context) {
  if (auto valid = context.payment_date.validate(); !valid) {
    return fail(std::move(valid));
  }
  const LegalDate& birth = context.insured.birth_date;
  if (auto valid = check_birth_date(birth); !valid) {
    return fail(std::move(valid));
  }
  const LegalDate& paid = context.payment_date;
  if (std::tuple(birth.year, birth.month, birth.day) > std::tuple(paid.year, paid.month, paid.day)) {
    return fail(social_insurance_input_error(
        "birth_date", fmt::format("支払日より後の生年月日です: {}", birth.to_date_str())));
  }
  return {};
}

Result<BonusSocialInsuranceResult> calculate_bonus_social_insurance(
    const BonusSocialInsuranceContext& context, const PremiumLaw& law) {
  if (auto checked = check_bonus_social_insurance_context(context); !checked) {
    return fail(std::move(checked));
  }
  const LegalDate& paid = context.payment_date;
  if (law.grades == nullptr || law.grades->standard_bonus_unit == 0) {
    return not_applicable("標準賞与額の法令データがありません");
  }
  const StandardRemunerationParams& grades = *law.grades;
  BonusSocialInsuranceResult result;
  result.standard_bonus_amount = context.bonus_amount - context.bonus_amount % grades.standard_bonus_unit;
  result.health_standard_bonus_amount =
      within_cap(result.standard_bonus_amount, grades.health_bonus_cap_per_fiscal_year,
                 context.health_fiscal_year_standard_bonus_total);
  result.pension_standard_bonus_amount =
      within_cap(result.standard_bonus_amount, grades.pension_bonus_cap_per_month,
                 context.pension_month_standard_bonus_total);
  auto premiums =
      calculate_premiums(context.insured, month_index(paid.year, paid.month),
                         result.health_standard_bonus_amount, result.pension_standard_bonus_amount, law);
  if (!premiums) {
    return fail(std::move(premiums));
  }
  result.premiums = *premiums;
  return result;
}

}  // namespace tavro::core
