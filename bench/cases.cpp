#include "cases.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_table.hpp"
#include "hand_written.h"
#include "law_inputs.hpp"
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

// The largest Args and result record of any entry.
constexpr std::size_t kLargestArgs = [] {
  std::size_t largest = 0;
  for (const calls::Entry& e : calls::kEntries) {
    largest = e.args_size > largest ? e.args_size : largest;
  }
  return largest;
}();
constexpr std::size_t kLargestRecord = [] {
  std::size_t largest = 0;
  for (const calls::Entry& e : calls::kEntries) {
    largest = e.result_size > largest ? e.result_size : largest;
  }
  return largest;
}();

// The arguments of an entry, known by the type of its Args, kept as bytes in
// place: a case allocates nothing, so that the heap an entry's call finds is
// the one a caller's would.
struct Arguments {
  std::string_view entry;
  alignas(16) std::array<unsigned char, kLargestArgs> bytes{};
};

template <class Args>
Arguments arguments(const Args& args) {
  Arguments out{Args::kEntry};
  std::memcpy(out.bytes.data(), &args, sizeof args);
  return out;
}

// The representative calls of the entries: what each is measured at, and its
// floor's name in kFloors. Its twin on the shared handle is measured at the
// same arguments (law/<name>). An entry of the table with none here is
// measured at the first input built from its declared fields that it
// answers, against a floor of the law documents it declares.
struct Representative {
  std::string_view name;
  Arguments args;
  std::string_view floor;
};

