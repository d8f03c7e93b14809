// Law handles through the C interface: opening and closing, and the unusable
// arguments of the twins, which answer -1 and write nothing. What a twin
// answers for usable arguments is the property test's (the same as its
// entry, byte for byte).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using tavro::entry_test::kBufferLength;
using tavro::entry_test::kMarker;
using tavro::entry_test::untouched;

TavroLaw* const kUntouched = reinterpret_cast<TavroLaw*>(std::uintptr_t{0xA5A5A5A5});

// A handle for one test, closed at its end.
struct OpenLaw {
  TavroLaw* law = nullptr;
  OpenLaw() {
    std::array<char, kBufferLength> buffer;
    buffer.fill(static_cast<char>(kMarker));
    EXPECT_EQ(tavro_law_open(&law, buffer.data(), kBufferLength), 0) << buffer.data();
    EXPECT_NE(law, nullptr);
    EXPECT_TRUE(untouched(buffer.data(), buffer.size())) << "a success writes no message";
  }
  ~OpenLaw() { tavro_law_close(law); }
  OpenLaw(const OpenLaw&) = delete;
  OpenLaw& operator=(const OpenLaw&) = delete;
};

TEST(LawTest, OpenAndClose) {
  const OpenLaw one;
  const OpenLaw two;
  EXPECT_NE(one.law, two.law);
  tavro_law_close(nullptr);  // accepted, does nothing
}

TEST(LawTest, OpenRefusesUnusableArgumentsWritingNothing) {
  std::array<char, kBufferLength> buffer;
  buffer.fill(static_cast<char>(kMarker));
  TavroLaw* law = kUntouched;
  EXPECT_EQ(tavro_law_open(nullptr, buffer.data(), kBufferLength), -1);
  EXPECT_EQ(tavro_law_open(&law, nullptr, kBufferLength), -1);
  for (const std::int32_t length : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(tavro_law_open(&law, buffer.data(), length), -1) << length;
  }
  EXPECT_EQ(law, kUntouched);
  EXPECT_TRUE(untouched(buffer.data(), buffer.size()));
}

// Every twin, called with the handle and record given and the arguments of a
// call that would fail (so a -1 cannot hide behind a success).
struct Twin {
  const char* name;
  std::int32_t (*call)(const TavroLaw* law, void* record, char* buffer, std::int32_t length);
};

TavroIncomeDeductionInput taxpayer() {
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  input.total_income_amount = 5'000'000;
  input.year = 2017;  // before the deductions' law: status 1 when usable
  input.month = 4;
  input.day = 1;
  return input;
}

const Twin kTwins[] = {
    {"consumption tax",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       return tavro_law_calc_consumption_tax(law, 1000, 2023, 2, 29, 0,
                                             static_cast<TavroConsumptionTaxResult*>(r), b, n);
     }},
    {"withholding tax",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       return tavro_law_calc_withholding_tax(law, 1000, 0, 2024, 4, 1, 0, 0,
                                             static_cast<TavroWithholdingTaxResult*>(r), b, n);
     }},
    {"income tax",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       return tavro_law_calc_income_tax(law, 1000, 1988, 12, 31, 0, static_cast<TavroIncomeTaxResult*>(r), b,
                                        n);
     }},
    {"brokerage fee",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       return tavro_law_calc_brokerage_fee(law, 1000, 1969, 1, 1, 0, 0,
                                           static_cast<TavroBrokerageFeeResult*>(r), b, n);
     }},
    {"stamp tax",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       return tavro_law_calc_stamp_tax(law, 0, 0, 0, 2024, 4, 1, 0, static_cast<TavroStampTaxResult*>(r), b,
                                       n);
     }},
    {"income deductions",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       const TavroIncomeDeductionInput input = taxpayer();
       return tavro_law_calc_income_deductions(law, &input, static_cast<TavroIncomeDeductionResult*>(r), b,
                                               n);
     }},
    {"income tax assessment",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       const TavroIncomeDeductionInput input = taxpayer();
       return tavro_law_calc_income_tax_assessment(law, &input, 0,
                                                   static_cast<TavroIncomeTaxAssessmentResult*>(r), b, n);
     }},
    {"year-end adjustment",
     [](const TavroLaw* law, void* r, char* b, std::int32_t n) {
       TavroYearEndAdjustmentInput input;
       std::memset(&input, 0, sizeof input);
       input.year = 2024;  // a year without an adjustment: status 1 when usable
       input.salary_amount = 5'000'000;
       return tavro_law_calc_year_end_adjustment(law, &input, static_cast<TavroYearEndAdjustmentResult*>(r),
                                                 b, n);
     }},
};

