#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

// The calculation's own arguments, one table row each.
struct Arguments {
  std::uint64_t price;
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
  std::int32_t low_cost;
  std::int32_t seller;
};

std::int32_t entry(const Arguments& a, TavroBrokerageFeeResult* result, char* buffer, std::int32_t length) {
  return tavro_calc_brokerage_fee(a.price, a.year, a.month, a.day, a.low_cost, a.seller, result, buffer,
                                  length);
}

using Call = EntryCall<TavroBrokerageFeeResult, Arguments, entry>;

struct Step {
  const char* label;
  std::uint64_t base;
  std::uint64_t numer;
  std::uint64_t fee;
};

const Step kTier1Full{"tier1", 2000000, 5, 100000};
const Step kTier2Full{"tier2", 2000000, 4, 80000};

TEST(BrokerageFeeEntryTest, WritesTheRecordOnSuccessAndLeavesTheRestAlone) {
  struct Case {
    const char* name;
    Arguments arguments;
    std::uint64_t without_tax;
    std::uint64_t with_tax;
    std::uint64_t tax;
    std::uint32_t applied;
    std::vector<Step> steps;
  };
  const std::vector<Step> three = {kTier1Full, kTier2Full, {"tier3", 1000000, 3, 30000}};
  const std::vector<Step> two_part = {kTier1Full, {"tier2", 1000000, 4, 40000}};
  const Case cases[] = {
      {"three tiers", {5000000, 2024, 7, 1, 0, 0}, 210000, 231000, 21000, 0, three},
      // The special from 2024-07-01 is 300000 yen before tax, 330000 with it.
      {"special raises the fee", {5000000, 2024, 7, 1, 1, 0}, 300000, 330000, 30000, 1, three},
      {"any non-zero flag is set", {5000000, 2024, 7, 1, -1, 2}, 300000, 330000, 30000, 1, three},
      {"special at price 0", {0, 2024, 7, 1, 1, 0}, 300000, 330000, 30000, 1, {}},
      {"special up to its price ceiling",
       {8000000, 2024, 7, 1, 1, 0},
       300000,
       330000,
       30000,
       1,
       {kTier1Full, kTier2Full, {"tier3", 4000000, 3, 120000}}},
      {"beyond the price ceiling",
       {8000001, 2024, 7, 1, 1, 0},
       300000,
       330000,
       30000,
       0,
       {kTier1Full, kTier2Full, {"tier3", 4000001, 3, 120000}}},
      // From 2018 to 2024-06-30 the special serves the seller's side only.
      {"2018 special, buyer's side", {3000000, 2019, 5, 1, 1, 0}, 140000, 151200, 11200, 0, two_part},
      {"2018 special, seller's side", {3000000, 2019, 5, 1, 1, 1}, 180000, 194400, 14400, 1, two_part},
      {"2018 special on its last day", {3000000, 2024, 6, 30, 1, 0}, 140000, 154000, 14000, 0, two_part},
      {"2018 special at its price ceiling",
       {4000000, 2024, 6, 30, 1, 1},
       180000,
       198000,
       18000,
       1,
       {kTier1Full, kTier2Full}},
      {"2018 special beyond its price ceiling",
       {4000001, 2024, 6, 30, 1, 1},
       180000,
       198000,
       18000,
       0,
       {kTier1Full, kTier2Full, {"tier3", 1, 3, 0}}},
      {"no special before 2018", {3000000, 2017, 12, 31, 1, 1}, 140000, 151200, 11200, 0, two_part},
      {"one yen into tier2",
       {2000001, 2024, 7, 1, 0, 0},
       100000,
       110000,
       10000,
       0,
       {kTier1Full, {"tier2", 1, 4, 0}}},
      {"one tier", {1000000, 2024, 7, 1, 0, 0}, 50000, 55000, 5000, 0, {{"tier1", 1000000, 5, 50000}}},
      {"price 0", {0, 2024, 7, 1, 0, 0}, 0, 0, 0, 0, {}},
      {"before the consumption tax", {200, 1980, 1, 1, 0, 0}, 10, 10, 0, 0, {{"tier1", 200, 5, 10}}},
      {"first day of the law", {200, 1970, 12, 1, 1, 1}, 10, 10, 0, 0, {{"tier1", 200, 5, 10}}},
      {"largest price that fits",
       {6148914691240517205ULL, 2024, 7, 1, 0, 0},
       180000 + kMax / 100,
       180000 + kMax / 100 + (180000 + kMax / 100) / 10,
       (180000 + kMax / 100) / 10,
       0,
       {kTier1Full, kTier2Full, {"tier3", 6148914691236517205ULL, 3, kMax / 100}}},
  };
  for (const auto& c : cases) {
    Call call;
    ASSERT_EQ(call.run(c.arguments), 0) << c.name << ": " << call.text();
    EXPECT_EQ(call.result.total_without_tax, c.without_tax) << c.name;
    EXPECT_EQ(call.result.total_with_tax, c.with_tax) << c.name;
    EXPECT_EQ(call.result.tax_amount, c.tax) << c.name;
    EXPECT_EQ(call.result.low_cost_special_applied, c.applied) << c.name;
    ASSERT_EQ(call.result.step_count, c.steps.size()) << c.name;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const TavroBrokerageFeeStep& step = call.result.steps[i];
      const std::size_t length = std::strlen(c.steps[i].label);
      EXPECT_EQ(std::string(step.label), c.steps[i].label) << c.name << " step " << i;
      // The label's NUL is written, the bytes after it are not.
      EXPECT_TRUE(untouched_after_label(step.label, length)) << c.name;
      EXPECT_EQ(step.base_amount, c.steps[i].base) << c.name << " step " << i;
      EXPECT_EQ(step.rate_numer, c.steps[i].numer) << c.name << " step " << i;
      EXPECT_EQ(step.rate_denom, 100U) << c.name << " step " << i;
      EXPECT_EQ(step.fee_amount, c.steps[i].fee) << c.name << " step " << i;
    }
    // Steps beyond the count keep whatever the caller had there.
    EXPECT_TRUE(call.steps_untouched_from(c.steps.size())) << c.name;
    EXPECT_TRUE(call.buffer_untouched_from(0)) << c.name;
  }
}

