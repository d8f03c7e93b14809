#include "c_ffi/frame.hpp"
#include "c_ffi/law.hpp"
#include "c_ffi/payslip_parts.hpp"
#include "core/domains/payslip/totals.hpp"
#include "tavro.h"

namespace {

using namespace tavro;

// `handle` is the caller's law handle for the twin, null for the entry;
// `law` the books the 拠出金 rate is read from (the same law either way).
template <class Law>
core::Result<TavroPayslipResult> compute(const TavroLaw* handle, Law& law, const TavroPayslipInput& in) {
  TavroPayslipResult r{};
  core::PayslipParts parts{
      .taxable_pay = in.taxable_pay_amount,
      .non_taxable_pay = in.non_taxable_pay_amount,
      .resident_tax = in.resident_tax_amount,
      .other_deduction = in.other_deduction_amount,
  };
  // The premiums of the month collected this payday (翌月徴収: usually the month before).
  if (in.premium_year != 0 || in.premium_month != 0) {
    TavroSocialInsuranceInput premium{};
    premium.premium_year = in.premium_year;
    premium.premium_month = in.premium_month;
    premium.standard_monthly_remuneration = in.standard_monthly_remuneration;
    c_ffi::copy_insured(in, premium);
    if (auto ran = c_ffi::run_part(handle, "social_insurance", tavro_calc_social_insurance,
                                   tavro_law_calc_social_insurance, premium, r.social_insurance);
        !ran) {
      return core::fail(std::move(ran));
    }
    if (auto taken =
            c_ffi::take_premiums(law, core::LegalDate{in.premium_year, in.premium_month, 1},
                                 r.social_insurance, r.social_insurance.pension_standard_amount, parts);
        !taken) {
      return core::fail(std::move(taken));
    }
  }
  // Employment insurance on the whole pay, at the rates of the wage's closing date.
  if (in.employment_industry != 0) {
    auto before = core::payslip_before_tax(parts);
    if (!before) {
      return core::fail(std::move(before));
    }
    const bool closing = in.wage_closing_year != 0 || in.wage_closing_month != 0 || in.wage_closing_day != 0;
    const core::LegalDate date =
        closing ? core::LegalDate{in.wage_closing_year, in.wage_closing_month, in.wage_closing_day}
                : core::LegalDate{in.year, in.month, in.day};
    if (auto taken =
            c_ffi::take_employment(handle, in, date, before->gross_pay, r.employment_insurance, parts);
        !taken) {
      return core::fail(std::move(taken));
    }
  }
  // The income tax on the taxable pay the premiums leave.
  auto before = core::payslip_before_tax(parts);
  if (!before) {
    return core::fail(std::move(before));
  }
  TavroSalaryWithholdingInput salary{};
  salary.year = in.year;
  salary.month = in.month;
  salary.day = in.day;
  salary.column = in.column;
  salary.method = in.method;
  salary.taxable_pay_amount = before->taxable_pay_after_social_insurance;
  salary.dependents_count = in.dependents_count;
  if (auto ran = c_ffi::run_part(handle, "salary_withholding", tavro_calc_salary_withholding,
                                 tavro_law_calc_salary_withholding, salary, r.withholding);
      !ran) {
    return core::fail(std::move(ran));
  }
  parts.income_tax = r.withholding.tax_amount;
  auto totals = core::total_payslip(parts);
  if (!totals) {
    return core::fail(std::move(totals));
  }
  r.taxable_pay_amount = in.taxable_pay_amount;
  r.non_taxable_pay_amount = in.non_taxable_pay_amount;
  r.resident_tax_amount = parts.resident_tax;
  c_ffi::write_totals(parts, *totals, r);
  return r;
}

void write_result(const TavroPayslipResult& r, TavroPayslipResult& out) noexcept { out = r; }

template <class Law>
std::int32_t entry(const TavroLaw* handle, Law& law, const TavroPayslipInput* input,
                   TavroPayslipResult* result, char* error_buffer, int32_t error_buffer_length) noexcept {
  if (input == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return c_ffi::run_entry(
      result, error_buffer, error_buffer_length, [&] { return compute(handle, law, *input); }, write_result);
}

}  // namespace

extern "C" TAVRO_API int32_t tavro_calc_payslip(const TavroPayslipInput* input, TavroPayslipResult* result,
                                                char* error_buffer, int32_t error_buffer_length) {
  registry::CallBooks law;
  return entry(nullptr, law, input, result, error_buffer, error_buffer_length);
}

extern "C" TAVRO_API int32_t tavro_law_calc_payslip(const TavroLaw* law, const TavroPayslipInput* input,
                                                    TavroPayslipResult* result, char* error_buffer,
                                                    int32_t error_buffer_length) {
  if (law == nullptr) {
    return c_ffi::kUnusableArguments;
  }
  return entry(law, law->books, input, result, error_buffer, error_buffer_length);
}
