// Feeds arbitrary arguments to one C entry (named at build time by
// TAVRO_FUZZ_ENTRY, found in the table of calls) and to its twin on a law
// handle, which must answer the same, byte for byte. The arguments are built
// field by field from the entry's declared fields (codes, masks, flags,
// dates, amounts, counts, lists), an input record first taken as raw bytes;
// besides them null pointers and buffer lengths. The record and the buffer
// lie between guard bytes, and both start filled with a marker, so every
// write shows. Whatever comes in:
//   - the status is -1, 0 or 1, and -1 exactly when a pointer is null (an
//     array's only with a count above 0) or the length is not positive;
//   - on -1 nothing changed; on 1 the record is byte for byte untouched and
//     the text is one line, NUL-terminated within the length, nothing written
//     after its NUL; on 0 the buffer is untouched and the record is sound (its
//     declared fields: flags 0 or 1, codes known, counts within their arrays,
//     labels NUL-terminated; and what the law says of the entry, below);
//   - no guard byte ever changes, and the input record is only read.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "entry_table.hpp"
#include "fuzz_support.hpp"
#include "tavro.h"

#ifndef TAVRO_FUZZ_ENTRY
#error "TAVRO_FUZZ_ENTRY names no entry"
#endif

namespace {

using tavro::fuzz::require;
namespace calls = tavro::calls;

constexpr unsigned char kMarker = 0xA5;
constexpr std::size_t kGuard = 64;
constexpr std::int32_t kLargestBuffer = 600;

// `size` bytes between two guards, all filled with the marker.
class Guarded {
 public:
  explicit Guarded(std::size_t size) : size_(size), bytes_(size + 2 * kGuard, kMarker) {}
  [[nodiscard]] unsigned char* data() { return bytes_.data() + kGuard; }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool guards_intact() const {
    return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, [](auto b) { return b == kMarker; }) &&
           std::all_of(bytes_.end() - kGuard, bytes_.end(), [](auto b) { return b == kMarker; });
  }
  // Whether the bytes of the inner block from `from` on all hold the marker.
  [[nodiscard]] bool same_as(const Guarded& other) const { return bytes_ == other.bytes_; }
  [[nodiscard]] bool untouched_from(std::size_t from) const {
    return std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(kGuard + from), bytes_.end() - kGuard,
                       [](auto b) { return b == kMarker; });
  }

 private:
  std::size_t size_;
  std::vector<unsigned char> bytes_;
};

// The fuzz bytes as a source of values for the table's builders.
class Bytes {
 public:
  explicit Bytes(FuzzedDataProvider& in) : in_(in) {}
  std::uint64_t below(std::uint64_t bound) {
    return bound == 0 ? 0 : in_.ConsumeIntegralInRange<std::uint64_t>(0, bound - 1);
  }
  std::uint64_t any() { return in_.ConsumeIntegral<std::uint64_t>(); }
  bool chance(unsigned percent) { return in_.ConsumeIntegralInRange<unsigned>(0, 99) < percent; }

 private:
  FuzzedDataProvider& in_;
};

// What the caller hands over besides the entry's own arguments.
struct Frame {
  bool null_result = false;
  bool null_buffer = false;
  bool null_input = false;
  std::int32_t length = 0;
};

Frame frame(FuzzedDataProvider& in) {
  Frame f;
  const auto nulls = in.ConsumeIntegral<std::uint8_t>();
  if (nulls < 24) {  // about one call in ten passes a null pointer
    f.null_result = (nulls & 1u) != 0;
    f.null_buffer = (nulls & 2u) != 0;
    f.null_input = (nulls & 4u) != 0;
  }
  // Non-positive lengths as they come; positive ones no larger than the
  // buffer really is, since a caller that overstates it owns the overflow.
  const auto length = in.ConsumeIntegral<std::int32_t>();
  f.length = length <= 0 && in.ConsumeBool() ? length : 1 + std::abs(length % kLargestBuffer);
  return f;
}

// A law handle for the twins, opened on first use and closed at exit.
const TavroLaw* shared_law() {
  static const struct Handle {
    TavroLaw* law = nullptr;
    Handle() {
      char text[512];
      require(tavro_law_open(&law, text, sizeof text) == 0, "the law handle does not open");
    }
    ~Handle() { tavro_law_close(law); }
  } handle;
  return handle.law;
}

[[nodiscard]] bool label_sound(const char (&label)[64]) { return std::memchr(label, '\0', 64) != nullptr; }

