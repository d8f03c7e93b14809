#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/payroll_withholding/codes.hpp"
#include "core/domains/payroll_withholding/daily.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::DailyWithholdingResult> compute(Law& law, const TavroDailyWithholdingInput& input) {
  // The column, the days and the dependents are the caller's own mistakes
  // and are reported whatever the date.
  auto column = core::payroll_codes::daily_column_from_ffi_code(input.column);
  if (!column) {
    return core::fail(std::move(column));
  }
  if (auto checked = core::payroll_codes::check_daily_input(input.days_count, input.dependents_count);
      !checked) {
    return core::fail(std::move(checked));
  }
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.daily_withholding(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  return core::calculate_daily_withholding(
      core::DailyWithholdingContext{
          .date = date,
          .column = *column,
          .taxable_pay_amount = input.taxable_pay_amount,
          .days_count = input.days_count,
          .dependents_count = input.dependents_count,
      },
      **params);
}

// Field by field, so that label bytes after their NUL keep whatever the
// caller had there.
void write_result(const core::DailyWithholdingResult& r, TavroDailyWithholdingResult& out) noexcept {
  out.tax_amount = r.tax_amount;
  out.column = core::payroll_codes::ffi_code(r.column);
  out.taxable_pay_amount = r.taxable_pay_amount;
  out.days_count = r.days_count;
  out.dependents_count = r.dependents_count;
  out.daily_pay_amount = r.daily_pay_amount;
  out.daily_tax_amount = r.daily_tax_amount;
  c_ffi::copy_label(r.row_label, out.row_label);
  out.table_tax_amount = r.table_tax_amount;
  out.table_deduction_amount = r.table_deduction_amount;
  c_ffi::copy_label(r.period_label, out.period_label);
}

template <class Law>
std::int32_t entry(Law& law, const TavroDailyWithholdingInput* input, TavroDailyWithholdingResult* result,
                   char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_daily_withholding(const TavroDailyWithholdingInput* input,
                                                          TavroDailyWithholdingResult* result,
                                                          char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_daily_withholding(const TavroLaw* law,
                                                              const TavroDailyWithholdingInput* input,
                                                              TavroDailyWithholdingResult* result,
                                                              char* error_buffer,
                                                              int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
