// Feeds arbitrary arguments to one C entry (chosen at build time by
// TAVRO_FUZZ_ENTRY) and to its twin on a law handle, which must answer the
// same, byte for byte: codes, masks, flags, dates, amounts, null pointers,
// buffer lengths and, for the deduction and year-end adjustment entries, the
// input record as raw bytes; for the payroll entries their input records field
// by field. The record and the buffer lie between guard bytes, and both start
// filled with a marker, so every write shows. Whatever comes in:
//   - the status is -1, 0 or 1, and -1 exactly when a pointer is null or the
//     length is not positive;
//   - on -1 nothing changed; on 1 the record is byte for byte untouched and
//     the text is one line, NUL-terminated within the length, nothing written
//     after its NUL; on 0 the buffer is untouched and the record is sound;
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

#include "fuzz_support.hpp"
#include "tavro.h"

namespace {

using tavro::fuzz::require;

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

// Amounts of every magnitude: raw, small, cut to a random width, near the top.
std::uint64_t amount(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.ConsumeIntegral<std::uint64_t>();
    case 1:
      return in.ConsumeIntegralInRange<std::uint64_t>(0, 100'000'000);
    case 2:
      return in.ConsumeIntegral<std::uint64_t>() >> in.ConsumeIntegralInRange<int>(0, 63);
    default:
      return std::numeric_limits<std::uint64_t>::max() - in.ConsumeIntegralInRange<std::uint64_t>(0, 1000);
  }
}

// Mostly a date around the years the law covers, with impossible months and
// days among them; sometimes any triple at all.
void date(FuzzedDataProvider& in, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day) {
  if (in.ConsumeBool()) {
    year = in.ConsumeIntegralInRange<std::uint16_t>(1960, 2060);
    month = in.ConsumeIntegralInRange<std::uint8_t>(0, 13);
    day = in.ConsumeIntegralInRange<std::uint8_t>(0, 32);
  } else {
    year = in.ConsumeIntegral<std::uint16_t>();
    month = in.ConsumeIntegral<std::uint8_t>();
    day = in.ConsumeIntegral<std::uint8_t>();
  }
}

[[maybe_unused]] std::int32_t flag(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return 0;
    case 1:
      return 1;
    default:
      return in.ConsumeIntegral<std::int32_t>();
  }
}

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

[[maybe_unused]] [[nodiscard]] bool label_sound(const char (&label)[64]) {
  return std::memchr(label, '\0', 64) != nullptr;
}