// What every payroll record says of itself, whichever route was taken.
void require_period(const char (&label)[64]) {
  require(label_sound(label) && label[0] != '\0', "the tables' period is not named");
}

template <class Args, class Record, class Check>
void check_as(const void* args, const void* record, Check&& check) {
  Args a;
  Record r;
  std::memcpy(&a, args, sizeof a);
  std::memcpy(&r, record, sizeof r);
  check(a, r);
}

// What the law says of a successful call of an entry, beyond its declared
// fields: amounts passed back as they came in, and the bounds a result keeps.
// An entry not listed is checked by its declared fields alone.
struct LawCheck {
  std::string_view entry;
  void (*check)(const void* args, const void* record);
};

// An invoice's totals: each rate's net and tax make its gross, the tax of
// the exempt lines is none, and the invoice's figures are the rates' sums, its
// lines the count passed.
void require_invoice(const calls::InvoiceConsumptionTaxArgs& in, const TavroInvoiceResult& r) {
  std::uint64_t net = 0;
  std::uint64_t tax = 0;
  std::uint64_t gross = 0;
  std::uint64_t lines = 0;
  for (const TavroInvoiceRateTotal* t : {&r.standard, &r.reduced, &r.exempt}) {
    require(t->net_amount + t->tax_amount == t->gross_amount, "a rate's net and tax are not its gross");
    net += t->net_amount;
    tax += t->tax_amount;
    gross += t->gross_amount;
    lines += t->line_count;
  }
  require(r.exempt.tax_amount == 0, "tax on the exempt lines");
  require(r.net_amount == net && r.tax_amount == tax && r.gross_amount == gross,
          "the invoice's totals are not the rates' sums");
  require(lines == in.line_count, "the rates' lines are not the lines passed");
}

const LawCheck kLawChecks[] = {
    {"invoice_consumption_tax",
     [](const void* args, const void* record) {
       check_as<calls::InvoiceConsumptionTaxArgs, TavroInvoiceResult>(args, record, require_invoice);
     }},
    {"consumption_tax",
     [](const void* args, const void* record) {
       check_as<calls::ConsumptionTaxArgs, TavroConsumptionTaxResult>(args, record, [](auto& in, auto& r) {
         require(r.amount_without_tax == in.amount, "the amount is not the one passed in");
       });
     }},
    {"withholding_tax",
     [](const void* args, const void* record) {
       check_as<calls::WithholdingTaxArgs, TavroWithholdingTaxResult>(args, record, [](auto&, auto& r) {
         require(r.withholding_tax_amount <= r.payment_amount, "more tax withheld than paid");
       });
     }},
    {"income_deductions",
     [](const void* args, const void* record) {
       check_as<calls::IncomeDeductionsArgs, TavroIncomeDeductionResult>(args, record, [](auto&, auto& r) {
         require(r.taxable_income_amount <= r.total_income_amount, "taxable income above total income");
       });
     }},
    {"year_end_adjustment",
     [](const void* args, const void* record) {
       check_as<calls::YearEndAdjustmentArgs, TavroYearEndAdjustmentResult>(
           args, record, [](auto& in, auto& r) {
             require(r.salary_amount == in.input.salary_amount, "the salary is not the one passed in");
             require(r.adjusted_employment_income_amount <= r.employment_income_amount, "⑪ above ⑨");
             require(r.taxable_income_amount <= r.adjusted_employment_income_amount,
                     "taxable income above ⑪");
             require(r.housing_loan_credit_applied_amount <= r.computed_tax_amount, "a credit above the tax");
             require(r.over_withheld_amount == 0 || r.under_withheld_amount == 0,
                     "both over- and under-withheld");
           });
     }},
    {"salary_withholding",
     [](const void* args, const void* record) {
       check_as<calls::SalaryWithholdingArgs, TavroSalaryWithholdingResult>(
           args, record, [](auto& a, auto& r) {
             const TavroSalaryWithholdingInput& input = a.input;
             require(r.column == input.column && r.method == input.method &&
                         r.taxable_pay_amount == input.taxable_pay_amount &&
                         r.dependents_count == input.dependents_count,
                     "the record does not repeat the input");
             require_period(r.period_label);
             require(r.column == TAVRO_PAYROLL_COLUMN_KO || r.method == TAVRO_PAYROLL_METHOD_TABLE,
                     "the electronic rule answered for 乙欄");
             require(r.tax_amount <= r.taxable_pay_amount, "more tax than pay");
           });
     }},
    {"bonus_withholding",
     [](const void* args, const void* record) {
       check_as<calls::BonusWithholdingArgs, TavroBonusWithholdingResult>(args, record, [](auto& a, auto& r) {
         require_period(r.period_label);
         if (r.used_monthly_table == 1) {
           require(r.applied_rate_numer == 0 && r.applied_rate_denom == 0,
                   "a rate on the monthly table's route");
           require(r.divisor == (a.input.bonus_period_over_six_months != 0 ? 12U : 6U),
                   "the divisor is not 6 or 12");
         } else {
           require(r.applied_rate_denom != 0 && r.divisor == 0, "no rate on the rate table's route");
           require(r.tax_amount <= r.bonus_amount, "more tax than bonus");
         }
       });
     }},
};

