#pragma once

// One call of every C entry, each a few times over: a success with as full a
// breakdown as the entry has, and failures of its own kinds. The tests that
// repeat calls (from many threads, or with allocations failing) run them
// against a record and a buffer they fill themselves.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tavro.h"

namespace tavro::reliability {

inline constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct EntryCall {
  const char* name;
  std::size_t record_size;
  // A tavro_law_calc_* twin, which reads the handle `run` is given; a
  // tavro_calc_* entry ignores it.
  bool on_handle;
  std::int32_t (*run)(const TavroLaw* law, void* record, char* buffer, std::int32_t length);
};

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

// The address of an input built for one call; it lives to the end of the call.
template <class Input>
inline const Input* pass(const Input& input) {
  return &input;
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

// Every call twice: the tavro_calc_`entry` entry with `...` and then the
// record, the buffer and its length; and its twin on a handle.
#define TAVRO_ENTRY_CALLS(name, Record, entry, ...)                                                      \
  EntryCall{name, sizeof(Record), false,                                                                 \
            [](const TavroLaw*, void* record, char* buffer, std::int32_t length) {                       \
              return tavro_calc_##entry(__VA_ARGS__, static_cast<Record*>(record), buffer, length);      \
            }},                                                                                          \
      EntryCall {                                                                                        \
    name " (law handle)", sizeof(Record), true,                                                          \
        [](const TavroLaw* law, void* record, char* buffer, std::int32_t length) {                       \
          return tavro_law_calc_##entry(law, __VA_ARGS__, static_cast<Record*>(record), buffer, length); \
        }                                                                                                \
  }

inline const EntryCall kEntryCalls[] = {
    TAVRO_ENTRY_CALLS("consumption tax, reduced rate", TavroConsumptionTaxResult, consumption_tax, 1000, 2024,
                      1, 1, 1),
    TAVRO_ENTRY_CALLS("consumption tax, no reduced rate yet", TavroConsumptionTaxResult, consumption_tax,
                      1000, 2019, 9, 30, 1),
    TAVRO_ENTRY_CALLS("consumption tax, overflow", TavroConsumptionTaxResult, consumption_tax, kMax, 2024, 1,
                      1, 0),
    TAVRO_ENTRY_CALLS("withholding tax, two tiers", TavroWithholdingTaxResult, withholding_tax, 1'500'000,
                      100'000, 2024, 4, 1, 2, 0),
    TAVRO_ENTRY_CALLS("withholding tax, separated tax above the payment", TavroWithholdingTaxResult,
                      withholding_tax, 1000, 2000, 2024, 4, 1, 1, 0),
    TAVRO_ENTRY_CALLS("withholding tax, unknown category", TavroWithholdingTaxResult, withholding_tax, 1000,
                      0, 2024, 4, 1, 9, 0),
    TAVRO_ENTRY_CALLS("income tax with reconstruction tax", TavroIncomeTaxResult, income_tax, 7'000'000, 2024,
                      4, 1, 1),
    TAVRO_ENTRY_CALLS("income tax, overflow", TavroIncomeTaxResult, income_tax, kMax, 2024, 4, 1, 1),
    TAVRO_ENTRY_CALLS("income tax, before the law", TavroIncomeTaxResult, income_tax, 1000, 1988, 12, 31, 0),
    TAVRO_ENTRY_CALLS("brokerage fee, low-cost special", TavroBrokerageFeeResult, brokerage_fee, 5'000'000,
                      2024, 7, 1, 1, 0),
    TAVRO_ENTRY_CALLS("brokerage fee, impossible date", TavroBrokerageFeeResult, brokerage_fee, 5'000'000,
                      2023, 2, 29, 0, 0),
    TAVRO_ENTRY_CALLS("stamp tax, reduced real-estate transfer", TavroStampTaxResult, stamp_tax, 1, 5'000'000,
                      1, 2024, 4, 1, 0),
    TAVRO_ENTRY_CALLS("stamp tax, special rule", TavroStampTaxResult, stamp_tax, 10, 1000, 1, 2024, 4, 1,
                      0x6),
    TAVRO_ENTRY_CALLS("stamp tax, flag of another document", TavroStampTaxResult, stamp_tax, 1, 5'000'000, 1,
                      2024, 4, 1, 0x40),
    TAVRO_ENTRY_CALLS("income deductions, every part claimed", TavroIncomeDeductionResult, income_deductions,
                      pass(full_taxpayer(2024))),
    TAVRO_ENTRY_CALLS("income deductions, reimbursed beyond paid", TavroIncomeDeductionResult,
                      income_deductions, pass(reimbursed_beyond_paid())),
    TAVRO_ENTRY_CALLS("income tax assessment, every part claimed", TavroIncomeTaxAssessmentResult,
                      income_tax_assessment, pass(full_taxpayer(2024)), 1),
    TAVRO_ENTRY_CALLS("income tax assessment, before the deductions' law", TavroIncomeTaxAssessmentResult,
                      income_tax_assessment, pass(full_taxpayer(2017)), 1),
    TAVRO_ENTRY_CALLS("year-end adjustment, the booklet's example", TavroYearEndAdjustmentResult,
                      year_end_adjustment, pass(booklet_employee(2026))),
    TAVRO_ENTRY_CALLS("year-end adjustment, a salary not adjusted", TavroYearEndAdjustmentResult,
                      year_end_adjustment, pass(booklet_employee(2026, 20'000'001))),
    TAVRO_ENTRY_CALLS("year-end adjustment, a year without one", TavroYearEndAdjustmentResult,
                      year_end_adjustment, pass(booklet_employee(2024))),
    TAVRO_ENTRY_CALLS("year-end adjustment, an unknown code", TavroYearEndAdjustmentResult,
                      year_end_adjustment, pass(with_unknown_family_status())),
    TAVRO_ENTRY_CALLS("salary withholding, monthly table band", TavroSalaryWithholdingResult,
                      salary_withholding, pass(salary_input(2026, 1, 1, 775'200, 9))),
    TAVRO_ENTRY_CALLS("salary withholding, electronic rule", TavroSalaryWithholdingResult, salary_withholding,
                      pass(salary_input(2027, 1, 2, 446'000, 8))),
    TAVRO_ENTRY_CALLS("salary withholding, 乙 with declared dependents", TavroSalaryWithholdingResult,
                      salary_withholding, pass(salary_input(2025, 2, 1, 201'500, 2))),
    TAVRO_ENTRY_CALLS("salary withholding, electronic rule for 乙", TavroSalaryWithholdingResult,
                      salary_withholding, pass(salary_input(2026, 2, 2, 201'500, 0))),
    TAVRO_ENTRY_CALLS("bonus withholding, rate table", TavroBonusWithholdingResult, bonus_withholding,
                      pass(bonus_input(2026, 1, 468'407, 196'616, 2))),
    TAVRO_ENTRY_CALLS("bonus withholding, monthly table", TavroBonusWithholdingResult, bonus_withholding,
                      pass(bonus_input(2025, 1, 1'668'062, 166'531, 1))),
    TAVRO_ENTRY_CALLS("bonus withholding, before the tables", TavroBonusWithholdingResult, bonus_withholding,
                      pass(bonus_input(2019, 2, 500'000, 300'000, 0))),
};

#undef TAVRO_ENTRY_CALLS

}  // namespace tavro::reliability
