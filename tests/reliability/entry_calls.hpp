#pragma once

// One call of every C entry in the table of calls, each a few times over: a
// success with as full a breakdown as the entry has, and failures of its own
// kinds. The tests that repeat calls (from many threads, or with allocations
// failing) run them against a record and a buffer they fill themselves.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_table.hpp"
#include "law_inputs.hpp"
#include "tavro.h"

namespace tavro::reliability {

inline constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// One call of an entry, or of its twin on the handle `run` is given, with
// arguments of its own.
struct EntryCall {
  std::string name;
  const calls::Entry* entry;
  bool on_handle;
  std::vector<unsigned char> args;
  std::size_t record_size = entry->result_size;

  std::int32_t run(const TavroLaw* law, void* record, char* buffer, std::int32_t length) const {
    return (on_handle ? entry->twin : entry->entry)(law, args.data(), true, record, buffer, length);
  }
};

// Arguments of one entry, known by the type of its Args: what they try.
struct Sample {
  std::string what;
  std::string_view entry;
  std::vector<unsigned char> args;
};

template <class Args>
Sample sample(std::string what, const Args& args) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&args);
  return Sample{std::move(what), Args::kEntry, std::vector<unsigned char>(bytes, bytes + sizeof args)};
}

// For an entry with no samples below: the first input built from its
// declared fields that it answers, and the first it refuses.
inline std::vector<Sample> built_samples(const calls::Entry& entry) {
  std::vector<Sample> found;
  bool answered = false;
  bool refused = false;
  calls::Seeded source(0x7A5F'2026'1218'0001);
  std::vector<unsigned char> record(entry.result_size);
  char buffer[256];
  for (int i = 0; i < 100'000 && !(answered && refused); ++i) {
    std::vector<unsigned char> args = calls::build(entry, source);
    const bool ok = entry.entry(nullptr, args.data(), true, record.data(), buffer, sizeof buffer) == 0;
    if (ok ? !answered : !refused) {
      (ok ? answered : refused) = true;
      found.push_back(
          Sample{std::string(entry.name) + (ok ? ", a built input answered" : ", a built input refused"),
                 entry.name, std::move(args)});
    }
  }
  return found;
}

// The calls of the table: for each entry, its samples below (or, for an
// entry with none yet, inputs built from its declared fields), each called
// twice: through the tavro_calc_* entry and through its twin on a handle.
inline std::vector<EntryCall> every_call(const std::vector<Sample>& samples) {
  std::vector<EntryCall> out;
  for (const calls::Entry& entry : calls::kEntries) {
    std::vector<const Sample*> own;
    for (const Sample& s : samples) {
      if (s.entry == entry.name) {
        own.push_back(&s);
      }
    }
    const std::vector<Sample> built = own.empty() ? built_samples(entry) : std::vector<Sample>{};
    for (const Sample& s : built) {
      own.push_back(&s);
    }
    for (const Sample* s : own) {
      out.push_back(EntryCall{s->what, &entry, false, s->args});
      out.push_back(EntryCall{s->what + " (law handle)", &entry, true, s->args});
    }
  }
  return out;
}

inline const std::vector<EntryCall> kEntryCalls = every_call({
    sample("consumption tax, reduced rate", calls::ConsumptionTaxArgs{1000, 2024, 1, 1, 1}),
    sample("consumption tax, no reduced rate yet", calls::ConsumptionTaxArgs{1000, 2019, 9, 30, 1}),
    sample("consumption tax, overflow", calls::ConsumptionTaxArgs{kMax, 2024, 1, 1, 0}),
    sample("withholding tax, two tiers", calls::WithholdingTaxArgs{1'500'000, 100'000, 2024, 4, 1, 2, 0}),
    sample("withholding tax, separated tax above the payment",
           calls::WithholdingTaxArgs{1000, 2000, 2024, 4, 1, 1, 0}),
    sample("withholding tax, unknown category", calls::WithholdingTaxArgs{1000, 0, 2024, 4, 1, 9, 0}),
    sample("income tax with reconstruction tax", calls::IncomeTaxArgs{7'000'000, 2024, 4, 1, 1}),
    sample("income tax, overflow", calls::IncomeTaxArgs{kMax, 2024, 4, 1, 1}),
    sample("income tax, before the law", calls::IncomeTaxArgs{1000, 1988, 12, 31, 0}),
    sample("brokerage fee, low-cost special", calls::BrokerageFeeArgs{5'000'000, 2024, 7, 1, 1, 0}),
    sample("brokerage fee, impossible date", calls::BrokerageFeeArgs{5'000'000, 2023, 2, 29, 0, 0}),
    sample("stamp tax, reduced real-estate transfer", calls::StampTaxArgs{1, 5'000'000, 1, 2024, 4, 1, 0}),
    sample("stamp tax, special rule", calls::StampTaxArgs{10, 1000, 1, 2024, 4, 1, 0x6}),
    sample("stamp tax, flag of another document", calls::StampTaxArgs{1, 5'000'000, 1, 2024, 4, 1, 0x40}),
    sample("income deductions, every part claimed", calls::IncomeDeductionsArgs{full_taxpayer(2024)}),
    sample("income deductions, reimbursed beyond paid",
           calls::IncomeDeductionsArgs{reimbursed_beyond_paid()}),
    sample("income tax assessment, every part claimed",
           calls::IncomeTaxAssessmentArgs{full_taxpayer(2024), 1}),
    sample("income tax assessment, before the deductions' law",
           calls::IncomeTaxAssessmentArgs{full_taxpayer(2017), 1}),
    sample("year-end adjustment, the booklet's example",
           calls::YearEndAdjustmentArgs{booklet_employee(2026)}),
    sample("year-end adjustment, a salary not adjusted",
           calls::YearEndAdjustmentArgs{booklet_employee(2026, 20'000'001)}),
    sample("year-end adjustment, a year without one", calls::YearEndAdjustmentArgs{booklet_employee(2024)}),
    sample("year-end adjustment, an unknown code",
           calls::YearEndAdjustmentArgs{with_unknown_family_status()}),
    sample("salary withholding, monthly table band",
           calls::SalaryWithholdingArgs{salary_input(2026, 1, 1, 775'200, 9)}),
    sample("salary withholding, electronic rule",
           calls::SalaryWithholdingArgs{salary_input(2027, 1, 2, 446'000, 8)}),
    sample("salary withholding, 乙 with declared dependents",
           calls::SalaryWithholdingArgs{salary_input(2025, 2, 1, 201'500, 2)}),
    sample("salary withholding, electronic rule for 乙",
           calls::SalaryWithholdingArgs{salary_input(2026, 2, 2, 201'500, 0)}),
    sample("bonus withholding, rate table",
           calls::BonusWithholdingArgs{bonus_input(2026, 1, 468'407, 196'616, 2)}),
    sample("bonus withholding, monthly table",
           calls::BonusWithholdingArgs{bonus_input(2025, 1, 1'668'062, 166'531, 1)}),
    sample("bonus withholding, before the tables",
           calls::BonusWithholdingArgs{bonus_input(2019, 2, 500'000, 300'000, 0)}),
    sample("invoice of ten lines", invoice_args(10)),
    sample("invoice of a thousand lines", invoice_args(1000)),
    sample("invoice, a reduced line before the reduced rate", invoice_args(10, 2019, 9, 30)),
});

}  // namespace tavro::reliability
