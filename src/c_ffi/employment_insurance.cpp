#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/social_insurance/codes.hpp"
#include "core/domains/social_insurance/employment.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::EmploymentInsuranceResult> compute(Law& law, const TavroEmploymentInsuranceInput& input) {
  // The codes are the caller's own mistakes and are reported whatever the date.
  auto industry = core::employment_industry_from_c_code(input.industry);
  if (!industry) {
    return core::fail(std::move(industry));
  }
  auto rounding = core::premium_rounding_from_c_code(input.rounding);
  if (!rounding) {
    return core::fail(std::move(rounding));
  }
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.employment_insurance(date);
  if (!params) {
    return core::fail(params.error());
  }
  return core::calculate_employment_insurance(
      {.date = date, .wage_amount = input.wage_amount, .industry = *industry, .rounding = *rounding},
      **params);
}

void write_result(const core::EmploymentInsuranceResult& r, TavroEmploymentInsuranceResult& out) noexcept {
  out = TavroEmploymentInsuranceResult{
      .employee_rate_numer = r.employee_rate.numer,
      .employee_rate_denom = r.employee_rate.denom,
      .employer_rate_numer = r.employer_rate.numer,
      .employer_rate_denom = r.employer_rate.denom,
      .employee_amount = r.employee_amount,
      .employer_amount = r.employer_amount,
  };
}

template <class Law>
std::int32_t entry(Law& law, const TavroEmploymentInsuranceInput* input,
                   TavroEmploymentInsuranceResult* result, char* error_buffer,
                   int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_employment_insurance(const TavroEmploymentInsuranceInput* input,
                                                             TavroEmploymentInsuranceResult* result,
                                                             char* error_buffer,
                                                             int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_employment_insurance(const TavroLaw* law,
                                                                 const TavroEmploymentInsuranceInput* input,
                                                                 TavroEmploymentInsuranceResult* result,
                                                                 char* error_buffer,
                                                                 int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