// A law handle for the twins, opened on first use and closed at exit.
[[maybe_unused]] const TavroLaw* shared_law() {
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

// One call: `call(false, record, buffer, length)` runs the entry with its
// arguments already bound, `call(true, ...)` its twin on a law handle;
// `sound(record)` checks a record written on success. The twin must answer
// exactly as the entry: the same status and the same bytes everywhere.
template <class Record, class Call, class Sound>
void run(const Frame& f, bool takes_input, Call&& call, Sound&& sound) {
  Guarded record(sizeof(Record));
  Guarded buffer(static_cast<std::size_t>(std::max(f.length, 0)));
  auto* result = f.null_result ? nullptr : reinterpret_cast<Record*>(record.data());
  auto* text = f.null_buffer ? nullptr : reinterpret_cast<char*>(buffer.data());

  const std::int32_t status = call(false, result, text, f.length);
  {
    Guarded twin_record(sizeof(Record));
    Guarded twin_buffer(buffer.size());
    const std::int32_t twin_status =
        call(true, f.null_result ? nullptr : reinterpret_cast<Record*>(twin_record.data()),
             f.null_buffer ? nullptr : reinterpret_cast<char*>(twin_buffer.data()), f.length);
    require(twin_status == status, "the twin's status is not its entry's");
    require(twin_record.same_as(record) && twin_buffer.same_as(buffer),
            "the twin wrote what its entry did not");
  }

  require(record.guards_intact() && buffer.guards_intact(), "a guard byte changed");
  const bool unusable = f.null_result || f.null_buffer || (takes_input && f.null_input) || f.length <= 0;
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
  Record copy;
  std::memcpy(&copy, record.data(), sizeof copy);
  sound(copy);
}

[[maybe_unused]] void require_boolean(std::uint32_t value) {
  require(value == 0 || value == 1, "a boolean field is not 0 or 1");
}

template <class Step, std::size_t N>
void require_steps(const Step (&steps)[N], std::uint32_t count) {
  require(count <= N, "a count exceeds its array");
  for (std::uint32_t i = 0; i < count; ++i) {
    require(label_sound(steps[i].label), "a label is not NUL-terminated");
  }
}

[[maybe_unused]] TavroIncomeDeductionInput deduction_input(FuzzedDataProvider& in) {
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  const auto raw = in.ConsumeBytes<unsigned char>(sizeof input);
  if (!raw.empty()) {
    std::memcpy(&input, raw.data(), raw.size());
  }
  // Raw bytes seldom make a date or a count the law can read; most inputs get
  // a plausible date and small counts, so the calculation itself is reached.
  if (in.ConsumeBool()) {
    date(in, input.year, input.month, input.day);
    for (auto* count : {&input.dependent_general_count, &input.dependent_specific_count,
                        &input.dependent_elderly_cohabiting_count, &input.dependent_elderly_other_count}) {
      if (in.ConsumeBool()) {
        *count %= 70000;
      }
    }
    for (auto* value :
         {&input.total_income_amount, &input.spouse_total_income_amount, &input.social_insurance_paid_amount,
          &input.medical_paid_amount, &input.medical_reimbursed_amount, &input.life_new_general_paid_amount,
          &input.life_new_pension_paid_amount, &input.life_new_care_medical_paid_amount,
          &input.life_old_general_paid_amount, &input.life_old_pension_paid_amount, &input.donation_amount}) {
      *value = amount(in);
    }
  }
  return input;
}

// Like deduction_input(): raw bytes, then mostly a year with an adjustment,
// codes and counts in or near their range, and amounts of every size.
[[maybe_unused]] TavroYearEndAdjustmentInput year_end_input(FuzzedDataProvider& in) {
  TavroYearEndAdjustmentInput input;
  std::memset(&input, 0, sizeof input);
  const auto raw = in.ConsumeBytes<unsigned char>(sizeof input);
  if (!raw.empty()) {
    std::memcpy(&input, raw.data(), raw.size());
  }
  if (in.ConsumeBool()) {
    input.year = in.ConsumeIntegralInRange<std::uint16_t>(2023, 2028);
    for (auto* code : {&input.spouse_disability, &input.taxpayer_disability, &input.taxpayer_family_status}) {
      *code %= 5;
    }
    for (auto* count : {&input.dependents_16_to_18_count, &input.dependents_19_to_22_count,
                        &input.dependents_23_to_69_count, &input.dependents_elderly_cohabiting_parent_count,
                        &input.dependents_elderly_other_count, &input.dependents_under_16_count,
                        &input.other_dependents_under_23_count, &input.disabled_general_count,
                        &input.disabled_special_count, &input.disabled_special_cohabiting_count}) {
      *count %= in.ConsumeBool() ? 4 : 70000;
    }
    input.specific_relative_count %= 10;
    for (auto* value :
         {&input.salary_amount, &input.withheld_tax_amount, &input.other_income_amount,
          &input.social_insurance_amount, &input.small_enterprise_mutual_aid_amount,
          &input.life_general_new_premium, &input.life_general_old_premium, &input.life_care_medical_premium,
          &input.life_pension_new_premium, &input.life_pension_old_premium, &input.earthquake_premium,
          &input.old_long_term_damage_premium, &input.spouse_total_income_amount,
          &input.housing_loan_credit_amount}) {
      *value = amount(in);
    }
    for (auto& income : input.specific_relative_income_amounts) {
      income = in.ConsumeIntegralInRange<std::uint64_t>(500'000, 1'300'000);
    }
  }
  return input;
}

template <std::size_t N>
void require_lines(const TavroIncomeDeductionLine (&lines)[N], std::uint32_t count) {
  require(count <= N, "a count exceeds its array");
  for (std::uint32_t i = 0; i < count; ++i) {
    require(lines[i].kind >= TAVRO_DEDUCTION_BASIC && lines[i].kind <= TAVRO_DEDUCTION_DONATION,
            "a deduction line has no kind");
    require(label_sound(lines[i].label), "a label is not NUL-terminated");
  }
}

// Mostly the codes the entries know and dependent counts around their limit;
// sometimes any value at all.
[[maybe_unused]] std::uint32_t code(FuzzedDataProvider& in, std::uint32_t known) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, known + 1)
                          : in.ConsumeIntegral<std::uint32_t>();
}

