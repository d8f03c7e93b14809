#pragma once

// One call of every C entry, each a few times over: a success with as full a
// breakdown as the entry has, and failures of its own kinds. The tests that
// repeat calls (from many threads, or with allocations failing) run them
// against a record and a buffer they fill themselves.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tavro.h"

namespace tavro::reliability {

inline constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct EntryCall {
  const char* name;
  std::size_t record_size;
  std::int32_t (*run)(void* record, char* buffer, std::int32_t length);
};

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

#define TAVRO_ENTRY_CALL(name, Record, call)                                    \
  EntryCall {                                                                   \
    name, sizeof(Record), [](void* record, char* buffer, std::int32_t length) { \
      auto* result = static_cast<Record*>(record);                              \
      return call;                                                              \
    }                                                                           \
  }

inline const EntryCall kEntryCalls[] = {
    TAVRO_ENTRY_CALL("consumption tax, reduced rate", TavroConsumptionTaxResult,
                     tavro_calc_consumption_tax(1000, 2024, 1, 1, 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("consumption tax, no reduced rate yet", TavroConsumptionTaxResult,
                     tavro_calc_consumption_tax(1000, 2019, 9, 30, 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("consumption tax, overflow", TavroConsumptionTaxResult,
                     tavro_calc_consumption_tax(kMax, 2024, 1, 1, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "withholding tax, two tiers", TavroWithholdingTaxResult,
        tavro_calc_withholding_tax(1'500'000, 100'000, 2024, 4, 1, 2, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("withholding tax, separated tax above the payment", TavroWithholdingTaxResult,
                     tavro_calc_withholding_tax(1000, 2000, 2024, 4, 1, 1, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("withholding tax, unknown category", TavroWithholdingTaxResult,
                     tavro_calc_withholding_tax(1000, 0, 2024, 4, 1, 9, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("income tax with reconstruction tax", TavroIncomeTaxResult,
                     tavro_calc_income_tax(7'000'000, 2024, 4, 1, 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("income tax, overflow", TavroIncomeTaxResult,
                     tavro_calc_income_tax(kMax, 2024, 4, 1, 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("income tax, before the law", TavroIncomeTaxResult,
                     tavro_calc_income_tax(1000, 1988, 12, 31, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("brokerage fee, low-cost special", TavroBrokerageFeeResult,
                     tavro_calc_brokerage_fee(5'000'000, 2024, 7, 1, 1, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("brokerage fee, impossible date", TavroBrokerageFeeResult,
                     tavro_calc_brokerage_fee(5'000'000, 2023, 2, 29, 0, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("stamp tax, reduced real-estate transfer", TavroStampTaxResult,
                     tavro_calc_stamp_tax(1, 5'000'000, 1, 2024, 4, 1, 0, result, buffer, length)),
    TAVRO_ENTRY_CALL("stamp tax, special rule", TavroStampTaxResult,
                     tavro_calc_stamp_tax(10, 1000, 1, 2024, 4, 1, 0x6, result, buffer, length)),
    TAVRO_ENTRY_CALL("stamp tax, flag of another document", TavroStampTaxResult,
                     tavro_calc_stamp_tax(1, 5'000'000, 1, 2024, 4, 1, 0x40, result, buffer, length)),
    TAVRO_ENTRY_CALL("income deductions, every part claimed", TavroIncomeDeductionResult,
                     tavro_calc_income_deductions(pass(full_taxpayer(2024)), result, buffer, length)),
    TAVRO_ENTRY_CALL("income deductions, reimbursed beyond paid", TavroIncomeDeductionResult,
                     tavro_calc_income_deductions(pass(reimbursed_beyond_paid()), result, buffer, length)),
    TAVRO_ENTRY_CALL("income tax assessment, every part claimed", TavroIncomeTaxAssessmentResult,
                     tavro_calc_income_tax_assessment(pass(full_taxpayer(2024)), 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("income tax assessment, before the deductions' law", TavroIncomeTaxAssessmentResult,
                     tavro_calc_income_tax_assessment(pass(full_taxpayer(2017)), 1, result, buffer, length)),
    TAVRO_ENTRY_CALL("year-end adjustment, the booklet's example", TavroYearEndAdjustmentResult,
                     tavro_calc_year_end_adjustment(pass(booklet_employee(2026)), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "year-end adjustment, a salary not adjusted", TavroYearEndAdjustmentResult,
        tavro_calc_year_end_adjustment(pass(booklet_employee(2026, 20'000'001)), result, buffer, length)),
    TAVRO_ENTRY_CALL("year-end adjustment, a year without one", TavroYearEndAdjustmentResult,
                     tavro_calc_year_end_adjustment(pass(booklet_employee(2024)), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "year-end adjustment, an unknown code", TavroYearEndAdjustmentResult,
        tavro_calc_year_end_adjustment(pass(with_unknown_family_status()), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "salary withholding, monthly table band", TavroSalaryWithholdingResult,
        tavro_calc_salary_withholding(pass(salary_input(2026, 1, 1, 775'200, 9)), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "salary withholding, electronic rule", TavroSalaryWithholdingResult,
        tavro_calc_salary_withholding(pass(salary_input(2027, 1, 2, 446'000, 8)), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "salary withholding, 乙 with declared dependents", TavroSalaryWithholdingResult,
        tavro_calc_salary_withholding(pass(salary_input(2025, 2, 1, 201'500, 2)), result, buffer, length)),
    TAVRO_ENTRY_CALL(
        "salary withholding, electronic rule for 乙", TavroSalaryWithholdingResult,
        tavro_calc_salary_withholding(pass(salary_input(2026, 2, 2, 201'500, 0)), result, buffer, length)),
    TAVRO_ENTRY_CALL("bonus withholding, rate table", TavroBonusWithholdingResult,
                     tavro_calc_bonus_withholding(pass(bonus_input(2026, 1, 468'407, 196'616, 2)), result,
                                                  buffer, length)),
    TAVRO_ENTRY_CALL("bonus withholding, monthly table", TavroBonusWithholdingResult,
                     tavro_calc_bonus_withholding(pass(bonus_input(2025, 1, 1'668'062, 166'531, 1)), result,
                                                  buffer, length)),
    TAVRO_ENTRY_CALL("bonus withholding, before the tables", TavroBonusWithholdingResult,
                     tavro_calc_bonus_withholding(pass(bonus_input(2019, 2, 500'000, 300'000, 0)), result,
                                                  buffer, length)),
};

#undef TAVRO_ENTRY_CALL

}  // namespace tavro::reliability
