#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/domains/consumption_tax/calculator.hpp"
#include "core/domains/consumption_tax/policy.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
using tavro::core_test::kMax;

const ConsumptionTaxParams kSince2019{Rate{10, 100}, Rate{8, 100}};
const ConsumptionTaxParams k2014{Rate{8, 100}, std::nullopt};
const ConsumptionTaxParams kNoTax{Rate{0, 1}, std::nullopt};

ConsumptionTaxContext context(
    std::uint64_t amount, LegalDate date, bool reduced,
    std::unique_ptr<const ConsumptionTaxPolicy> policy = std::make_unique<StandardConsumptionTaxPolicy>()) {
  ConsumptionTaxContext c{.flags = {}, .policy = std::move(policy), .amount = amount, .date = date};
  if (reduced) {
    c.flags.insert(ConsumptionTaxFlag::ApplyReducedRate);
  }
  return c;
}

struct Case {
  const char* name;
  ConsumptionTaxParams params;
  std::uint64_t amount;
  bool reduced;
  std::uint64_t tax;
  std::uint64_t numer;
  std::uint64_t denom;
};

TEST(ConsumptionTaxTest, TaxesTheWholeAmountOnceAndDropsTheFraction) {
  const Case cases[] = {
      {"standard", kSince2019, 1000, false, 100, 10, 100},
      {"reduced", kSince2019, 1000, true, 80, 8, 100},
      {"reduced, fraction dropped", kSince2019, 999, true, 79, 8, 100},
      {"eight percent period", k2014, 1000, false, 80, 8, 100},
      {"three percent period", ConsumptionTaxParams{Rate{3, 100}, std::nullopt}, 1000, false, 30, 3, 100},
      {"before any period", kNoTax, 1000, false, 0, 0, 1},
      {"before any period, largest amount", kNoTax, kMax, false, 0, 0, 1},
      {"zero amount", kSince2019, 0, false, 0, 10, 100},
      {"largest amount whose tax fits", kSince2019, kMax / 11, false, kMax / 110, 10, 100},
      {"rate kept unreduced", ConsumptionTaxParams{Rate{20, 200}, std::nullopt}, 15, false, 1, 20, 200},
      {"zero rate with zero denominator", ConsumptionTaxParams{Rate{0, 0}, std::nullopt}, 5, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto ctx = context(c.amount, {2024, 1, 1}, c.reduced);
    const auto result = calculate_consumption_tax(ctx, c.params);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().render();
    EXPECT_EQ(result->tax_amount, c.tax) << c.name;
    EXPECT_EQ(result->amount_with_tax, c.amount + c.tax) << c.name;
    EXPECT_EQ(result->amount_without_tax, c.amount) << c.name;
    EXPECT_EQ(result->applied_rate_numer, c.numer) << c.name;
    EXPECT_EQ(result->applied_rate_denom, c.denom) << c.name;
    EXPECT_EQ(result->is_reduced_rate, c.reduced) << c.name;
    EXPECT_EQ(result->flags, ctx.flags) << c.name;
  }
}

TEST(ConsumptionTaxTest, Failures) {
  struct Failure {
    const char* name;
    ConsumptionTaxParams params;
    std::uint64_t amount;
    LegalDate date;
    bool reduced;
    const char* message;
  };
  const Failure cases[] = {
      {"reduced rate missing",
       k2014,
       1000,
       {2019, 9, 30},
       true,
       "このコンテキストにポリシーを適用できません: "
       "軽減税率フラグが指定されましたが、対象日(2019-09-30)の消費税パラメータに軽減税率が存在しません"},
      {"reduced rate before any period",
       kNoTax,
       1000,
       {1989, 3, 31},
       true,
       "このコンテキストにポリシーを適用できません: "
       "軽減税率フラグが指定されましたが、対象日(1989-03-31)の消費税パラメータに軽減税率が存在しません"},
      {"invalid date first",
       kSince2019,
       kMax,
       {2023, 2, 29},
       true,
       "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {"product overflow",
       kSince2019,
       kMax,
       {2024, 1, 1},
       false,
       "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073709551615 * 10"},
      {"total overflow",
       ConsumptionTaxParams{Rate{1, 2}, std::nullopt},
       kMax - 1,
       {2024, 1, 1},
       false,
       "計算中に整数オーバーフローが発生しました: step=consumption_tax"},
      {"zero denominator",
       ConsumptionTaxParams{Rate{10, 0}, std::nullopt},
       1000,
       {2024, 1, 1},
       false,
       "計算中に整数オーバーフローが発生しました: step=consumption_tax_rate"},
      {"zero denominator before the product",
       ConsumptionTaxParams{Rate{10, 0}, std::nullopt},
       kMax,
       {2024, 1, 1},
       false,
       "計算中に整数オーバーフローが発生しました: step=consumption_tax_rate"},
  };
  for (const auto& c : cases) {
    const auto result = calculate_consumption_tax(context(c.amount, c.date, c.reduced), c.params);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().render(), c.message) << c.name;
  }
}

// The calculator asks its policy, not the flags, and rounds the way the
// policy says.
class RoundingUpAlwaysReduced final : public ConsumptionTaxPolicy {
 public:
  std::string_view describe() const override { return "RoundingUpAlwaysReduced"; }
  bool should_apply_reduced_rate(const ConsumptionTaxContext&) const override { return true; }
  RoundingStrategy tax_rounding() const override { return RoundingStrategy::Ceil; }
};

TEST(ConsumptionTaxTest, FollowsThePolicy) {
  const auto result = calculate_consumption_tax(
      context(999, {2024, 1, 1}, false, std::make_unique<RoundingUpAlwaysReduced>()), kSince2019);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->tax_amount, 80U);
  EXPECT_TRUE(result->is_reduced_rate);
  EXPECT_TRUE(result->flags.empty());
  EXPECT_EQ(StandardConsumptionTaxPolicy().describe(), "StandardConsumptionTaxPolicy");
}

}  // namespace
