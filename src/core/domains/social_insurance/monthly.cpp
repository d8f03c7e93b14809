#include "core/domains/social_insurance/monthly.hpp"

#include <fmt/format.h>

#include <utility>

#include "core/domains/social_insurance/grades.hpp"

namespace tavro::core {

std::expected<void, TavroError> check_social_insurance_context(const SocialInsuranceContext& context) {
  const auto refuse = [](const char* field, std::string reason) {
    return fail(social_insurance_input_error(field, std::move(reason)));
  };
  if (context.premium_year == 0) {
    return refuse("premium_year", "年は1以上を指定してください");
  }
  if (context.premium_month < 1 || context.premium_month > 12) {
    return refuse("premium_month", fmt::format("月は1〜12で指定してください: {}", context.premium_month));
  }
  const LegalDate& birth = context.insured.birth_date;
  if (auto valid = check_birth_date(birth); !valid) {
    return fail(std::move(valid));
  }
  const MonthIndex month = month_index(context.premium_year, context.premium_month);
  if (month_index(birth.year, birth.month) > month) {
    return refuse("birth_date", fmt::format("保険料の月より後の生年月日です: {}", birth.to_date_str()));
  }
  return {};
}

Result<SocialInsuranceResult> calculate_social_insurance(const SocialInsuranceContext& context,
                                                         const PremiumLaw& law) {
  if (auto checked = check_social_insurance_context(context); !checked) {
    return fail(std::move(checked));
  }
  const auto refuse = [](const char* field, std::string reason) {
    return fail(social_insurance_input_error(field, std::move(reason)));
  };
  const MonthIndex month = month_index(context.premium_year, context.premium_month);
  if (law.grades == nullptr) {
    return not_applicable("標準報酬月額の等級表がありません");
  }
  const GradeRow* health = health_row_of_amount(*law.grades, context.standard_monthly_remuneration);
  if (health == nullptr) {
    return refuse("standard_monthly_remuneration",
                  fmt::format("健康保険の標準報酬月額のいずれでもありません: {}",
                              context.standard_monthly_remuneration));
  }
  const GradeRow* pension = pension_row_for_health(*law.grades, *health);
  if (pension == nullptr) {
    return not_applicable("厚生年金保険の標準報酬月額の等級表がありません");
  }
  auto premiums = calculate_premiums(context.insured, month, health->amount, pension->amount, law);
  if (!premiums) {
    return fail(std::move(premiums));
  }
  return SocialInsuranceResult{
      .health_grade = health->grade,
      .pension_grade = pension->grade,
      .pension_standard_amount = pension->amount,
      .premiums = *premiums,
  };
}

}  // namespace tavro::core
