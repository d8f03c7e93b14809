#pragma once

// The inputs the tests that repeat calls share with the benchmarks: a law
// handle, a taxpayer claiming every deduction, the NTA booklet's employee,
// and the payroll entries' records.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_table.hpp"
#include "tavro.h"

namespace tavro::reliability {

// A law handle for the tests that repeat calls, opened on first use (before
// anything is measured) and closed when the test program ends.
inline const TavroLaw* shared_law() {
  static const struct Handle {
    TavroLaw* law = nullptr;
    Handle() {
      char buffer[512];
      if (tavro_law_open(&law, buffer, sizeof buffer) != 0) {
        std::fprintf(stderr, "tavro_law_open: %s\n", buffer);
        std::abort();
      }
    }
    ~Handle() { tavro_law_close(law); }
  } handle;
  return handle.law;
}

// A taxpayer claiming every deduction, on `year`-04-01.
inline TavroIncomeDeductionInput full_taxpayer(std::uint16_t year) {
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  input.total_income_amount = 9'000'000;
  input.year = year;
  input.month = 4;
  input.day = 1;
  input.has_spouse = 1;
  input.spouse_total_income_amount = 500'000;
  input.spouse_is_same_household = 1;
  input.spouse_is_elderly = 1;
  input.dependent_general_count = 1;
  input.dependent_specific_count = 2;
  input.dependent_elderly_cohabiting_count = 1;
  input.dependent_elderly_other_count = 1;
  input.social_insurance_paid_amount = 1'200'000;
  input.has_medical = 1;
  input.medical_paid_amount = 400'000;
  input.medical_reimbursed_amount = 50'000;
  input.has_life_insurance = 1;
  input.life_new_general_paid_amount = 90'000;
  input.life_new_pension_paid_amount = 30'000;
  input.life_new_care_medical_paid_amount = 50'000;
  input.life_old_general_paid_amount = 120'000;
  input.life_old_pension_paid_amount = 10'000;
  input.has_donation = 1;
  input.donation_amount = 300'000;
  return input;
}

inline TavroIncomeDeductionInput reimbursed_beyond_paid() {
  TavroIncomeDeductionInput input = full_taxpayer(2024);
  input.medical_reimbursed_amount = input.medical_paid_amount + 1;
  return input;
}

// The NTA booklet's worked example of the 2026 year-end adjustment (山川太郎):
// a line of every kind of deduction the example has and a tax step.
inline TavroYearEndAdjustmentInput booklet_employee(std::uint16_t year, std::uint64_t salary = 8'970'000) {
  TavroYearEndAdjustmentInput input;
  std::memset(&input, 0, sizeof input);
  input.year = year;
  input.salary_amount = salary;
  input.withheld_tax_amount = 156'670;
  input.social_insurance_amount = 1'386'102;
  input.life_general_new_premium = 80'000;
  input.life_general_old_premium = 35'000;
  input.life_care_medical_premium = 80'000;
  input.life_pension_new_premium = 30'000;
  input.life_pension_old_premium = 90'000;
  input.earthquake_premium = 42'000;
  input.old_long_term_damage_premium = 14'800;
  input.has_spouse = 1;
  input.spouse_total_income_amount = 500'000;
  input.dependents_19_to_22_count = 1;
  input.dependents_23_to_69_count = 1;
  input.dependents_elderly_cohabiting_parent_count = 1;
  input.disabled_general_count = 1;
  input.specific_relative_count = 1;
  input.specific_relative_income_amounts[0] = 1'000'000;
  input.housing_loan_credit_amount = 76'500;
  return input;
}

inline TavroYearEndAdjustmentInput with_unknown_family_status() {
  TavroYearEndAdjustmentInput input = booklet_employee(2026);
  input.taxpayer_family_status = 7;
  return input;
}

inline TavroSalaryWithholdingInput salary_input(std::uint16_t year, std::uint32_t column,
                                                std::uint32_t method, std::uint64_t pay,
                                                std::uint32_t dependents) {
  TavroSalaryWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  input.year = year;
  input.month = 6;
  input.day = 25;
  input.column = column;
  input.method = method;
  input.taxable_pay_amount = pay;
  input.dependents_count = dependents;
  return input;
}

inline TavroBonusWithholdingInput bonus_input(std::uint16_t year, std::uint32_t column, std::uint64_t bonus,
                                              std::uint64_t previous, std::uint32_t dependents) {
  TavroBonusWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  input.year = year;
  input.month = 7;
  input.day = 10;
  input.column = column;
  input.bonus_amount = bonus;
  input.previous_month_taxable_pay_amount = previous;
  input.dependents_count = dependents;
  return input;
}

// An invoice of `count` lines on `date`, before tax, rounded down: amounts of
// a few thousand yen, every third line at the reduced rate. The Args pass
// their last `count` lines (see the table of calls).
inline calls::InvoiceConsumptionTaxArgs invoice_args(std::uint32_t count, std::uint16_t year = 2024,
                                                     std::uint8_t month = 4, std::uint8_t day = 1) {
  calls::InvoiceConsumptionTaxArgs args;
  std::memset(&args, 0, sizeof args);
  args.input.year = year;
  args.input.month = month;
  args.input.day = day;
  args.input.rounding = TAVRO_ROUNDING_FLOOR;
  constexpr std::uint32_t kCapacity = sizeof args.lines / sizeof args.lines[0];
  args.line_count = count;
  for (std::uint32_t i = 0; i < count && i < kCapacity; ++i) {
    TavroInvoiceLine& line = args.lines[kCapacity - count + i];
    line.amount = 1'000 + 37 * std::uint64_t{i};
    line.rate_kind = i % 3 == 2 ? TAVRO_TAX_RATE_REDUCED : TAVRO_TAX_RATE_STANDARD;
  }
  return args;
}

}  // namespace tavro::reliability
