#include "cases.hpp"

#include <array>
#include <cstring>

#include "entry_calls.hpp"
#include "tavro.h"

namespace tavro::bench {

std::int32_t floor_of(std::initializer_list<std::string_view> documents);

namespace {

// A record and an error buffer per entry, as a caller would keep them.
template <class Record>
struct Out {
  Record record{};
  std::array<char, 512> error{};
};

template <class Record>
Out<Record>& out() {
  thread_local Out<Record> storage;
  return storage;
}

// The taxpayer the reliability tests call with, claiming every deduction.
const TavroIncomeDeductionInput kTaxpayer = reliability::full_taxpayer(2024);

// The employee of the NTA booklet's 2026 example, as the reliability tests
// call the year-end adjustment.
const TavroYearEndAdjustmentInput kEmployee = reliability::booklet_employee(2026);

// A salary of 2026 in a row of the monthly table, and a bonus of 2026 on the
// rate table's route.
const TavroSalaryWithholdingInput kSalary = reliability::salary_input(2026, 1, 1, 300'000, 2);
const TavroBonusWithholdingInput kBonus = reliability::bonus_input(2026, 1, 600'000, 300'000, 2);

template <class Record, class Call>
std::int32_t run(Call call) {
  auto& o = out<Record>();
  return call(&o.record, o.error.data(), static_cast<std::int32_t>(o.error.size()));
}

const std::array kEntries{
    Case{"consumption_tax",
         [] {
           return run<TavroConsumptionTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_consumption_tax(1080, 2024, 1, 1, 1, r, e, n);
           });
         },
         "consumption_tax"},
    Case{"withholding_tax",
         [] {
           return run<TavroWithholdingTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_withholding_tax(1'500'000, 100'000, 2024, 4, 1, 2, 0, r, e, n);
           });
         },
         "withholding_tax"},
    Case{"income_tax",
         [] {
           return run<TavroIncomeTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_income_tax(7'000'000, 2024, 4, 1, 1, r, e, n);
           });
         },
         "income_tax"},
    Case{"brokerage_fee",
         [] {
           return run<TavroBrokerageFeeResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_brokerage_fee(5'000'000, 2024, 7, 1, 1, 0, r, e, n);
           });
         },
         "brokerage_fee"},
    // A bracket document, a fixed-amount document and a special rule.
    Case{"stamp_tax_bracket",
         [] {
           return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_stamp_tax(1, 5'000'000, 1, 2024, 4, 1, 0, r, e, n);
           });
         },
         "stamp_tax"},
    Case{"stamp_tax_fixed",
         [] {
           return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_stamp_tax(12, 0, 0, 2024, 4, 1, 0, r, e, n);
           });
         },
         "stamp_tax"},
    Case{"stamp_tax_special",
         [] {
           return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_stamp_tax(10, 1000, 1, 2024, 4, 1, 0x6, r, e, n);
           });
         },
         "stamp_tax"},
    Case{"income_deductions",
         [] {
           return run<TavroIncomeDeductionResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_income_deductions(&kTaxpayer, r, e, n);
           });
         },
         "income_deductions"},
    Case{"income_tax_assessment",
         [] {
           return run<TavroIncomeTaxAssessmentResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_income_tax_assessment(&kTaxpayer, 1, r, e, n);
           });
         },
         "income_tax_assessment"},
    Case{"year_end_adjustment",
         [] {
           return run<TavroYearEndAdjustmentResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_year_end_adjustment(&kEmployee, r, e, n);
           });
         },
         "year_end_adjustment"},
    Case{"salary_withholding",
         [] {
           return run<TavroSalaryWithholdingResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_salary_withholding(&kSalary, r, e, n);
           });
         },
         "payroll_withholding"},
    Case{"bonus_withholding",
         [] {
           return run<TavroBonusWithholdingResult>([](auto* r, char* e, std::int32_t n) {
             return tavro_calc_bonus_withholding(&kBonus, r, e, n);
           });
         },
         "payroll_withholding"},
};

// Each floor parses what its entry's loaders parse: the brokerage fee is taxed
// with the consumption tax, the assessment runs the deductions and then the
// income tax, and the year-end adjustment reads its own law, the deductions'
// and the income tax's.
const std::array kFloors{
    Case{"consumption_tax", [] { return floor_of({"consumption_tax"}); }, {}},
    Case{"withholding_tax", [] { return floor_of({"withholding_tax"}); }, {}},
    Case{"income_tax", [] { return floor_of({"income_tax"}); }, {}},
    Case{"brokerage_fee",
         [] {
           return floor_of({"brokerage_fee", "consumption_tax"});
         },
         {}},
    Case{"stamp_tax", [] { return floor_of({"stamp_tax"}); }, {}},
    Case{"income_deductions", [] { return floor_of({"income_deductions"}); }, {}},
    Case{"income_tax_assessment",
         [] {
           return floor_of({"income_deductions", "income_tax"});
         },
         {}},
    Case{"year_end_adjustment",
         [] {
           return floor_of({"year_end_adjustment", "income_deductions", "income_tax"});
         },
         {}},
    // The index of the periods and the tables of the payment date's (2026).
    Case{"payroll_withholding",
         [] {
           return floor_of({"payroll_withholding", "payroll_2026"});
         },
         {}},
};

}  // namespace

std::span<const Case> entries() { return kEntries; }
std::span<const Case> floors() { return kFloors; }

const Case* find_case(std::string_view name) {
  for (const Case& c : kEntries) {
    if (name == c.name) {
      return &c;
    }
  }
  constexpr std::string_view kPrefix = "floor/";
  if (name.starts_with(kPrefix)) {
    for (const Case& c : kFloors) {
      if (name.substr(kPrefix.size()) == c.name) {
        return &c;
      }
    }
  }
  return nullptr;
}

}  // namespace tavro::bench