const calls::Entry& fuzzed_entry() {
  static const calls::Entry* const entry = calls::find_entry(TAVRO_FUZZ_ENTRY);
  require(entry != nullptr, "TAVRO_FUZZ_ENTRY is no entry of the table of calls");
  return *entry;
}

// One call of the entry and of its twin on a law handle with the same
// arguments: the twin must answer exactly as the entry, the same status and
// the same bytes everywhere.
void run(const Frame& f, const calls::Entry& e, const std::vector<unsigned char>& args) {
  Guarded record(e.result_size);
  Guarded buffer(static_cast<std::size_t>(std::max(f.length, 0)));
  const bool pass_input = !f.null_input;
  auto* text = f.null_buffer ? nullptr : reinterpret_cast<char*>(buffer.data());

  const std::int32_t status =
      e.entry(nullptr, args.data(), pass_input, f.null_result ? nullptr : record.data(), text, f.length);
  {
    Guarded twin_record(e.result_size);
    Guarded twin_buffer(buffer.size());
    const std::int32_t twin_status =
        e.twin(shared_law(), args.data(), pass_input, f.null_result ? nullptr : twin_record.data(),
               f.null_buffer ? nullptr : reinterpret_cast<char*>(twin_buffer.data()), f.length);
    require(twin_status == status, "the twin's status is not its entry's");
    require(twin_record.same_as(record) && twin_buffer.same_as(buffer),
            "the twin wrote what its entry did not");
  }

  require(record.guards_intact() && buffer.guards_intact(), "a guard byte changed");
  const bool unusable = f.null_result || f.null_buffer || (e.takes_input && f.null_input) || f.length <= 0 ||
                        calls::null_array(e, args.data());
  require(status == -1 || status == 0 || status == 1, "the status is not -1, 0 or 1");
  require((status == -1) == unusable, "-1 answers exactly the unusable arguments");
  if (status == -1) {
    require(record.untouched_from(0) && buffer.untouched_from(0), "a call answering -1 wrote something");
    return;
  }
  if (status == 1) {
    require(record.untouched_from(0), "a failed call changed the record");
    const auto* bytes = buffer.data();
    const auto* nul = static_cast<const unsigned char*>(std::memchr(bytes, '\0', buffer.size()));
    require(nul != nullptr, "the error text is not NUL-terminated within the length");
    const auto length = static_cast<std::size_t>(nul - bytes);
    require(buffer.untouched_from(length + 1), "something was written after the error text's NUL");
    if (buffer.size() > 1) {
      // The text is cut by bytes, so only a whole one is checked as a message.
      const std::string_view message(reinterpret_cast<const char*>(bytes), length);
      require(!message.empty(), "the error text is empty");
      require(message.find_first_of("\n\r") == std::string_view::npos, "the error text is not one line");
    }
    return;
  }
  require(buffer.untouched_from(0), "a successful call wrote into the error buffer");
  const char* fault = calls::fault_of(e.results, record.data());
  require(fault == nullptr, fault == nullptr ? "" : fault);
  for (const LawCheck& c : kLawChecks) {
    if (c.entry == e.name) {
      c.check(args.data(), record.data());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Bytes source(in);
  const calls::Entry& e = fuzzed_entry();
  std::vector<unsigned char> args(e.args_size, 0);
  if (e.takes_input) {
    // An input record as raw bytes; raw bytes seldom make a date or a count
    // the law can read, so most get their fields built as for any entry, and
    // the calculation itself is reached.
    const auto raw = in.ConsumeBytes<unsigned char>(e.args_size);
    std::copy(raw.begin(), raw.end(), args.begin());
    if (in.ConsumeBool()) {
      calls::fill(e.inputs, args.data(), source);
    }
  } else {
    calls::fill(e.inputs, args.data(), source);
  }
  const Frame f = frame(in);
  const std::vector<unsigned char> before = args;
  run(f, e, args);
  require(args == before, "the input record was written");
  return 0;
}
