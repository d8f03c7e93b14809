#include "cases.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "entry_calls.hpp"
#include "hand_written.h"
#include "tavro.h"

namespace tavro::bench {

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

struct Entry {
  std::string_view name;
  std::int32_t (*call)();
  // Its floor's name in kFloors.
  std::string_view floor;
};

const Entry kEntries[] = {
    Entry{"consumption_tax",
          [] {
            return run<TavroConsumptionTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_consumption_tax(1080, 2024, 1, 1, 1, r, e, n);
            });
          },
          "consumption_tax"},
    Entry{"withholding_tax",
          [] {
            return run<TavroWithholdingTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_withholding_tax(1'500'000, 100'000, 2024, 4, 1, 2, 0, r, e, n);
            });
          },
          "withholding_tax"},
    Entry{"income_tax",
          [] {
            return run<TavroIncomeTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_income_tax(7'000'000, 2024, 4, 1, 1, r, e, n);
            });
          },
          "income_tax"},
    Entry{"brokerage_fee",
          [] {
            return run<TavroBrokerageFeeResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_brokerage_fee(5'000'000, 2024, 7, 1, 1, 0, r, e, n);
            });
          },
          "brokerage_fee"},
    // A bracket document, a fixed-amount document and a special rule.
    Entry{"stamp_tax_bracket",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_stamp_tax(1, 5'000'000, 1, 2024, 4, 1, 0, r, e, n);
            });
          },
          "stamp_tax"},
    Entry{"stamp_tax_fixed",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_stamp_tax(12, 0, 0, 2024, 4, 1, 0, r, e, n);
            });
          },
          "stamp_tax"},
    Entry{"stamp_tax_special",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_stamp_tax(10, 1000, 1, 2024, 4, 1, 0x6, r, e, n);
            });
          },
          "stamp_tax"},
    Entry{"income_deductions",
          [] {
            return run<TavroIncomeDeductionResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_income_deductions(&kTaxpayer, r, e, n);
            });
          },
          "income_deductions"},
    Entry{"income_tax_assessment",
          [] {
            return run<TavroIncomeTaxAssessmentResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_income_tax_assessment(&kTaxpayer, 1, r, e, n);
            });
          },
          "income_tax_assessment"},
    Entry{"year_end_adjustment",
          [] {
            return run<TavroYearEndAdjustmentResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_year_end_adjustment(&kEmployee, r, e, n);
            });
          },
          "year_end_adjustment"},
    // A payday of 2026: the index of periods and the tables of 2026.
    Entry{"salary_withholding",
          [] {
            return run<TavroSalaryWithholdingResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_salary_withholding(&kSalary, r, e, n);
            });
          },
          "payroll_withholding"},
    Entry{"bonus_withholding",
          [] {
            return run<TavroBonusWithholdingResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_calc_bonus_withholding(&kBonus, r, e, n);
            });
          },
          "payroll_withholding"},
};

// The same calls on the shared handle.
const Entry kTwins[] = {
    Entry{"law/consumption_tax",
          [] {
            return run<TavroConsumptionTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_consumption_tax(reliability::shared_law(), 1080, 2024, 1, 1, 1, r, e, n);
            });
          },
          "consumption_tax"},
    Entry{"law/withholding_tax",
          [] {
            return run<TavroWithholdingTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_withholding_tax(reliability::shared_law(), 1'500'000, 100'000, 2024, 4, 1,
                                                    2, 0, r, e, n);
            });
          },
          "withholding_tax"},
    Entry{"law/income_tax",
          [] {
            return run<TavroIncomeTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_income_tax(reliability::shared_law(), 7'000'000, 2024, 4, 1, 1, r, e, n);
            });
          },
          "income_tax"},
    Entry{"law/brokerage_fee",
          [] {
            return run<TavroBrokerageFeeResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_brokerage_fee(reliability::shared_law(), 5'000'000, 2024, 7, 1, 1, 0, r,
                                                  e, n);
            });
          },
          "brokerage_fee"},
    // A bracket document, a fixed-amount document and a special rule.
    Entry{"law/stamp_tax_bracket",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_stamp_tax(reliability::shared_law(), 1, 5'000'000, 1, 2024, 4, 1, 0, r, e,
                                              n);
            });
          },
          "stamp_tax_bracket"},
    Entry{"law/stamp_tax_fixed",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_stamp_tax(reliability::shared_law(), 12, 0, 0, 2024, 4, 1, 0, r, e, n);
            });
          },
          "stamp_tax_fixed"},
    Entry{"law/stamp_tax_special",
          [] {
            return run<TavroStampTaxResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_stamp_tax(reliability::shared_law(), 10, 1000, 1, 2024, 4, 1, 0x6, r, e,
                                              n);
            });
          },
          "stamp_tax_special"},
    Entry{"law/income_deductions",
          [] {
            return run<TavroIncomeDeductionResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_income_deductions(reliability::shared_law(), &kTaxpayer, r, e, n);
            });
          },
          "income_deductions"},
    Entry{"law/income_tax_assessment",
          [] {
            return run<TavroIncomeTaxAssessmentResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_income_tax_assessment(reliability::shared_law(), &kTaxpayer, 1, r, e, n);
            });
          },
          "income_tax_assessment"},
    Entry{"law/year_end_adjustment",
          [] {
            return run<TavroYearEndAdjustmentResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_year_end_adjustment(reliability::shared_law(), &kEmployee, r, e, n);
            });
          },
          "year_end_adjustment"},
    Entry{"law/salary_withholding",
          [] {
            return run<TavroSalaryWithholdingResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_salary_withholding(reliability::shared_law(), &kSalary, r, e, n);
            });
          },
          "salary_withholding"},
    Entry{"law/bonus_withholding",
          [] {
            return run<TavroBonusWithholdingResult>([](auto* r, char* e, std::int32_t n) {
              return tavro_law_calc_bonus_withholding(reliability::shared_law(), &kBonus, r, e, n);
            });
          },
          "bonus_withholding"},
};