TEST(BrokerageFeeEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  struct Case {
    Arguments arguments;
    const char* text;
  };
  const Case cases[] = {
      {{5000000, 2024, 2, 30, 0, 0},
       "無効な日付です: date=2024-02-30, reason=指定された月の日数を超えています: max_day=29"},
      {{5000000, 0, 0, 0, 1, 1}, "無効な日付です: date=0000-00-00, reason=年は1以上を指定してください"},
      {{5000000, 1970, 11, 30, 0, 0}, "指定した日付は法令の適用期間外です: date=1970-11-30"},
      {{kMax, 2024, 7, 1, 1, 1},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073705551615 * 3"},
      {{6148914691240517206ULL, 1980, 1, 1, 0, 0},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 6148914691236517206 * 3"},
  };
  for (const auto& c : cases) {
    ExpectFailure<Call>(c.arguments, c.text);
  }
}

TEST(BrokerageFeeEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<Call>({5000000, 2024, 7, 1, 0, 0});
  // Arguments are checked before anything else: a failing calculation
  // changes nothing either.
  ExpectUnusableArgumentsWriteNothing<Call>({kMax, 2024, 2, 30, 1, 1});
  ExpectUnusableArgumentsWriteNothing<Call>({kMax, 2024, 2, 30, 0, 0});
}

TEST(BrokerageFeeEntryTest, CutsTheOverflowTextToTheBufferByBytes) {
  // "計算中に整数" is five three-byte characters; a 17-byte buffer keeps them
  // and the first byte of the next one, "オ" (E3 82 AA), then the NUL.
  Call call;
  ASSERT_EQ(call.run({kMax, 2024, 7, 1, 0, 0}, 17), 1);
  EXPECT_EQ(std::memcmp(call.buffer.data(), "計算中に整数\xE3", 16), 0);
  EXPECT_EQ(call.buffer[16], '\0');
  EXPECT_TRUE(call.buffer_untouched_from(17));
  EXPECT_TRUE(call.result_untouched());

  Call one;
  ASSERT_EQ(one.run({kMax, 2024, 7, 1, 0, 0}, 1), 1);
  EXPECT_EQ(one.buffer[0], '\0');
  EXPECT_TRUE(one.buffer_untouched_from(1));
}

}  // namespace
