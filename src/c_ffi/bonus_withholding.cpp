#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/payroll_withholding/bonus.hpp"
#include "core/domains/payroll_withholding/codes.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::BonusWithholdingResult> compute(Law& law, const TavroBonusWithholdingInput& input) {
  // The column and the dependents are the caller's own mistakes and are
  // reported whatever the date.
  auto column = core::payroll_codes::daily_column_from_ffi_code(input.column);
  if (!column) {
    return core::fail(std::move(column));
  }
  if (auto monthly = core::payroll_codes::check_monthly_column(*column); !monthly) {
    return core::fail(std::move(monthly));
  }
  if (auto checked = core::payroll_codes::check_dependents(input.dependents_count); !checked) {
    return core::fail(std::move(checked));
  }
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.payroll_withholding(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  return core::calculate_bonus_withholding(
      core::BonusWithholdingContext{
          .date = date,
          .column = *column,
          .bonus_amount = input.bonus_amount,
          .previous_month_taxable_pay_amount = input.previous_month_taxable_pay_amount,
          .dependents_count = input.dependents_count,
          .bonus_period_over_six_months = input.bonus_period_over_six_months != 0,
      },
      **params);
}

// Field by field, so that label bytes after their NUL keep whatever the
// caller had there.
void write_result(const core::BonusWithholdingResult& r, TavroBonusWithholdingResult& out) noexcept {
  out.tax_amount = r.tax_amount;
  out.applied_rate_numer = r.applied_rate.numer;
  out.applied_rate_denom = r.applied_rate.denom;
  out.used_monthly_table = r.used_monthly_table ? 1U : 0U;
  out.column = core::payroll_codes::ffi_code(r.column);
  out.bonus_amount = r.bonus_amount;
  out.previous_month_taxable_pay_amount = r.previous_month_taxable_pay_amount;
  out.dependents_count = r.dependents_count;
  c_ffi::copy_label(r.rate_label, out.rate_label);
  out.divisor = r.divisor;
  out.bonus_share_amount = r.bonus_share_amount;
  out.monthly_table_amount = r.monthly_table_amount;
  out.monthly_tax_amount = r.monthly_tax_amount;
  out.previous_month_tax_amount = r.previous_month_tax_amount;
  c_ffi::copy_label(r.monthly_row_label, out.monthly_row_label);
  c_ffi::copy_label(r.period_label, out.period_label);
}

template <class Law>
std::int32_t entry(Law& law, const TavroBonusWithholdingInput* input, TavroBonusWithholdingResult* result,
                   char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_bonus_withholding(const TavroBonusWithholdingInput* input,
                                                          TavroBonusWithholdingResult* result,
                                                          char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_bonus_withholding(const TavroLaw* law,
                                                              const TavroBonusWithholdingInput* input,
                                                              TavroBonusWithholdingResult* result,
                                                              char* error_buffer,
                                                              int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