// The twins' floor: the same calls written by hand.
const Entry kHandWritten[] = {
    Entry{"hand/consumption_tax",
          [] {
            auto& o = out<TavroConsumptionTaxResult>();
            return hand_written_consumption_tax(1080, 2024, 1, 1, 1, &o.record);
          },
          {}},
    Entry{"hand/income_tax",
          [] {
            auto& o = out<TavroIncomeTaxResult>();
            return hand_written_income_tax(7'000'000, 2024, 4, 1, 1, &o.record);
          },
          {}},
};

const Entry kLawOpen{"law_open",
                     [] {
                       std::array<char, 512> error{};
                       TavroLaw* law = nullptr;
                       const std::int32_t status =
                           tavro_law_open(&law, error.data(), static_cast<std::int32_t>(error.size()));
                       tavro_law_close(law);
                       return status;
                     },
                     {}};

// Each floor parses what its entries' loaders parse, by document name
// (floor.cpp): the brokerage fee is taxed with the consumption tax, the
// assessment runs the deductions and then the income tax, and the year-end
// adjustment reads its own law, the deductions' and the income tax's; the
// salary and bonus entries read the index of periods and the tables it names.
struct Floor {
  std::string_view name;
  std::vector<std::string_view> documents;
};

const Floor kFloors[] = {
    {"consumption_tax", {"consumption_tax"}},
    {"withholding_tax", {"withholding_tax"}},
    {"income_tax", {"income_tax"}},
    {"brokerage_fee", {"brokerage_fee", "consumption_tax"}},
    {"stamp_tax", {"stamp_tax"}},
    {"income_deductions", {"income_deductions"}},
    {"income_tax_assessment", {"income_deductions", "income_tax"}},
    {"year_end_adjustment", {"year_end_adjustment", "income_deductions", "income_tax"}},
    {"payroll_withholding", {"payroll_withholding", "payroll_2026"}},
};

std::string floor_name(std::string_view floor, Text text) {
  return (text == Text::Embedded ? "floor/" : "floor/written/") + std::string(floor);
}

// Built once, before anything is measured: a floor's texts are looked up
// here, so that its calls do nothing but parse and walk.
struct Cases {
  std::vector<Case> entries;
  std::vector<Case> floors;
  std::vector<Case> twins;
  std::vector<Case> hand_written;
  Case law_open{std::string(kLawOpen.name), kLawOpen.call, {}, {}};

  Cases() {
    for (const Entry& e : kEntries) {
      entries.push_back(Case{std::string(e.name), e.call, floor_name(e.floor, Text::Embedded),
                             floor_name(e.floor, Text::AsWritten)});
    }
    // A twin's floor is its entry.
    for (const Entry& e : kTwins) {
      twins.push_back(Case{std::string(e.name), e.call, std::string(e.floor), {}});
    }
    for (const Entry& e : kHandWritten) {
      hand_written.push_back(Case{std::string(e.name), e.call, {}, {}});
    }
    for (const Text text : {Text::Embedded, Text::AsWritten}) {
      for (const Floor& f : kFloors) {
        std::vector<std::string_view> texts;
        for (std::string_view document : f.documents) {
          texts.push_back(document_text(document, text));
        }
        floors.push_back(Case{floor_name(f.name, text), [texts] { return parse_and_walk(texts); }, {}, {}});
      }
    }
  }
};

const Cases& cases() {
  static const Cases built;
  return built;
}

}  // namespace

std::span<const Case> entries() { return cases().entries; }
std::span<const Case> floors() { return cases().floors; }
std::span<const Case> twins() { return cases().twins; }
std::span<const Case> hand_written() { return cases().hand_written; }
const Case& law_open() { return cases().law_open; }

const Case* find_case(std::string_view name) {
  if (name == law_open().name) {
    return &law_open();
  }
  for (std::span<const Case> among : {entries(), floors(), twins(), hand_written()}) {
    for (const Case& c : among) {
      if (name == c.name) {
        return &c;
      }
    }
  }
  return nullptr;
}

}  // namespace tavro::bench
