#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "c_ffi/premium_input.hpp"
#include "core/domains/social_insurance/monthly.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::SocialInsuranceResult> compute(Law& law, const TavroSocialInsuranceInput& input) {
  auto insured = c_ffi::to_premium_insured(input);
  if (!insured) {
    return core::fail(std::move(insured));
  }
  const core::SocialInsuranceContext context{
      .premium_year = input.premium_year,
      .premium_month = input.premium_month,
      .standard_monthly_remuneration = input.standard_monthly_remuneration,
      .insured = *insured,
  };
  // The month and the birth date are the caller's own mistakes, reported
  // whatever the month; only then is the month's law looked up.
  if (auto checked = core::check_social_insurance_context(context); !checked) {
    return core::fail(std::move(checked));
  }
  auto premium_law =
      c_ffi::premium_law(law, core::LegalDate{input.premium_year, input.premium_month, 1}, insured->insurer);
  if (!premium_law) {
    return core::fail(std::move(premium_law));
  }
  return core::calculate_social_insurance(context, *premium_law);
}

void write_result(const core::SocialInsuranceResult& r, TavroSocialInsuranceResult& out) noexcept {
  out.health_grade = r.health_grade;
  out.pension_grade = r.pension_grade;
  out.pension_standard_amount = r.pension_standard_amount;
  c_ffi::write_premiums(r.premiums, out);
}

template <class Law>
std::int32_t entry(Law& law, const TavroSocialInsuranceInput* input, TavroSocialInsuranceResult* result,
                   char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_social_insurance(const TavroSocialInsuranceInput* input,
                                                         TavroSocialInsuranceResult* result,
                                                         char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_social_insurance(const TavroLaw* law,
                                                             const TavroSocialInsuranceInput* input,
                                                             TavroSocialInsuranceResult* result,
                                                             char* error_buffer,
                                                             int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
