#include "core/types/rate.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "support.hpp"

namespace {

using tavro::core::IntermediateAmount;
using tavro::core::Rate;
using tavro::core::RoundingStrategy;
using tavro::core_test::kMax;

struct ApplyCase {
  Rate rate;
  std::uint64_t amount;
  RoundingStrategy rounding;
  std::uint64_t expected;
};

TEST(RateTest, ApplyRoundsTheExactProductOnce) {
  const ApplyCase cases[] = {
      {{10, 100}, 12345, RoundingStrategy::Floor, 1234},
      {{10, 100}, 12345, RoundingStrategy::HalfUp, 1235},
      {{10, 100}, 12345, RoundingStrategy::Ceil, 1235},
      {{10, 100}, 12340, RoundingStrategy::Ceil, 1234},
      {{1, 3}, 2, RoundingStrategy::HalfUp, 1},
      {{1, 3}, 1, RoundingStrategy::HalfUp, 0},
      {{1, 2}, 1, RoundingStrategy::HalfUp, 1},  // an exact half goes up
      {{1, 2}, 1, RoundingStrategy::Floor, 0},
      {{8, 100}, 999, RoundingStrategy::Floor, 79},
      {{0, 100}, kMax, RoundingStrategy::Floor, 0},
      {{1, 1}, kMax, RoundingStrategy::HalfUp, kMax},
      {{1, 1}, kMax, RoundingStrategy::Ceil, kMax},
      // Half-up near the top of the range: the sum n + d/2 would wrap at 64
      // bits, the rounded value does not.
      {{1, 2}, kMax, RoundingStrategy::HalfUp, std::uint64_t{1} << 63},
      {{kMax, kMax}, 1, RoundingStrategy::HalfUp, 1},
      {{1, kMax}, kMax, RoundingStrategy::Floor, 1},
      {{1, kMax}, kMax - 1, RoundingStrategy::HalfUp, 1},
      {{1, kMax}, kMax / 2, RoundingStrategy::HalfUp, 0},
      {{1, kMax}, 1, RoundingStrategy::Ceil, 1},
  };
  for (const auto& c : cases) {
    const auto applied = c.rate.apply(c.amount, c.rounding);
    ASSERT_TRUE(applied.has_value()) << c.amount;
    EXPECT_EQ(applied->whole, c.expected) << c.amount << " * " << c.rate.numer << "/" << c.rate.denom;
    EXPECT_EQ(applied->numer, 0U);
    EXPECT_EQ(applied->denom, 1U);
  }
}

TEST(RateTest, ApplyReportsZeroDenominatorBeforeOverflow) {
  EXPECT_EQ(Rate(0, 0).apply(1, RoundingStrategy::Floor).error().render(), "分母にゼロが指定されました");
  EXPECT_EQ(Rate(10, 0).apply(kMax, RoundingStrategy::Floor).error().render(), "分母にゼロが指定されました");
}

TEST(RateTest, ApplyReportsAnOverflowingProductWithItsStep) {
  EXPECT_EQ(Rate(10, 100).apply(kMax, RoundingStrategy::Floor).error().render(),
            "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073709551615 * 10");
  EXPECT_EQ(Rate(2, 2).apply(std::uint64_t{1} << 63, RoundingStrategy::Floor).error().render(),
            "計算中に整数オーバーフローが発生しました: step=rate_apply: 9223372036854775808 * 2");
  // The largest product that still fits is no overflow.
  EXPECT_EQ(Rate(1, 1).apply(kMax, RoundingStrategy::Floor)->whole, kMax);
}

// The one application every caller goes through answers its fault as a
// value, the zero denominator found before any product; the callers above and
// the deductions word it each their own way.
TEST(RateTest, ShareOfAnswersItsFaultForTheCallerToWord) {
  using tavro::core::RateFault;
  EXPECT_EQ(Rate(10, 100).share_of(12345, RoundingStrategy::HalfUp).value(), 1235U);
  EXPECT_EQ(Rate(0, 0).share_of(1, RoundingStrategy::Floor).error(), RateFault::ZeroDenominator);
  EXPECT_EQ(Rate(10, 0).share_of(kMax, RoundingStrategy::Floor).error(), RateFault::ZeroDenominator);
  EXPECT_EQ(Rate(10, 100).share_of(kMax, RoundingStrategy::Floor).error(), RateFault::Overflow);
  EXPECT_EQ(Rate(1, 1).share_of(kMax, RoundingStrategy::Ceil).value(), kMax);
}

// The rate of a calculation: a zero denominator is reported under the
// calculation's name for the rate, before the product could overflow.
TEST(RateTest, ApplyInYenNamesAZeroDenominatorAfterTheCalculationsRate) {
  EXPECT_EQ(Rate(10, 100).apply_in_yen(12345, RoundingStrategy::HalfUp, "tier1").value(), 1235U);
  EXPECT_EQ(Rate(0, 0).apply_in_yen(1, RoundingStrategy::Floor, "tier1").error().render(),
            "計算中に整数オーバーフローが発生しました: step=tier1");
  EXPECT_EQ(Rate(10, 0).apply_in_yen(kMax, RoundingStrategy::Floor, "income_tax_rate").error().render(),
            "計算中に整数オーバーフローが発生しました: step=income_tax_rate");
  EXPECT_EQ(Rate(10, 100).apply_in_yen(kMax, RoundingStrategy::Floor, "income_tax_rate").error().render(),
            "計算中に整数オーバーフローが発生しました: step=rate_apply: 18446744073709551615 * 10");
}

TEST(IntermediateAmountTest, FinalizeLooksAtTheDenominatorOnlyWithAFraction) {
  EXPECT_EQ(IntermediateAmount(5, 0, 0).finalize(RoundingStrategy::Floor).value(), 5U);
  EXPECT_EQ(IntermediateAmount(5, 1, 0).finalize(RoundingStrategy::Floor).error().render(),
            "分母にゼロが指定されました");
  EXPECT_EQ(IntermediateAmount(5, 1, 2).finalize(RoundingStrategy::Floor).value(), 5U);
  EXPECT_EQ(IntermediateAmount(5, 1, 2).finalize(RoundingStrategy::HalfUp).value(), 6U);
  EXPECT_EQ(IntermediateAmount(5, 1, 3).finalize(RoundingStrategy::Ceil).value(), 6U);
  EXPECT_EQ(IntermediateAmount(5, 7, 2).finalize(RoundingStrategy::Floor).value(), 8U);
}

TEST(IntermediateAmountTest, FinalizeReportsASumBeyondSixtyFourBits) {
  EXPECT_EQ(IntermediateAmount(kMax, 1, 1).finalize(RoundingStrategy::Floor).error().render(),
            "計算中に整数オーバーフローが発生しました: step=finalize: 18446744073709551615 + 1");
  EXPECT_EQ(IntermediateAmount(kMax, 1, 2).finalize(RoundingStrategy::Floor).value(), kMax);
  EXPECT_EQ(IntermediateAmount(kMax, 1, 2).finalize(RoundingStrategy::Ceil).error().render(),
            "計算中に整数オーバーフローが発生しました: step=finalize: 18446744073709551615 + 1");
}

}  // namespace
