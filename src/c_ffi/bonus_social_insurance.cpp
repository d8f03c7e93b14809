#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "c_ffi/premium_input.hpp"
#include "core/domains/social_insurance/bonus.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

template <class Law>
core::Result<core::BonusSocialInsuranceResult> compute(Law& law,
                                                       const TavroBonusSocialInsuranceInput& input) {
  auto insured = c_ffi::to_premium_insured(input);
  if (!insured) {
    return core::fail(std::move(insured));
  }
  const core::BonusSocialInsuranceContext context{
      .payment_date = core::LegalDate{input.year, input.month, input.day},
      .bonus_amount = input.bonus_amount,
      .health_fiscal_year_standard_bonus_total = input.health_fiscal_year_standard_bonus_total,
      .pension_month_standard_bonus_total = input.pension_month_standard_bonus_total,
      .insured = *insured,
  };
  // The dates are the caller's own mistakes, reported whatever the month;
  // only then is the law of the payment's month looked up.
  if (auto checked = core::check_bonus_social_insurance_context(context); !checked) {
    return core::fail(std::move(checked));
  }
  auto premium_law = c_ffi::premium_law(law, core::LegalDate{input.year, input.month, 1}, insured->insurer);
  if (!premium_law) {
    return core::fail(std::move(premium_law));
  }
  return core::calculate_bonus_social_insurance(context, *premium_law);
}

void write_result(const core::BonusSocialInsuranceResult& r, TavroBonusSocialInsuranceResult& out) noexcept {
  out.standard_bonus_amount = r.standard_bonus_amount;
  out.health_standard_bonus_amount = r.health_standard_bonus_amount;
  out.pension_standard_bonus_amount = r.pension_standard_bonus_amount;
  c_ffi::write_premiums(r.premiums, out);
}

template <class Law>
std::int32_t entry(Law& law, const TavroBonusSocialInsuranceInput* input,
                   TavroBonusSocialInsuranceResult* result, char* error_buffer,
                   int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_bonus_social_insurance(const TavroBonusSocialInsuranceInput* input,
                                                               TavroBonusSocialInsuranceResult* result,
                                                               char* error_buffer,
                                                               int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_bonus_social_insurance(
    const TavroLaw* law, const TavroBonusSocialInsuranceInput* input, TavroBonusSocialInsuranceResult* result,
    char* error_buffer, int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law->books, input, result, error_buffer, error_buffer_length);
}