[[maybe_unused]] std::uint32_t dependents(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return in.ConsumeIntegralInRange<std::uint32_t>(0, 12);
    case 1:
      return in.ConsumeIntegralInRange<std::uint32_t>(65530, 65540);
    default:
      return in.ConsumeIntegral<std::uint32_t>();
  }
}

// What every payroll record says of itself, whichever route was taken.
[[maybe_unused]] void require_period(const char (&label)[64]) {
  require(label_sound(label) && label[0] != '\0', "the tables' period is not named");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  [[maybe_unused]] std::uint16_t year = 0;
  [[maybe_unused]] std::uint8_t month = 0;
  [[maybe_unused]] std::uint8_t day = 0;
#if TAVRO_FUZZ_ENTRY == 0
  const auto value = amount(in);
  date(in, year, month, day);
  const auto reduced = flag(in);
  const Frame f = frame(in);
  run<TavroConsumptionTaxResult>(
      f, false,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law
                   ? tavro_law_calc_consumption_tax(shared_law(), value, year, month, day, reduced, r, b, l)
                   : tavro_calc_consumption_tax(value, year, month, day, reduced, r, b, l);
      },
      [&](const TavroConsumptionTaxResult& r) {
        require_boolean(r.is_reduced_rate);
        require(r.amount_without_tax == value, "the amount is not the one passed in");
      });
#elif TAVRO_FUZZ_ENTRY == 1
  const auto payment = amount(in);
  const auto separated = amount(in);
  date(in, year, month, day);
  const auto category =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 4) : in.ConsumeIntegral<std::uint32_t>();
  const auto prize = flag(in);
  const Frame f = frame(in);
  run<TavroWithholdingTaxResult>(
      f, false,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_withholding_tax(shared_law(), payment, separated, year, month, day,
                                                       category, prize, r, b, l)
                      : tavro_calc_withholding_tax(payment, separated, year, month, day, category, prize, r,
                                                   b, l);
      },
      [&](const TavroWithholdingTaxResult& r) {
        require_boolean(r.submission_prize_exemption_applied);
        require_steps(r.steps, r.step_count);
        require(r.withholding_tax_amount <= r.payment_amount, "more tax withheld than paid");
      });
#elif TAVRO_FUZZ_ENTRY == 2
  const auto income = amount(in);
  date(in, year, month, day);
  const auto reconstruction = flag(in);
  const Frame f = frame(in);
  run<TavroIncomeTaxResult>(
      f, false,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_income_tax(shared_law(), income, year, month, day, reconstruction, r,
                                                  b, l)
                      : tavro_calc_income_tax(income, year, month, day, reconstruction, r, b, l);
      },
      [&](const TavroIncomeTaxResult& r) {
        require_boolean(r.reconstruction_tax_applied);
        require_steps(r.steps, r.step_count);
      });
