#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "core/domains/retirement_income/calculator.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::RetirementIncomeResult> compute(Law& law, const TavroRetirementIncomeInput& input) {
  const core::LegalDate date{input.year, input.month, input.day};
  auto params = law.retirement_income(date);
  if (!params) {
    return core::fail(std::move(params));
  }
  return core::calculate_retirement_income_withholding(
      core::RetirementIncomeContext{
          .date = date,
          .service_start_date = {input.service_start_year, input.service_start_month,
                                 input.service_start_day},
          .retirement_date = {input.retirement_year, input.retirement_month, input.retirement_day},
          .retirement_allowance_amount = input.retirement_allowance_amount,
          .is_officer = input.is_officer != 0,
          .disability_retirement = input.disability_retirement != 0,
          .declaration_filed = input.declaration_filed != 0,
      },
      **params);
}

// Field by field, so that label bytes after their NUL keep whatever the
// caller had there.
void write_result(const core::RetirementIncomeResult& r, TavroRetirementIncomeResult& out) noexcept {
  out.service_years = r.service_years;
  out.retirement_allowance_amount = r.retirement_allowance_amount;
  out.retirement_income_deduction_amount = r.retirement_income_deduction_amount;
  out.taxable_retirement_income_amount = r.taxable_retirement_income_amount;
  out.income_tax_amount = r.income_tax_amount;
  out.municipal_tax_amount = r.municipal_tax_amount;
  out.prefectural_tax_amount = r.prefectural_tax_amount;
  out.net_payment_amount = r.net_payment_amount;
  out.rule = core::ffi_code(r.rule);
  c_ffi::copy_label(r.rule_label, out.rule_label);
  out.bracket_tax_amount = r.bracket_tax_amount;
  c_ffi::copy_label(r.bracket_label, out.bracket_label);
  // No bracket (no declaration, no taxable income) is 0/0: no rate.
  const bool bracket = !r.bracket_label.empty();
  out.bracket_rate_numer = bracket ? r.bracket_rate.numer : 0;
  out.bracket_rate_denom = bracket ? r.bracket_rate.denom : 0;
  out.bracket_deduction_amount = r.bracket_deduction_amount;
}

template <class Law>
std::int32_t entry(Law& law, const TavroRetirementIncomeInput* input, TavroRetirementIncomeResult* result,
                   char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_retirement_income_withholding(const TavroRetirementIncomeInput* input,
                                                                      TavroRetirementIncomeResult* result,
                                                                      char* error_buffer,
                                                                      int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_retirement_income_withholding(
    const TavroLaw* law, const TavroRetirementIncomeInput* input, TavroRetirementIncomeResult* result,
    char* error_buffer, int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