// Large enough for every record.
using Record = std::array<unsigned char, std::max(sizeof(TavroIncomeTaxAssessmentResult),
                                                  sizeof(TavroYearEndAdjustmentResult))>;

TEST(LawTest, TwinsRefuseUnusableArgumentsWritingNothing) {
  const OpenLaw open;
  for (const Twin& twin : kTwins) {
    SCOPED_TRACE(twin.name);
    Record record;
    record.fill(kMarker);
    std::array<char, kBufferLength> buffer;
    buffer.fill(static_cast<char>(kMarker));
    EXPECT_EQ(twin.call(nullptr, record.data(), buffer.data(), kBufferLength), -1);
    EXPECT_EQ(twin.call(open.law, nullptr, buffer.data(), kBufferLength), -1);
    EXPECT_EQ(twin.call(open.law, record.data(), nullptr, kBufferLength), -1);
    for (const std::int32_t length : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
      EXPECT_EQ(twin.call(open.law, record.data(), buffer.data(), length), -1) << length;
    }
    EXPECT_TRUE(untouched(record.data(), record.size()));
    EXPECT_TRUE(untouched(buffer.data(), buffer.size()));
    // Usable, the same call fails with a message.
    EXPECT_EQ(twin.call(open.law, record.data(), buffer.data(), kBufferLength), 1);
    EXPECT_TRUE(untouched(record.data(), record.size()));
  }
  Record record;
  record.fill(kMarker);
  std::array<char, kBufferLength> buffer;
  buffer.fill(static_cast<char>(kMarker));
  EXPECT_EQ(tavro_law_calc_income_deductions(open.law, nullptr,
                                             reinterpret_cast<TavroIncomeDeductionResult*>(record.data()),
                                             buffer.data(), kBufferLength),
            -1);
  EXPECT_EQ(tavro_law_calc_income_tax_assessment(
                open.law, nullptr, 1, reinterpret_cast<TavroIncomeTaxAssessmentResult*>(record.data()),
                buffer.data(), kBufferLength),
            -1);
  EXPECT_EQ(tavro_law_calc_year_end_adjustment(open.law, nullptr,
                                               reinterpret_cast<TavroYearEndAdjustmentResult*>(record.data()),
                                               buffer.data(), kBufferLength),
            -1);
  EXPECT_TRUE(untouched(record.data(), record.size()));
  EXPECT_TRUE(untouched(buffer.data(), buffer.size()));
}

// Closing one handle leaves another whole: they share nothing.
TEST(LawTest, HandlesAreIndependent) {
  TavroLaw* first = nullptr;
  TavroLaw* second = nullptr;
  char buffer[kBufferLength];
  ASSERT_EQ(tavro_law_open(&first, buffer, kBufferLength), 0);
  ASSERT_EQ(tavro_law_open(&second, buffer, kBufferLength), 0);
  tavro_law_close(first);
  TavroIncomeTaxResult result;
  ASSERT_EQ(tavro_law_calc_income_tax(second, 7'000'000, 2024, 4, 1, 1, &result, buffer, kBufferLength), 0)
      << buffer;
  EXPECT_EQ(result.total_tax_amount, 994'400U);
  EXPECT_EQ(std::string(result.steps[0].label), "695万円超900万円以下");
  tavro_law_close(second);
}

}  // namespace
