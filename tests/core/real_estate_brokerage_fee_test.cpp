// The brokerage fee ceiling on parameters written out here: the built-in
// tiers with each period's special, and edited tiers that break one thing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/domains/real_estate/calculator.hpp"
#include "core/domains/real_estate/policy.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
using tavro::core_test::kMax;

const std::vector<TierParam> kTiers = {
    {"tier1", 0, 2000000, Rate{5, 100}},
    {"tier2", 2000001, 4000000, Rate{4, 100}},
    {"tier3", 4000001, std::nullopt, Rate{3, 100}},
};
const ConsumptionTaxParams kTax10{Rate{10, 100}, Rate{8, 100}};
const ConsumptionTaxParams kTax8{Rate{8, 100}, std::nullopt};
const ConsumptionTaxParams kNoTax{Rate{0, 1}, std::nullopt};

// The three periods of the built-in law, each with a consumption tax of its
// time.
const BrokerageFeeParams kUntil2017{kTiers, std::nullopt, kTax8};
const BrokerageFeeParams kFrom2018{kTiers, LowCostSpecialParam{4000000, 180000, true}, kTax8};
const BrokerageFeeParams kFrom2024{kTiers, LowCostSpecialParam{8000000, 300000, false}, kTax10};
// Before 1989-04-01 the loader gives the consumption tax rate 0/1.
const BrokerageFeeParams kBefore1989{kTiers, std::nullopt, kNoTax};

constexpr RealEstateFlags kNone{};
constexpr RealEstateFlags kLowCost{RealEstateFlag::IsLowCostVacantHouse};
constexpr RealEstateFlags kSeller{RealEstateFlag::IsSeller};
constexpr RealEstateFlags kLowCostSeller{RealEstateFlag::IsLowCostVacantHouse, RealEstateFlag::IsSeller};

RealEstateContext context(
    std::uint64_t price, RealEstateFlags flags, LegalDate date = {2024, 7, 1},
    std::unique_ptr<const RealEstatePolicy> policy = std::make_unique<StandardMlitPolicy>()) {
  return RealEstateContext{.flags = flags, .policy = std::move(policy), .price = price, .date = date};
}

struct Step {
  const char* label;
  std::uint64_t base;
  std::uint64_t fee;
};

struct Case {
  const char* name;
  BrokerageFeeParams params;
  std::uint64_t price;
  RealEstateFlags flags;
  std::vector<Step> steps;
  std::uint64_t without_tax;
  std::uint64_t tax;
  bool applied;
};

void expect_result(const Case& c) {
  const BrokerageFeeParams& params = c.params;
  const auto ctx = context(c.price, c.flags);
  const auto result = calculate_brokerage_fee(ctx, params);
  ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().render();
  ASSERT_EQ(result->steps.size(), c.steps.size()) << c.name;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const auto& step = result->steps[i];
    EXPECT_EQ(step.label, c.steps[i].label) << c.name << " step " << i;
    EXPECT_EQ(step.base_amount, c.steps[i].base) << c.name << " step " << i;
    EXPECT_EQ(step.fee_amount, c.steps[i].fee) << c.name << " step " << i;
    // The step carries the tier's rate as it stands in the parameters.
    const auto tier = std::find_if(params.tiers.begin(), params.tiers.end(),
                                   [&](const TierParam& t) { return t.label == step.label; });
    ASSERT_NE(tier, params.tiers.end()) << c.name;
    EXPECT_EQ(step.rate, tier->rate) << c.name << " step " << i;
  }
  EXPECT_EQ(result->total_without_tax, c.without_tax) << c.name;
  EXPECT_EQ(result->tax_amount, c.tax) << c.name;
  EXPECT_EQ(result->total_with_tax, c.without_tax + c.tax) << c.name;
  EXPECT_EQ(result->low_cost_special_applied, c.applied) << c.name;
  EXPECT_EQ(result->flags, c.flags) << c.name;
}

