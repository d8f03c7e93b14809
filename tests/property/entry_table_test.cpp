// The table of calls as the fuzzer and the tests use it: a record a call
// wrote is found sound, and each way of spoiling it (a yes/no field beyond 1,
// an unknown code in a line, a count beyond its array, a label without its
// NUL) is found; the inputs built from the declared fields reach every
// entry's calculation and its refusals alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_table.hpp"
#include "tavro.h"

namespace {

namespace calls = tavro::calls;

// A record of the assessment with every kind of field the checks look at:
// a yes/no field, lines with a code and a label, counts of two arrays.
std::vector<unsigned char> assessment_record() {
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  input.total_income_amount = 9'000'000;
  input.year = 2024;
  input.month = 4;
  input.day = 1;
  const calls::IncomeTaxAssessmentArgs args{input, 1};
  const calls::Entry* entry = calls::find_entry("income_tax_assessment");
  std::vector<unsigned char> record(entry->result_size);
  char buffer[256];
  EXPECT_EQ(entry->entry(nullptr, &args, true, record.data(), buffer, sizeof buffer), 0) << buffer;
  return record;
}

TEST(EntryTableTest, ASpoiledRecordIsFound) {
  const calls::Entry& entry = *calls::find_entry("income_tax_assessment");
  const std::vector<unsigned char> sound = assessment_record();
  ASSERT_EQ(calls::fault_of(entry.results, sound.data()), nullptr);

  const struct {
    const char* what;
    void (*spoil)(TavroIncomeTaxAssessmentResult&);
  } kSpoils[] = {
      {"a yes/no field is not 0 or 1", [](auto& r) { r.reconstruction_tax_applied = 2; }},
      {"a code is none of its codes", [](auto& r) { r.deduction_lines[3].kind = 0; }},
      {"a count exceeds its array", [](auto& r) { r.tax_step_count = 9; }},
      {"a label is not NUL-terminated", [](auto& r) { std::memset(r.tax_steps[0].label, 'x', 64); }},
  };
  for (const auto& spoil : kSpoils) {
    TavroIncomeTaxAssessmentResult record;
    std::memcpy(&record, sound.data(), sizeof record);
    spoil.spoil(record);
    const char* fault = calls::fault_of(entry.results, &record);
    ASSERT_NE(fault, nullptr) << spoil.what;
    EXPECT_EQ(std::string(fault), spoil.what);
  }
}

// An element beyond the count is not read: its garbage is no fault.
TEST(EntryTableTest, ElementsBeyondTheCountAreNotChecked) {
  const calls::Entry& entry = *calls::find_entry("income_tax_assessment");
  std::vector<unsigned char> record = assessment_record();
  TavroIncomeTaxAssessmentResult r;
  std::memcpy(&r, record.data(), sizeof r);
  ASSERT_LT(r.tax_step_count, 8U);
  std::memset(r.tax_steps[r.tax_step_count].label, 'x', 64);
  EXPECT_EQ(calls::fault_of(entry.results, &r), nullptr);
}

// What a new entry gets without a line of its own anywhere: inputs built from
// its declared fields. They must reach the calculation and the refusals of
// every entry there is today, or a new one would be tested on refusals alone.
TEST(EntryTableTest, InputsOfTheDeclaredFieldsReachCalculationsAndRefusals) {
  for (const calls::Entry& entry : calls::kEntries) {
    SCOPED_TRACE(entry.name);
    calls::Seeded source(0x7A5F'2026'1218'0003);
    int successes = 0;
    int failures = 0;
    std::vector<unsigned char> record(entry.result_size);
    for (int i = 0; i < 3000; ++i) {
      const std::vector<unsigned char> args = calls::build(entry, source);
      char buffer[256];
      const std::int32_t status =
          entry.entry(nullptr, args.data(), true, record.data(), buffer, sizeof buffer);
      // -1 only for a count with no array behind it, as the Args pass it.
      ASSERT_EQ(status == -1, calls::null_array(entry, args.data())) << status;
      if (status == -1) {
        continue;
      }
      ASSERT_TRUE(status == 0 || status == 1) << status;
      if (status == 0) {
        ++successes;
        ASSERT_EQ(calls::fault_of(entry.results, record.data()), nullptr);
      } else {
        ++failures;
      }
    }
    EXPECT_GT(successes, 0);
    EXPECT_GT(failures, 0);
  }
}

}  // namespace
