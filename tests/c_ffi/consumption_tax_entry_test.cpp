#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

// The calculation's own arguments, one table row each.
struct Arguments {
  std::uint64_t amount;
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
  std::int32_t reduced;
};

std::int32_t entry(const Arguments& a, TavroConsumptionTaxResult* result, char* buffer, std::int32_t length) {
  return tavro_calc_consumption_tax(a.amount, a.year, a.month, a.day, a.reduced, result, buffer, length);
}

using Call = EntryCall<TavroConsumptionTaxResult, Arguments, entry>;

TEST(ConsumptionTaxEntryTest, VersionIsFour) { EXPECT_EQ(tavro_c_ffi_version(), 4U); }

TEST(ConsumptionTaxEntryTest, WritesTheRecordOnSuccessAndLeavesTheBufferAlone) {
  struct Case {
    Arguments arguments;
    TavroConsumptionTaxResult expected;
  };
  const Case cases[] = {
      {{1000, 2024, 1, 1, 0}, {100, 1100, 1000, 10, 100, 0}},
      {{1000, 2024, 1, 1, 1}, {80, 1080, 1000, 8, 100, 1}},
      {{1000, 2024, 1, 1, -1}, {80, 1080, 1000, 8, 100, 1}},  // any non-zero flag is set
      {{999, 2024, 1, 1, 1}, {79, 1078, 999, 8, 100, 1}},
      {{1000, 2019, 10, 1, 0}, {100, 1100, 1000, 10, 100, 0}},
      {{1000, 2019, 9, 30, 0}, {80, 1080, 1000, 8, 100, 0}},
      {{1000, 1997, 4, 1, 0}, {50, 1050, 1000, 5, 100, 0}},
      {{1000, 1997, 3, 31, 0}, {30, 1030, 1000, 3, 100, 0}},
      {{1000, 1989, 3, 31, 0}, {0, 1000, 1000, 0, 1, 0}},
      {{kMax, 1900, 1, 1, 0}, {0, kMax, kMax, 0, 1, 0}},
      {{0, 2024, 1, 1, 0}, {0, 0, 0, 10, 100, 0}},
  };
  for (const auto& c : cases) {
    Call call;
    ASSERT_EQ(call.run(c.arguments), 0) << call.text();
    EXPECT_EQ(call.result.tax_amount, c.expected.tax_amount);
    EXPECT_EQ(call.result.amount_with_tax, c.expected.amount_with_tax);
    EXPECT_EQ(call.result.amount_without_tax, c.expected.amount_without_tax);
    EXPECT_EQ(call.result.applied_rate_numer, c.expected.applied_rate_numer);
    EXPECT_EQ(call.result.applied_rate_denom, c.expected.applied_rate_denom);
    EXPECT_EQ(call.result.is_reduced_rate, c.expected.is_reduced_rate);
    EXPECT_TRUE(call.buffer_untouched_from(0));
  }
}

TEST(ConsumptionTaxEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  struct Case {
    Arguments arguments;
    const char* text;
  };
  const Case cases[] = {
      {{1000, 2023, 2, 30, 0},
       "無効な日付です: date=2023-02-30, reason=指定された月の日数を超えています: max_day=28"},
      {{1000, 0, 0, 0, 0}, "無効な日付です: date=0000-00-00, reason=年は1以上を指定してください"},
      {{1000, 2019, 9, 30, 1},
       "このコンテキストにポリシーを適用できません: "
       "軽減税率フラグが指定されましたが、対象日(2019-09-30)の消費税パラメータに軽減税率が存在しません"},
      {{kMax, 2024, 1, 1, 0},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073709551615 * 10"},
  };
  for (const auto& c : cases) {
    ExpectFailure<Call>(c.arguments, c.text);
  }
}

TEST(ConsumptionTaxEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<Call>({1000, 2024, 1, 1, 0});
  // Arguments are checked before anything else: a bad date changes nothing.
  ExpectUnusableArgumentsWriteNothing<Call>({1000, 2023, 2, 30, 0});
}

TEST(ConsumptionTaxEntryTest, CutsTheErrorTextToTheBufferByBytes) {
  const std::string full =
      "無効な日付です: date=2023-02-30, reason=指定された月の日数を超えています: max_day=28";
  for (const std::int32_t length : {1, 2, 10, 17, 100, static_cast<std::int32_t>(full.size()),
                                    static_cast<std::int32_t>(full.size() + 1), 512}) {
    Call call;
    ASSERT_EQ(call.run({1000, 2023, 2, 30, 0}, length), 1);
    const std::size_t kept = std::min(full.size(), static_cast<std::size_t>(length) - 1);
    EXPECT_EQ(std::memcmp(call.buffer.data(), full.data(), kept), 0) << length;
    EXPECT_EQ(call.buffer[kept], '\0') << length;
    EXPECT_TRUE(call.buffer_untouched_from(kept + 1)) << length;
    EXPECT_TRUE(call.result_untouched());
  }
  // Nine bytes of "無効な日付" end inside its fourth character: three whole
  // three-byte characters are kept, nothing more.
  Call call;
  ASSERT_EQ(call.run({1000, 2023, 2, 30, 0}, 10), 1);
  EXPECT_EQ(std::string(call.buffer.data()), "無効な");
  Call cut;
  ASSERT_EQ(cut.run({1000, 2023, 2, 30, 0}, 11), 1);
  EXPECT_EQ(std::strlen(cut.buffer.data()), 10U);
  EXPECT_EQ(static_cast<unsigned char>(cut.buffer[9]), 0xE6);  // first byte of 日
}

}  // namespace
