#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/payroll_withholding/codes.hpp"
#include "core/domains/payroll_withholding/salary.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::SalaryWithholdingResult> compute(Law& law, const TavroSalaryWithholdingInput& input) {
  // The codes and the dependents are the caller's own mistakes and are
  // reported whatever the date.
  auto column = core::payroll_codes::daily_column_from_ffi_code(input.column);
  if (!column) {
    return core::fail(std::move(column));
  }
  auto method = core::payroll_codes::method_from_ffi_code(input.method);
  if (!method) {
    return core::fail(std::move(method));
  }
  if (auto checked = core::payroll_codes::check_salary_input(*column, *method, input.dependents_count);
      !checked) {
    return core::fail(std::move(checked));
  }
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.payroll_withholding(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  return core::calculate_salary_withholding(
      core::SalaryWithholdingContext{
          .date = date,
          .column = *column,
          .method = *method,
          .taxable_pay_amount = input.taxable_pay_amount,
          .dependents_count = input.dependents_count,
      },
      **params);
}

// Field by field, so that label bytes after their NUL keep whatever the
// caller had there.
void write_result(const core::SalaryWithholdingResult& r, TavroSalaryWithholdingResult& out) noexcept {
  out.tax_amount = r.tax_amount;
  out.column = core::payroll_codes::ffi_code(r.column);
  out.method = core::payroll_codes::ffi_code(r.method);
  out.taxable_pay_amount = r.taxable_pay_amount;
  out.dependents_count = r.dependents_count;
  c_ffi::copy_label(r.row_label, out.row_label);
  out.table_tax_amount = r.table_tax_amount;
  out.table_deduction_amount = r.table_deduction_amount;
  out.employment_income_deduction_amount = r.employment_income_deduction_amount;
  out.basic_deduction_amount = r.basic_deduction_amount;
  out.dependents_deduction_amount = r.dependents_deduction_amount;
  out.taxable_income_amount = r.taxable_income_amount;
  out.rate_numer = r.rate.numer;
  out.rate_denom = r.rate.denom;
  out.rate_deduction_amount = r.rate_deduction_amount;
  c_ffi::copy_label(r.rate_label, out.rate_label);
  c_ffi::copy_label(r.period_label, out.period_label);
}

template <class Law>
std::int32_t entry(Law& law, const TavroSalaryWithholdingInput* input, TavroSalaryWithholdingResult* result,
                   char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_salary_withholding(const TavroSalaryWithholdingInput* input,
                                                           TavroSalaryWithholdingResult* result,
                                                           char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_salary_withholding(const TavroLaw* law,
                                                               const TavroSalaryWithholdingInput* input,
                                                               TavroSalaryWithholdingResult* result,
                                                               char* error_buffer,
                                                               int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