#elif TAVRO_FUZZ_ENTRY == 3
  const auto price = amount(in);
  date(in, year, month, day);
  const auto low_cost = flag(in);
  const auto seller = flag(in);
  const Frame f = frame(in);
  run<TavroBrokerageFeeResult>(
      f, false,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_brokerage_fee(shared_law(), price, year, month, day, low_cost, seller,
                                                     r, b, l)
                      : tavro_calc_brokerage_fee(price, year, month, day, low_cost, seller, r, b, l);
      },
      [&](const TavroBrokerageFeeResult& r) {
        require_boolean(r.low_cost_special_applied);
        require_steps(r.steps, r.step_count);
      });
#elif TAVRO_FUZZ_ENTRY == 4
  const auto code = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 28)
                                     : in.ConsumeIntegral<std::uint32_t>();
  const auto stated = amount(in);
  const auto has_stated = flag(in);
  date(in, year, month, day);
  const auto flags = in.ConsumeBool() ? std::uint64_t{1} << in.ConsumeIntegralInRange<int>(0, 63)
                                      : in.ConsumeIntegral<std::uint64_t>();
  const Frame f = frame(in);
  run<TavroStampTaxResult>(
      f, false,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_stamp_tax(shared_law(), code, stated, has_stated, year, month, day,
                                                 flags, r, b, l)
                      : tavro_calc_stamp_tax(code, stated, has_stated, year, month, day, flags, r, b, l);
      },
      [&](const TavroStampTaxResult& r) {
        require(label_sound(r.rule_label) && label_sound(r.applied_special_rule_code),
                "a label is not NUL-terminated");
      });
#elif TAVRO_FUZZ_ENTRY == 5 || TAVRO_FUZZ_ENTRY == 6
  const TavroIncomeDeductionInput input = deduction_input(in);
  [[maybe_unused]] const auto reconstruction = flag(in);
  const Frame f = frame(in);
  const TavroIncomeDeductionInput before = input;
  const auto* passed = f.null_input ? nullptr : &input;
#if TAVRO_FUZZ_ENTRY == 5
  run<TavroIncomeDeductionResult>(
      f, true,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_income_deductions(shared_law(), passed, r, b, l)
                      : tavro_calc_income_deductions(passed, r, b, l);
      },
      [&](const TavroIncomeDeductionResult& r) {
        require_lines(r.lines, r.line_count);
        require(r.taxable_income_amount <= r.total_income_amount, "taxable income above total income");
      });
#else
  run<TavroIncomeTaxAssessmentResult>(
      f, true,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_income_tax_assessment(shared_law(), passed, reconstruction, r, b, l)
                      : tavro_calc_income_tax_assessment(passed, reconstruction, r, b, l);
      },
      [&](const TavroIncomeTaxAssessmentResult& r) {
        require_boolean(r.reconstruction_tax_applied);
        require_lines(r.deduction_lines, r.deduction_line_count);
        require_steps(r.tax_steps, r.tax_step_count);
      });
#endif
  require(std::memcmp(&before, &input, sizeof input) == 0, "the input record was written");
#elif TAVRO_FUZZ_ENTRY == 7
  const TavroYearEndAdjustmentInput input = year_end_input(in);
  const Frame f = frame(in);
  const TavroYearEndAdjustmentInput before = input;
  const auto* passed = f.null_input ? nullptr : &input;
  run<TavroYearEndAdjustmentResult>(
      f, true,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_year_end_adjustment(shared_law(), passed, r, b, l)
                      : tavro_calc_year_end_adjustment(passed, r, b, l);
      },
      [&](const TavroYearEndAdjustmentResult& r) {
        require(r.line_count <= std::size(r.lines), "a count exceeds its array");
        for (std::uint32_t i = 0; i < r.line_count; ++i) {
          require(r.lines[i].kind >= TAVRO_YEAR_END_DEDUCTION_SOCIAL_INSURANCE &&
                      r.lines[i].kind <= TAVRO_YEAR_END_DEDUCTION_BASIC,
                  "a year-end adjustment line has no kind");
          require(label_sound(r.lines[i].label), "a label is not NUL-terminated");
        }
        require_steps(r.tax_steps, r.tax_step_count);
        require(r.salary_amount == input.salary_amount, "the salary is not the one passed in");
        require(r.adjusted_employment_income_amount <= r.employment_income_amount, "⑪ above ⑨");
        require(r.taxable_income_amount <= r.adjusted_employment_income_amount, "taxable income above ⑪");
        require(r.housing_loan_credit_applied_amount <= r.computed_tax_amount, "a credit above the tax");
        require(r.over_withheld_amount == 0 || r.under_withheld_amount == 0, "both over- and under-withheld");
      });
  require(std::memcmp(&before, &input, sizeof input) == 0, "the input record was written");