const Representative kRepresentatives[] = {
    {"consumption_tax", arguments(calls::ConsumptionTaxArgs{1080, 2024, 1, 1, 1}), "consumption_tax"},
    {"withholding_tax", arguments(calls::WithholdingTaxArgs{1'500'000, 100'000, 2024, 4, 1, 2, 0}),
     "withholding_tax"},
    {"income_tax", arguments(calls::IncomeTaxArgs{7'000'000, 2024, 4, 1, 1}), "income_tax"},
    {"brokerage_fee", arguments(calls::BrokerageFeeArgs{5'000'000, 2024, 7, 1, 1, 0}), "brokerage_fee"},
    // A bracket document, a fixed-amount document and a special rule.
    {"stamp_tax_bracket", arguments(calls::StampTaxArgs{1, 5'000'000, 1, 2024, 4, 1, 0}), "stamp_tax"},
    {"stamp_tax_fixed", arguments(calls::StampTaxArgs{12, 0, 0, 2024, 4, 1, 0}), "stamp_tax"},
    {"stamp_tax_special", arguments(calls::StampTaxArgs{10, 1000, 1, 2024, 4, 1, 0x6}), "stamp_tax"},
    {"income_deductions", arguments(calls::IncomeDeductionsArgs{kTaxpayer}), "income_deductions"},
    {"income_tax_assessment", arguments(calls::IncomeTaxAssessmentArgs{kTaxpayer, 1}),
     "income_tax_assessment"},
    {"year_end_adjustment", arguments(calls::YearEndAdjustmentArgs{kEmployee}), "year_end_adjustment"},
    // A payday of 2026: the index of periods and the tables of 2026.
    {"salary_withholding", arguments(calls::SalaryWithholdingArgs{kSalary}), "payroll_withholding"},
    {"bonus_withholding", arguments(calls::BonusWithholdingArgs{kBonus}), "payroll_withholding"},
    // Invoices of one line, ten and a thousand: the cost of a line.
    {"invoice_1", arguments(reliability::invoice_args(1)), "consumption_tax"},
    {"invoice_10", arguments(reliability::invoice_args(10)), "consumption_tax"},
    {"invoice_1000", arguments(reliability::invoice_args(1000)), "consumption_tax"},
};

// The shared handle, opened at a twin's first call (an entry's measurement
// must not find the heap a handle's opening leaves) and then found by a load.
std::atomic<const TavroLaw*> opened_law{nullptr};

const TavroLaw* law_handle() {
  const TavroLaw* law = opened_law.load(std::memory_order_acquire);
  if (law == nullptr) {
    law = reliability::shared_law();
    opened_law.store(law, std::memory_order_release);
  }
  return law;
}

// A record and an error buffer per thread, as a caller would keep them.
alignas(16) thread_local unsigned char call_record[kLargestRecord];
thread_local std::array<char, 512> call_error{};

// One call of the entry at `I` in the table (of its twin on the shared
// handle when `kTwin`) with arguments of its own, kept by the cases. The
// entry is known at compile time, so its adapter is inlined: a call costs
// the library's work as a direct call would. Small enough for std::function
// to hold in place.
template <std::size_t I, bool kTwin>
struct CallAt {
  const unsigned char* args;
  std::int32_t operator()() const {
    constexpr const calls::Entry& entry = calls::kEntries[I];
    return (kTwin ? entry.twin : entry.entry)(kTwin ? law_handle() : nullptr, args, true, call_record,
                                              call_error.data(),
                                              static_cast<std::int32_t>(call_error.size()));
  }
};

using MakeCall = std::function<std::int32_t()> (*)(const unsigned char* args);

template <bool kTwin, std::size_t... I>
constexpr std::array<MakeCall, sizeof...(I)> calls_at(std::index_sequence<I...>) {
  return {
      [](const unsigned char* args) -> std::function<std::int32_t()> { return CallAt<I, kTwin>{args}; }...};
}

// The call of each entry and of each twin, by the entry's place in the table.
constexpr auto kEntryCalls = calls_at<false>(std::make_index_sequence<std::size(calls::kEntries)>());
constexpr auto kTwinCalls = calls_at<true>(std::make_index_sequence<std::size(calls::kEntries)>());

// The first input built from the entry's declared fields that it answers.
Arguments answered_input(const calls::Entry& entry) {
  calls::Seeded source(0x7A5F'2026'1218'0002);
  for (int i = 0; i < 100'000; ++i) {
    const std::vector<unsigned char> built = calls::build(entry, source);
    Arguments args{entry.name};
    std::memcpy(args.bytes.data(), built.data(), built.size());
    if (entry.entry(nullptr, args.bytes.data(), true, call_record, call_error.data(),
                    static_cast<std::int32_t>(call_error.size())) == 0) {
      return args;
    }
  }
  std::fprintf(stderr, "%.*s: no input built from its fields was answered\n",
               static_cast<int>(entry.name.size()), entry.name.data());
  std::exit(1);
}

// A case that is no entry of the table: its name and its call.
struct Entry {
  std::string_view name;
  std::int32_t (*call)();
  std::string_view floor;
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
  // Documents by their paths below src/registry/data: an entry's own floor.
  std::vector<std::string_view> paths = {};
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

  // Every entry's arguments, in place for the cases' life.
  std::vector<Arguments> arguments;

  Cases() {
    arguments.reserve(std::size(kRepresentatives) + std::size(calls::kEntries));
    std::vector<Floor> own_floors;
    for (const calls::Entry& entry : calls::kEntries) {
      bool represented = false;
      for (const Representative& r : kRepresentatives) {
        if (r.args.entry == entry.name) {
          add(entry, r.name, r.args, r.floor);
          represented = true;
        }
      }
      if (!represented) {
        add(entry, entry.name, answered_input(entry), entry.name);
        const bool has_floor = std::any_of(std::begin(kFloors), std::end(kFloors),
                                           [&](const Floor& f) { return f.name == entry.name; });
        if (!has_floor) {
          own_floors.push_back(Floor{entry.name, {}, {entry.documents.begin(), entry.documents.end()}});
        }
      }
    }
    for (const Entry& e : kHandWritten) {
      hand_written.push_back(Case{std::string(e.name), e.call, {}, {}});
    }
    for (const Text text : {Text::Embedded, Text::AsWritten}) {
      for (std::span<const Floor> among :
           {std::span<const Floor>(kFloors), std::span<const Floor>(own_floors)}) {
        for (const Floor& f : among) {
          std::vector<std::string_view> texts;
          for (std::string_view document : f.documents) {
            texts.push_back(document_text(document, text));
          }
          for (std::string_view path : f.paths) {
            texts.push_back(document_text_at(path, text));
          }
          floors.push_back(Case{floor_name(f.name, text), [texts] { return parse_and_walk(texts); }, {}, {}});
        }
      }
    }
  }

  // An entry measured at `args` against the floor `floor`, and its twin
  // (law/<name>) against the entry.
  void add(const calls::Entry& entry, std::string_view name, const Arguments& args, std::string_view floor) {
    arguments.push_back(args);
    const unsigned char* kept = arguments.back().bytes.data();
    const auto at = static_cast<std::size_t>(&entry - calls::kEntries);
    entries.push_back(Case{std::string(name), kEntryCalls[at](kept), floor_name(floor, Text::Embedded),
                           floor_name(floor, Text::AsWritten)});
    twins.push_back(Case{"law/" + std::string(name), kTwinCalls[at](kept), std::string(name), {}});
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