TEST(BrokerageFeeTest, SplitsThePriceAcrossTheTiers) {
  const Case cases[] = {
      {"tier1 full", kFrom2024, 2000000, kNone, {{"tier1", 2000000, 100000}}, 100000, 10000, false},
      {"one yen into tier2: its step is kept with fee 0",
       kFrom2024,
       2000001,
       kNone,
       {{"tier1", 2000000, 100000}, {"tier2", 1, 0}},
       100000,
       10000,
       false},
      {"tier2 full",
       kFrom2024,
       4000000,
       kNone,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}},
       180000,
       18000,
       false},
      {"one yen into tier3",
       kFrom2024,
       4000001,
       kNone,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 1, 0}},
       180000,
       18000,
       false},
      {"three tiers",
       kFrom2024,
       5000000,
       kNone,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 1000000, 30000}},
       210000,
       21000,
       false},
      {"fraction dropped per tier", kFrom2024, 2019, kNone, {{"tier1", 2019, 100}}, 100, 10, false},
      {"price 0: no step", kFrom2024, 0, kNone, {}, 0, 0, false},
      {"before the consumption tax", kBefore1989, 200, kNone, {{"tier1", 200, 10}}, 10, 0, false},
  };
  for (const auto& c : cases) {
    expect_result(c);
  }
}

TEST(BrokerageFeeTest, LowCostSpecial) {
  const std::vector<Step> three = {
      {"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 1000000, 30000}};
  const std::vector<Step> two_part = {{"tier1", 2000000, 100000}, {"tier2", 1000000, 40000}};
  const Case cases[] = {
      // From 2024-07-01: 300000 before tax for either side, up to 8000000.
      {"2024, raises a lower fee", kFrom2024, 5000000, kLowCost, three, 300000, 30000, true},
      {"2024, price 0", kFrom2024, 0, kLowCost, {}, 300000, 30000, true},
      {"2024, price ceiling inclusive",
       kFrom2024,
       8000000,
       kLowCost,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 4000000, 120000}},
       300000,
       30000,
       true},
      {"2024, one yen above the price ceiling",
       kFrom2024,
       8000001,
       kLowCost,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 4000001, 120000}},
       300000,
       30000,
       false},
      {"2024, seller flag alone claims nothing", kFrom2024, 5000000, kSeller, three, 210000, 21000, false},
      // From 2018: 180000 for the seller's side only, up to 4000000.
      {"2018, buyer's side", kFrom2018, 3000000, kLowCost, two_part, 140000, 11200, false},
      {"2018, seller's side", kFrom2018, 3000000, kLowCostSeller, two_part, 180000, 14400, true},
      {"2018, price ceiling inclusive",
       kFrom2018,
       4000000,
       kLowCostSeller,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}},
       180000,
       14400,
       true},
      {"2018, one yen above the price ceiling",
       kFrom2018,
       4000001,
       kLowCostSeller,
       {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", 1, 0}},
       180000,
       14400,
       false},
      {"until 2017 there is no special", kUntil2017, 3000000, kLowCostSeller, two_part, 140000, 11200, false},
  };
  for (const auto& c : cases) {
    expect_result(c);
  }

  // A special lower than the tiered fee never lowers it, yet counts as
  // applied.
  expect_result({"higher fee kept",
                 {kTiers, LowCostSpecialParam{8000000, 150000, false}, kTax10},
                 5000000,
                 kLowCost,
                 three,
                 210000,
                 21000,
                 true});
  expect_result({"equal fee",
                 {kTiers, LowCostSpecialParam{8000000, 210000, false}, kTax10},
                 5000000,
                 kLowCost,
                 three,
                 210000,
                 21000,
                 true});
}

// A tier whose end lies below its start holds nothing: no step, no
// subtraction that could wrap, and its zero denominator is never looked at.
TEST(BrokerageFeeTest, TierEndingBelowItsStartHoldsNothing) {
  const BrokerageFeeParams params{{
                                      {"tier1", 0, 2000000, Rate{5, 100}},
                                      {"backwards", 2000001, 1000000, Rate{4, 0}},
                                      {"tier3", 4000001, std::nullopt, Rate{3, 100}},
                                  },
                                  std::nullopt,
                                  kTax10};
  expect_result({"backwards tier",
                 params,
                 5000000,
                 kNone,
                 {{"tier1", 2000000, 100000}, {"tier3", 1000000, 30000}},
                 130000,
                 13000,
                 false});
  expect_result({"backwards tier, price below both its bounds",
                 params,
                 1500000,
                 kNone,
                 {{"tier1", 1500000, 75000}},
                 75000,
                 7500,
                 false});
}

