#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/social_insurance/grades.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::StandardRemunerationResult> compute(Law& law,
                                                       const TavroStandardRemunerationInput& input) {
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.standard_remuneration(date);
  if (!params) {
    return core::fail(params.error());
  }
  return core::find_standard_remuneration({.date = date, .remuneration_amount = input.remuneration_amount},
                                          **params);
}

// Field by field, so that label bytes after their NUL keep whatever the
// caller had there.
void write_result(const core::StandardRemunerationResult& r, TavroStandardRemunerationResult& out) noexcept {
  out.health_grade = r.health_grade;
  out.pension_grade = r.pension_grade;
  out.health_standard_amount = r.health_standard_amount;
  out.pension_standard_amount = r.pension_standard_amount;
  c_ffi::copy_label(r.health_label, out.health_grade_label);
  c_ffi::copy_label(r.pension_label, out.pension_grade_label);
}

template <class Law>
std::int32_t entry(Law& law, const TavroStandardRemunerationInput* input,
                   TavroStandardRemunerationResult* result, char* error_buffer,
                   int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_standard_monthly_remuneration(
    const TavroStandardRemunerationInput* input, TavroStandardRemunerationResult* result, char* error_buffer,
    int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_standard_monthly_remuneration(
    const TavroLaw* law, const TavroStandardRemunerationInput* input, TavroStandardRemunerationResult* result,
    char* error_buffer, int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
