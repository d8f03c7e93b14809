#pragma once

// What a month's and a bonus's premiums share at the C boundary: the insured
// of an input record as the core reads it, the law of the premium's month
// looked up in a call's books or a handle's, and the premiums copied into a
// result record.

#include <cstdint>
#include <utility>

#include "core/domains/social_insurance/codes.hpp"
#include "core/domains/social_insurance/params.hpp"
#include "core/domains/social_insurance/premium.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"

namespace tavro::c_ffi {

// The insured of an input record (both premium inputs name these members
// alike). The codes are checked here, insurer first; the dates and the rates
// are copied, not judged.
template <class Input>
[[nodiscard]] core::Result<core::PremiumInsured> to_premium_insured(const Input& input) {
  auto insurer = core::health_insurer_from_c_code(input.insurer);
  if (!insurer) {
    return core::fail(std::move(insurer));
  }
  auto rounding = core::premium_rounding_from_c_code(input.rounding);
  if (!rounding) {
    return core::fail(std::move(rounding));
  }
  return core::PremiumInsured{
      .birth_date = core::LegalDate{input.birth_year, input.birth_month, input.birth_day},
      .insurer = *insurer,
      .prefecture = input.prefecture,
      .other =
          core::OtherInsurerRates{
              .health_rate = {input.health_rate_numer, input.health_rate_denom},
              .health_employee_rate = {input.health_employee_rate_numer, input.health_employee_rate_denom},
              .care_rate = {input.care_rate_numer, input.care_rate_denom},
              .care_employee_rate = {input.care_employee_rate_numer, input.care_employee_rate_denom},
          },
      .rounding = *rounding,
  };
}

// The law of the premium month that starts on `first_day` (a valid date):
// the grade tables and the pension rate always; 協会けんぽ's rates where the
// insured is theirs (another insurer's month needs none, and may come before
// the first 協会けんぽ period held); the 支援金 where a period covers the month,
// none before the levy began.
template <class Law>
[[nodiscard]] core::Result<core::PremiumLaw> premium_law(Law& law, core::LegalDate first_day,
                                                         core::HealthInsurer insurer) {
  core::PremiumLaw premium;
  auto grades = law.standard_remuneration(first_day);
  if (!grades) {
    return core::fail(grades.error());
  }
  auto pension = law.welfare_pension(first_day);
  if (!pension) {
    return core::fail(pension.error());
  }
  premium.grades = *grades;
  premium.pension = *pension;
  if (insurer == core::HealthInsurer::Kyokai) {
    auto kyokai = law.kyokai_kenpo(first_day);
    if (!kyokai) {
      return core::fail(kyokai.error());
    }
    premium.kyokai = *kyokai;
  }
  if (auto support = law.child_support(first_day)) {
    premium.child_support = *support;
  }
  return premium;
}

// The premiums into the members both result records name alike.
template <class Record>
void write_premiums(const core::PremiumBreakdown& p, Record& out) noexcept {
  out.health_applied = p.health_applied ? 1U : 0U;
  out.care_applied = p.care_applied ? 1U : 0U;
  out.support_applied = p.support_applied ? 1U : 0U;
  out.pension_applied = p.pension_applied ? 1U : 0U;
  out.health_rate_numer = p.health_rate.numer;
  out.health_rate_denom = p.health_rate.denom;
  out.care_rate_numer = p.care_rate.numer;
  out.care_rate_denom = p.care_rate.denom;
  out.support_rate_numer = p.support_rate.numer;
  out.support_rate_denom = p.support_rate.denom;
  out.pension_rate_numer = p.pension_rate.numer;
  out.pension_rate_denom = p.pension_rate.denom;
  out.health_total_premium_sen = p.health_total_premium_sen;
  out.pension_total_premium_sen = p.pension_total_premium_sen;
  out.health_general_employee_sen = p.health_general_employee_sen;
  out.care_employee_sen = p.care_employee_sen;
  out.support_employee_sen = p.support_employee_sen;
  out.health_employee_amount = p.health_employee_amount;
  out.health_employer_amount = p.health_employer_amount;
  out.pension_employee_amount = p.pension_employee_amount;
  out.pension_employer_amount = p.pension_employer_amount;
}

}  // namespace tavro::c_ffi