TEST(BrokerageFeeTest, LargestPrices) {
  // The largest price whose tier3 product still fits: (p - 4000000) * 3 is
  // exactly 2^64 - 1.
  const std::uint64_t largest = 6148914691240517205ULL;
  const std::uint64_t tier3_base = largest - 4000000;
  const std::uint64_t tier3_fee = kMax / 100;
  const std::uint64_t total = 180000 + tier3_fee;
  expect_result({"largest price",
                 kFrom2024,
                 largest,
                 kLowCost,
                 {{"tier1", 2000000, 100000}, {"tier2", 2000000, 80000}, {"tier3", tier3_base, tier3_fee}},
                 total,
                 total / 10,
                 false});
}

TEST(BrokerageFeeTest, Failures) {
  struct Failure {
    const char* name;
    BrokerageFeeParams params;
    std::uint64_t price;
    LegalDate date;
    const char* message;
  };
  const Failure cases[] = {
      {"largest price",
       kFrom2024,
       kMax,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073705551615 * 3"},
      {"one above the largest that fits",
       kFrom2024,
       6148914691240517206ULL,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 6148914691236517206 * 3"},
      {"invalid date before anything",
       kFrom2024,
       kMax,
       {2023, 2, 29},
       "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {"running total",
       BrokerageFeeParams{{{"all", 0, std::nullopt, Rate{1, 1}}, {"again", 1, std::nullopt, Rate{1, 1}}},
                          std::nullopt,
                          kNoTax},
       kMax,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=again"},
      {"zero denominator of a tier holding part of the price",
       BrokerageFeeParams{{{"tier1", 0, 2000000, Rate{5, 100}}, {"tier2", 2000001, std::nullopt, Rate{4, 0}}},
                          std::nullopt,
                          kTax10},
       3000000,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=tier2"},
      // The consumption tax on the fee fails as it would on its own.
      {"tax on the fee",
       BrokerageFeeParams{{{"all", 0, std::nullopt, Rate{1, 1}}}, std::nullopt, kTax10},
       kMax,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073709551615 * 10"},
      {"tax total on the fee",
       BrokerageFeeParams{{{"all", 0, std::nullopt, Rate{1, 1}}}, std::nullopt, {Rate{1, 2}, std::nullopt}},
       kMax - 1,
       {2024, 7, 1},
       "計算中に整数オーバーフローが発生しました: step=consumption_tax"},
  };
  for (const auto& c : cases) {
    const auto result = calculate_brokerage_fee(context(c.price, kNone, c.date), c.params);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().render(), c.message) << c.name;
  }
}

// The calculator asks its policy, not the flags, and rounds each tier the
// way the policy says.
class RoundingUpAlwaysSpecial final : public RealEstatePolicy {
 public:
  std::string_view describe() const override { return "RoundingUpAlwaysSpecial"; }
  bool should_apply_low_cost_special(const RealEstateContext&) const override { return true; }
  RoundingStrategy tier_rounding() const override { return RoundingStrategy::Ceil; }
};

TEST(BrokerageFeeTest, FollowsThePolicy) {
  const auto ctx = context(2019, kNone, {2024, 7, 1}, std::make_unique<RoundingUpAlwaysSpecial>());
  const auto result = calculate_brokerage_fee(ctx, kFrom2024);
  ASSERT_TRUE(result.has_value()) << result.error().render();
  ASSERT_EQ(result->steps.size(), 1U);
  EXPECT_EQ(result->steps[0].fee_amount, 101U);
  EXPECT_TRUE(result->low_cost_special_applied);
  EXPECT_EQ(result->total_without_tax, 300000U);
  EXPECT_TRUE(result->flags.empty());
  EXPECT_EQ(StandardMlitPolicy().describe(), "StandardMlitPolicy");
}

}  // namespace
