#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "c_ffi/payslip_parts.hpp"
#include "core/domains/payslip/totals.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

// As a month's payslip (payslip.cpp), for a bonus: its premiums, employment
// insurance at the rates of its payment date, the bonus withholding.
template <class Law>
core::Result<TavroBonusPayslipResult> compute(const TavroLaw* handle, Law& law,
                                              const TavroBonusPayslipInput& in) {
  TavroBonusPayslipResult r{};
  core::PayslipParts parts{
      .taxable_pay = in.bonus_amount,
      .other_deduction = in.other_deduction_amount,
  };
  TavroBonusSocialInsuranceInput premium{};
  premium.year = in.year;
  premium.month = in.month;
  premium.day = in.day;
  premium.bonus_amount = in.bonus_amount;
  premium.health_fiscal_year_standard_bonus_total = in.health_fiscal_year_standard_bonus_total;
  premium.pension_month_standard_bonus_total = in.pension_month_standard_bonus_total;
  c_ffi::copy_insured(in, premium);
  if (auto ran = c_ffi::run_part(handle, "bonus_social_insurance", tavro_calc_bonus_social_insurance,
                                 tavro_law_calc_bonus_social_insurance, premium, r.social_insurance);
      !ran) {
    return core::fail(std::move(ran));
  }
  if (auto taken = c_ffi::take_premiums(law, core::LegalDate{in.year, in.month, 1}, r.social_insurance,
                                        r.social_insurance.pension_standard_bonus_amount, parts);
      !taken) {
    return core::fail(std::move(taken));
  }
  if (in.employment_industry != 0) {
    if (auto taken = c_ffi::take_employment(handle, in, core::LegalDate{in.year, in.month, in.day},
                                            in.bonus_amount, r.employment_insurance, parts);
        !taken) {
      return core::fail(std::move(taken));
    }
  }
  auto before = core::payslip_before_tax(parts);
  if (!before) {
    return core::fail(std::move(before));
  }
  TavroBonusWithholdingInput bonus{};
  bonus.year = in.year;
  bonus.month = in.month;
  bonus.day = in.day;
  bonus.column = in.column;
  bonus.bonus_amount = before->taxable_pay_after_social_insurance;
  bonus.previous_month_taxable_pay_amount = in.previous_month_taxable_pay_amount;
  bonus.dependents_count = in.dependents_count;
  bonus.bonus_period_over_six_months = in.bonus_period_over_six_months;
  if (auto ran = c_ffi::run_part(handle, "bonus_withholding", tavro_calc_bonus_withholding,
                                 tavro_law_calc_bonus_withholding, bonus, r.withholding);
      !ran) {
    return core::fail(std::move(ran));
  }
  parts.income_tax = r.withholding.tax_amount;
  auto totals = core::total_payslip(parts);
  if (!totals) {
    return core::fail(std::move(totals));
  }
  r.bonus_amount = in.bonus_amount;
  c_ffi::write_totals(parts, *totals, r);
  return r;
}

void write_result(const TavroBonusPayslipResult& r, TavroBonusPayslipResult& out) noexcept { out = r; }

template <class Law>
std::int32_t entry(const TavroLaw* handle, Law& law, const TavroBonusPayslipInput* input,
                   TavroBonusPayslipResult* result, char* error_buffer,
                   int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(handle, law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_bonus_payslip(const TavroBonusPayslipInput* input,
                                                      TavroBonusPayslipResult* result, char* error_buffer,
                                                      int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(nullptr, law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_bonus_payslip(const TavroLaw* law,
                                                          const TavroBonusPayslipInput* input,
                                                          TavroBonusPayslipResult* result, char* error_buffer,
                                                          int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law, law->books, input, result, error_buffer, error_buffer_length);
}