#elif TAVRO_FUZZ_ENTRY == 8
  TavroSalaryWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  date(in, input.year, input.month, input.day);
  input.column = code(in, 2);
  input.method = code(in, 2);
  input.taxable_pay_amount = amount(in);
  input.dependents_count = dependents(in);
  const Frame f = frame(in);
  const TavroSalaryWithholdingInput before = input;
  const auto* passed = f.null_input ? nullptr : &input;
  run<TavroSalaryWithholdingResult>(
      f, true,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_salary_withholding(shared_law(), passed, r, b, l)
                      : tavro_calc_salary_withholding(passed, r, b, l);
      },
      [&](const TavroSalaryWithholdingResult& r) {
        require(r.column == input.column && r.method == input.method &&
                    r.taxable_pay_amount == input.taxable_pay_amount &&
                    r.dependents_count == input.dependents_count,
                "the record does not repeat the input");
        require(label_sound(r.row_label) && label_sound(r.rate_label), "a label is not NUL-terminated");
        require_period(r.period_label);
        require(r.column == TAVRO_PAYROLL_COLUMN_KO || r.method == TAVRO_PAYROLL_METHOD_TABLE,
                "the electronic rule answered for 乙欄");
        require(r.tax_amount <= r.taxable_pay_amount, "more tax than pay");
      });
  require(std::memcmp(&before, &input, sizeof input) == 0, "the input record was written");
#elif TAVRO_FUZZ_ENTRY == 9
  TavroBonusWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  date(in, input.year, input.month, input.day);
  input.column = code(in, 2);
  input.bonus_amount = amount(in);
  input.previous_month_taxable_pay_amount = in.ConsumeBool() ? 0 : amount(in);
  input.dependents_count = dependents(in);
  input.bonus_period_over_six_months = flag(in);
  const Frame f = frame(in);
  const TavroBonusWithholdingInput before = input;
  const auto* passed = f.null_input ? nullptr : &input;
  run<TavroBonusWithholdingResult>(
      f, true,
      [&](bool on_law, auto* r, char* b, std::int32_t l) {
        return on_law ? tavro_law_calc_bonus_withholding(shared_law(), passed, r, b, l)
                      : tavro_calc_bonus_withholding(passed, r, b, l);
      },
      [&](const TavroBonusWithholdingResult& r) {
        require_boolean(r.used_monthly_table);
        require(label_sound(r.rate_label) && label_sound(r.monthly_row_label),
                "a label is not NUL-terminated");
        require_period(r.period_label);
        if (r.used_monthly_table == 1) {
          require(r.applied_rate_numer == 0 && r.applied_rate_denom == 0,
                  "a rate on the monthly table's route");
          require(r.divisor == (input.bonus_period_over_six_months != 0 ? 12U : 6U),
                  "the divisor is not 6 or 12");
        } else {
          require(r.applied_rate_denom != 0 && r.divisor == 0, "no rate on the rate table's route");
          require(r.tax_amount <= r.bonus_amount, "more tax than bonus");
        }
      });
  require(std::memcmp(&before, &input, sizeof input) == 0, "the input record was written");
#else
#error "TAVRO_FUZZ_ENTRY names no entry"
#endif
  return 0;
}
