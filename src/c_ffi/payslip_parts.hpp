#pragma once

// A payslip is the entries it composes, run as they are: each part calls the
// part's own tavro_calc_* entry, or its twin on the caller's law handle, so
// that every figure and every refusal is exactly that entry's. A refusal is
// the payslip's, its message prefixed by the part's name.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "c_ffi/frame.hpp"
#include "core/domains/payslip/totals.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "tavro.h"

namespace tavro::c_ffi {

// Runs `entry` (no handle) or `twin` (on `handle`) on `input` into `output`.
template <class Input, class Output>
[[nodiscard]] core::Result<void> run_part(const TavroLaw* handle, std::string_view part,
                                          std::int32_t (*entry)(const Input*, Output*, char*, std::int32_t),
                                          std::int32_t (*twin)(const TavroLaw*, const Input*, Output*, char*,
                                                               std::int32_t),
                                          const Input& input, Output& output) {
  char message[1024];
  const std::int32_t status =
      handle == nullptr ? entry(&input, &output, message, static_cast<std::int32_t>(sizeof message))
                        : twin(handle, &input, &output, message, static_cast<std::int32_t>(sizeof message));
  if (status == 0) {
    return {};
  }
  // The arguments are the payslip's own and always usable: only a refusal (1)
  // comes back. Memory running out in a part is the payslip's own fault, and
  // is reported as any call's.
  if (std::string_view(message) == kOutOfMemory) {
    throw std::bad_alloc();
  }
  return core::fail(core::TavroError::InPart{std::string(part), std::string(message)});
}

// The insured's members, named alike in every record that holds them.
template <class To, class From>
void copy_insured(const From& from, To& to) noexcept {
  to.birth_year = from.birth_year;
  to.birth_month = from.birth_month;
  to.birth_day = from.birth_day;
  to.insurer = from.insurer;
  to.prefecture = from.prefecture;
  to.rounding = from.rounding;
  to.health_rate_numer = from.health_rate_numer;
  to.health_rate_denom = from.health_rate_denom;
  to.health_employee_rate_numer = from.health_employee_rate_numer;
  to.health_employee_rate_denom = from.health_employee_rate_denom;
  to.care_rate_numer = from.care_rate_numer;
  to.care_rate_denom = from.care_rate_denom;
  to.care_employee_rate_numer = from.care_employee_rate_numer;
  to.care_employee_rate_denom = from.care_employee_rate_denom;
}

// Employment insurance on `wage` at the rates of `date`, for the industry and
// rounding of the payslip's input `in`, into `out` and its shares into `parts`.
template <class In>
[[nodiscard]] core::Result<void> take_employment(const TavroLaw* handle, const In& in, core::LegalDate date,
                                                 std::uint64_t wage, TavroEmploymentInsuranceResult& out,
                                                 core::PayslipParts& parts) {
  TavroEmploymentInsuranceInput input{};
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  input.industry = in.employment_industry;
  input.rounding = in.rounding;
  input.wage_amount = wage;
  if (auto ran = run_part(handle, "employment_insurance", tavro_calc_employment_insurance,
                          tavro_law_calc_employment_insurance, input, out);
      !ran) {
    return ran;
  }
  parts.employment_employee = out.employee_amount;
  parts.employment_employer = out.employer_amount;
  return {};
}

// The shares of the premiums `p` into `parts`, and, where the pension is
// owed, the employer's 子ども・子育て拠出金 on `pension_base` at the rate of the
// month starting `first_day` (a valid date: the premiums read the same period).
template <class Law, class Premiums>
[[nodiscard]] core::Result<void> take_premiums(Law& law, core::LegalDate first_day, const Premiums& p,
                                               std::uint64_t pension_base, core::PayslipParts& parts) {
  parts.health_employee = p.health_employee_amount;
  parts.pension_employee = p.pension_employee_amount;
  parts.health_employer = p.health_employer_amount;
  parts.pension_employer = p.pension_employer_amount;
  if (p.pension_applied == 0) {
    return {};
  }
  auto pension = law.welfare_pension(first_day);
  if (!pension) {
    return core::fail(pension.error());
  }
  auto child = core::child_contribution(pension_base, (*pension)->child_contribution_rate);
  if (!child) {
    return core::fail(std::move(child));
  }
  parts.child_contribution = *child;
  return {};
}

// The amounts and totals both payslip records name alike.
template <class Record>
void write_totals(const core::PayslipParts& parts, const core::PayslipTotals& totals, Record& r) noexcept {
  r.gross_pay_amount = totals.gross_pay;
  r.health_insurance_amount = parts.health_employee;
  r.pension_insurance_amount = parts.pension_employee;
  r.employment_insurance_amount = parts.employment_employee;
  r.social_insurance_total_amount = totals.social_insurance_total;
  r.taxable_pay_after_social_insurance_amount = totals.taxable_pay_after_social_insurance;
  r.income_tax_amount = parts.income_tax;
  r.other_deduction_amount = parts.other_deduction;
  r.total_deduction_amount = totals.total_deduction;
  r.net_pay_amount = totals.net_pay;
  r.shortfall_amount = totals.shortfall;
  r.child_contribution_amount = parts.child_contribution;
  r.employer_social_insurance_amount = totals.employer_social_insurance;
  r.employer_cost_amount = totals.employer_cost;
}

}  // namespace tavro::c_ffi
