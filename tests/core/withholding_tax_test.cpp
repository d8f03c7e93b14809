#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/domains/withholding_tax/calculator.hpp"
#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/policy.hpp"
#include "core/domains/withholding_tax/two_tier.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
namespace category_codes = tavro::core::withholding_tax_category;
using tavro::core_test::failure;
using tavro::core_test::kMax;
using tavro::core_test::overflow_message;
using tavro::core_test::withholding_input_message;

constexpr auto kManuscript = WithholdingTaxCategory::ManuscriptAndLecture;
constexpr auto kProfessional = WithholdingTaxCategory::ProfessionalFee;
constexpr auto kExclusive = WithholdingTaxCategory::ExclusiveContractFee;

WithholdingTaxCategoryParams rules(WithholdingTaxCategory category, std::string label,
                                   std::optional<Amount> exemption = std::nullopt, Amount threshold = 1000000,
                                   Rate base = {1021, 10000}, Rate excess = {2042, 10000}) {
  return {category, std::move(label), threshold, base, excess, exemption};
}

// The rules of the built-in document.
const WithholdingTaxParams kBuiltin{{
    rules(kManuscript, "原稿料・講演料等", 50000),
    rules(kProfessional, "税理士等の報酬・料金"),
    rules(kExclusive, "専属契約金"),
}};

WithholdingTaxContext context(
    WithholdingTaxCategory category, Amount payment, Amount separated, bool prize,
    LegalDate date = {2024, 6, 1},
    std::unique_ptr<const WithholdingTaxPolicy> policy = std::make_unique<StandardWithholdingTaxPolicy>()) {
  WithholdingTaxContext c{.flags = {},
                          .policy = std::move(policy),
                          .payment_amount = payment,
                          .separated_consumption_tax_amount = separated,
                          .date = date,
                          .category = category};
  if (prize) {
    c.flags.insert(WithholdingTaxFlag::IsSubmissionPrize);
  }
  return c;
}

TEST(WithholdingTaxCategoryTest, TextAndCCodes) {
  struct Case {
    WithholdingTaxCategory category;
    const char* text;
    std::uint32_t code;
  };
  const Case cases[] = {
      {kManuscript, "manuscript_and_lecture", 1},
      {kProfessional, "professional_fee", 2},
      {kExclusive, "exclusive_contract_fee", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(category_codes::text_code(c.category), c.text);
    EXPECT_EQ(category_codes::ffi_code(c.category), c.code);
    EXPECT_EQ(category_codes::from_text(c.text), c.category) << c.text;
    EXPECT_EQ(category_codes::from_ffi_code(c.code), c.category) << c.code;
  }
  EXPECT_EQ(category_codes::text_code(static_cast<WithholdingTaxCategory>(3)), "");
}

TEST(WithholdingTaxCategoryTest, UnknownCodesAreInputErrorsOnTheCategory) {
  for (const char* text :
       {"ProfessionalFee", "PROFESSIONAL_FEE", "lecture", "", " professional_fee", "professional_fee "}) {
    const auto read = category_codes::from_text(text);
    ASSERT_FALSE(read.has_value()) << text;
    EXPECT_EQ(read.error().render(),
              withholding_input_message("category", std::string("未知のカテゴリです: ") + text));
  }
  // A line break belongs to no code; the one-line message quotes it escaped.
  const auto with_line_break = category_codes::from_text("professional_fee\n");
  ASSERT_FALSE(with_line_break.has_value());
  EXPECT_EQ(with_line_break.error().render(),
            withholding_input_message("category", "未知のカテゴリです: professional_fee\\n"));
  for (const std::uint32_t code : {0U, 4U, 0xFFFFFFFFU}) {
    const auto read = category_codes::from_ffi_code(code);
    ASSERT_FALSE(read.has_value()) << code;
    EXPECT_EQ(read.error().render(),
              withholding_input_message("category", "未知のカテゴリコードです: " + std::to_string(code)));
  }
}

struct Tier {
  Amount taxable;
  Amount tax;
};

struct Case {
  const char* name;
  WithholdingTaxCategory category;
  Amount payment;
  Amount separated;
  bool prize;
  Amount taxable;
  Amount tax;
  bool exempt;
  std::vector<Tier> tiers;
};

TEST(WithholdingTaxTest, BuiltInRules) {
  const Case cases[] = {
      // The threshold belongs to the first tier.
      {"separated tax brings the taxable to the threshold",
       kProfessional,
       1100000,
       100000,
       false,
       1000000,
       102100,
       false,
       {{1000000, 102100}}},
      {"exactly the threshold",
       kProfessional,
       1000000,
       0,
       false,
       1000000,
       102100,
       false,
       {{1000000, 102100}}},
      {"one yen below the threshold",
       kProfessional,
       999999,
       0,
       false,
       999999,
       102099,
       false,
       {{999999, 102099}}},
      {"one yen above: a second tier with no tax",
       kProfessional,
       1000001,
       0,
       false,
       1000001,
       102100,
       false,
       {{1000000, 102100}, {1, 0}}},
      {"two tiers",
       kProfessional,
       2000000,
       0,
       false,
       2000000,
       306300,
       false,
       {{1000000, 102100}, {1000000, 204200}}},
      {"second tier rounded down",
       kExclusive,
       1234567,
       0,
       false,
       1234567,
       149998,
       false,
       {{1000000, 102100}, {234567, 47898}}},
      {"manuscript fee rounded down", kManuscript, 12345, 0, false, 12345, 1260, false, {{12345, 1260}}},
      // The prize exemption: manuscript and lecture, the flag, at most 50000.
      {"prize at the exemption threshold", kManuscript, 50000, 0, true, 50000, 0, true, {}},
      {"prize one yen above it", kManuscript, 50001, 0, true, 50001, 5105, false, {{50001, 5105}}},
      {"same amount without the flag", kManuscript, 50000, 0, false, 50000, 5105, false, {{50000, 5105}}},
      {"prize of another category", kProfessional, 30000, 0, true, 30000, 3063, false, {{30000, 3063}}},
      {"prize of exclusive contract", kExclusive, 30000, 0, true, 30000, 3063, false, {{30000, 3063}}},
      {"exemption judged on the taxable amount", kManuscript, 55000, 5000, true, 50000, 0, true, {}},
      {"taxable one yen above it", kManuscript, 55001, 5000, true, 50001, 5105, false, {{50001, 5105}}},
      // Nothing taxable: no steps.
      {"separated tax equal to the payment", kProfessional, 1000, 1000, false, 0, 0, false, {}},
      {"nothing paid", kProfessional, 0, 0, false, 0, 0, false, {}},
      {"nothing taxable, prize", kManuscript, 0, 0, true, 0, 0, true, {}},
      {"largest payment, all of it consumption tax", kProfessional, kMax, kMax, false, 0, 0, false, {}},
      {"largest second tier whose product fits",
       kProfessional,
       9033665071376861,
       0,
       false,
       9033665071376861,
       1844674407473055,
       false,
       {{1000000, 102100}, {9033665070376861, 1844674407370955}}},
  };
  for (const auto& c : cases) {
    const auto ctx = context(c.category, c.payment, c.separated, c.prize);
    const auto result = calculate_withholding_tax(ctx, kBuiltin);
    ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().render();
    EXPECT_EQ(result->payment_amount, c.payment) << c.name;
    EXPECT_EQ(result->taxable_payment_amount, c.taxable) << c.name;
    EXPECT_EQ(result->withholding_tax_amount, c.tax) << c.name;
    EXPECT_EQ(result->net_payment_amount, c.payment - c.tax) << c.name;
    EXPECT_EQ(result->submission_prize_exemption_applied, c.exempt) << c.name;
    EXPECT_EQ(result->category, c.category) << c.name;
    EXPECT_EQ(result->flags, ctx.flags) << c.name;
    EXPECT_EQ(result->category_label, kBuiltin.categories[static_cast<std::size_t>(c.category)].label)
        << c.name;
    ASSERT_EQ(result->steps.size(), c.tiers.size()) << c.name;
    const char* labels[] = {"1000000円以下の部分", "1000000円超の部分"};
    const Rate rates[] = {{1021, 10000}, {2042, 10000}};
    for (std::size_t i = 0; i < c.tiers.size(); ++i) {
      EXPECT_EQ(result->steps[i].label, labels[i]) << c.name;
      EXPECT_EQ(result->steps[i].taxable_amount, c.tiers[i].taxable) << c.name;
      EXPECT_EQ(result->steps[i].rate, rates[i]) << c.name;
      EXPECT_EQ(result->steps[i].tax_amount, c.tiers[i].tax) << c.name;
    }
  }
}

TEST(WithholdingTaxTest, EachTierIsRoundedOnItsOwn) {
  // 10 at a third in tiers of 5 and 5: 1 + 1, where a third of 10 would be 3.
  const WithholdingTaxParams thirds{{rules(kProfessional, "thirds", std::nullopt, 5, {1, 3}, {1, 3})}};
  const auto result = calculate_withholding_tax(context(kProfessional, 10, 0, false), thirds);
  ASSERT_TRUE(result.has_value()) << result.error().render();
  EXPECT_EQ(result->withholding_tax_amount, 2U);
  ASSERT_EQ(result->steps.size(), 2U);
  EXPECT_EQ(result->steps[0].label, "5円以下の部分");
  EXPECT_EQ(result->steps[1].label, "5円超の部分");
  EXPECT_EQ(result->steps[0].tax_amount, 1U);
  EXPECT_EQ(result->steps[1].tax_amount, 1U);
}

TEST(WithholdingTaxTest, TheFirstMatchingRulesApply) {
  // Rules may come in any order, and duplicates are not rejected: the first
  // entry of the category is the one used.
  const WithholdingTaxParams params{{
      rules(kExclusive, "専属契約金"),
      rules(kManuscript, "first", 50000, 1000000, {1, 10}, {2, 10}),
      rules(kManuscript, "second", 50000, 1000000, {1, 100}, {2, 100}),
  }};
  const auto result = calculate_withholding_tax(context(kManuscript, 1000, 0, false), params);
  ASSERT_TRUE(result.has_value()) << result.error().render();
  EXPECT_EQ(result->category_label, "first");
  EXPECT_EQ(result->withholding_tax_amount, 100U);

  // No exemption where the category's rules have no threshold.
  const WithholdingTaxParams no_exemption{{rules(kManuscript, "原稿料・講演料等")}};
  const auto prize = calculate_withholding_tax(context(kManuscript, 50000, 0, true), no_exemption);
  ASSERT_TRUE(prize.has_value()) << prize.error().render();
  EXPECT_FALSE(prize->submission_prize_exemption_applied);
  EXPECT_EQ(prize->withholding_tax_amount, 5105U);
}

TEST(WithholdingTaxTest, Failures) {
  struct Failure {
    const char* name;
    WithholdingTaxParams params;
    WithholdingTaxCategory category;
    Amount payment;
    Amount separated;
    LegalDate date;
    std::string message;
  };
  const Failure cases[] = {
      {"invalid date before anything else",
       WithholdingTaxParams{},
       kManuscript,
       1000,
       1001,
       {2023, 2, 29},
       "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {"separated tax one yen above the payment",
       kBuiltin,
       kProfessional,
       1000,
       1001,
       {2024, 6, 1},
       "源泉徴収入力が無効です: field=separated_consumption_tax_amount, "
       "reason=消費税額が支払総額を超えています"},
      {"separated tax checked before the rules",
       WithholdingTaxParams{},
       kProfessional,
       0,
       1,
       {2024, 6, 1},
       "源泉徴収入力が無効です: field=separated_consumption_tax_amount, "
       "reason=消費税額が支払総額を超えています"},
      {"no rules for the category",
       WithholdingTaxParams{{rules(kManuscript, "x", 50000)}},
       kExclusive,
       1000,
       0,
       {2024, 6, 1},
       "このコンテキストにポリシーを適用できません: "
       "カテゴリ exclusive_contract_fee に対応する源泉徴収パラメータが見つかりません"},
      {"no rules at all",
       WithholdingTaxParams{},
       kProfessional,
       0,
       0,
       {2024, 6, 1},
       "このコンテキストにポリシーを適用できません: "
       "カテゴリ professional_fee に対応する源泉徴収パラメータが見つかりません"},
      {"second tier product beyond 64 bits",
       kBuiltin,
       kProfessional,
       kMax,
       0,
       {2024, 6, 1},
       overflow_message("rate_apply: 18446744073708551615 * 2042")},
      {"one yen past the largest that fits",
       kBuiltin,
       kProfessional,
       9033665071376862,
       0,
       {2024, 6, 1},
       overflow_message("rate_apply: 9033665070376862 * 2042")},
      {"first tier product beyond 64 bits",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, kMax, {2, 1}, {1, 1})}},
       kProfessional,
       kMax,
       0,
       {2024, 6, 1},
       overflow_message("rate_apply: 18446744073709551615 * 2")},
      {"zero base denominator",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, 1000000, {1021, 0}, {2042, 10000})}},
       kProfessional,
       1000,
       0,
       {2024, 6, 1},
       overflow_message("withholding_tax_rate")},
      {"zero denominator before the product",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, kMax, {1021, 0}, {2042, 10000})}},
       kProfessional,
       kMax,
       0,
       {2024, 6, 1},
       overflow_message("withholding_tax_rate")},
      {"zero excess denominator above the threshold",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, 1000000, {1021, 10000}, {2042, 0})}},
       kProfessional,
       1000001,
       0,
       {2024, 6, 1},
       overflow_message("withholding_tax_rate")},
      {"tier taxes summing beyond 64 bits",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, kMax / 4, {2, 1}, {1, 1})}},
       kProfessional,
       kMax,
       0,
       {2024, 6, 1},
       overflow_message("withholding_tax_total")},
      {"tax above the payment",
       WithholdingTaxParams{{rules(kProfessional, "x", std::nullopt, 1000, {2, 1})}},
       kProfessional,
       100,
       0,
       {2024, 6, 1},
       overflow_message("net_payment_amount")},
  };
  for (const auto& c : cases) {
    const auto result =
        calculate_withholding_tax(context(c.category, c.payment, c.separated, false, c.date), c.params);
    EXPECT_EQ(failure(result), c.message) << c.name;
  }

  // An excess rate nobody reaches is never applied.
  const WithholdingTaxParams unreached{
      {rules(kProfessional, "x", std::nullopt, 1000000, {1021, 10000}, {2042, 0})}};
  const auto below = calculate_withholding_tax(context(kProfessional, 1000000, 0, false), unreached);
  ASSERT_TRUE(below.has_value()) << below.error().render();
  EXPECT_EQ(below->withholding_tax_amount, 102100U);
}

// Answers what it is told and remembers what it was asked.
class RecordingPolicy final : public WithholdingTaxPolicy {
 public:
  RecordingPolicy(RoundingStrategy rounding, bool exempt) : rounding_(rounding), exempt_(exempt) {}

  std::string_view describe() const override { return "RecordingPolicy"; }
  RoundingStrategy tax_rounding() const override { return rounding_; }
  bool should_apply_submission_prize_exemption(WithholdingTaxCategory category, Amount taxable_amount,
                                               const WithholdingTaxContext&,
                                               std::optional<Amount> threshold) const override {
    ++questions;
    asked_category = category;
    asked_taxable = taxable_amount;
    asked_threshold = threshold;
    return exempt_;
  }

  mutable int questions = 0;
  mutable std::optional<WithholdingTaxCategory> asked_category;
  mutable Amount asked_taxable = 0;
  mutable std::optional<Amount> asked_threshold;

 private:
  RoundingStrategy rounding_;
  bool exempt_;
};

TEST(WithholdingTaxTest, FollowsThePolicy) {
  EXPECT_EQ(StandardWithholdingTaxPolicy().describe(), "StandardWithholdingTaxPolicy");
  EXPECT_EQ(StandardWithholdingTaxPolicy().tax_rounding(), RoundingStrategy::Floor);

  // The context owns the policy; the test keeps both alive to read what the
  // policy was asked.
  const auto with_policy = [](WithholdingTaxCategory category, Amount payment, Amount separated,
                              RoundingStrategy rounding, bool exempt) {
    return context(category, payment, separated, false, {2024, 6, 1},
                   std::make_unique<RecordingPolicy>(rounding, exempt));
  };
  const auto asked = [](const WithholdingTaxContext& c) -> const RecordingPolicy& {
    return static_cast<const RecordingPolicy&>(*c.policy);
  };

  // Each tier rounded the policy's way: 12345 * 0.1021 = 1260.42 goes up.
  {
    const auto ctx = with_policy(kManuscript, 13345, 1000, RoundingStrategy::Ceil, false);
    const auto result = calculate_withholding_tax(ctx, kBuiltin);
    ASSERT_TRUE(result.has_value()) << result.error().render();
    EXPECT_EQ(result->withholding_tax_amount, 1261U);
    EXPECT_EQ(asked(ctx).questions, 1);
    EXPECT_EQ(asked(ctx).asked_category, kManuscript);
    EXPECT_EQ(asked(ctx).asked_taxable, 12345U);
    EXPECT_EQ(asked(ctx).asked_threshold, std::optional<Amount>(50000));
  }
  // The policy decides the exemption, whatever the category and flags; it is
  // asked even when nothing is taxable.
  for (const Amount payment : {Amount{0}, Amount{5000000}}) {
    const auto ctx = with_policy(kExclusive, payment, 0, RoundingStrategy::Floor, true);
    const auto result = calculate_withholding_tax(ctx, kBuiltin);
    ASSERT_TRUE(result.has_value()) << result.error().render();
    EXPECT_TRUE(result->submission_prize_exemption_applied);
    EXPECT_TRUE(result->steps.empty());
    EXPECT_EQ(result->withholding_tax_amount, 0U);
    EXPECT_EQ(result->net_payment_amount, payment);
    EXPECT_EQ(asked(ctx).questions, 1);
    EXPECT_EQ(asked(ctx).asked_category, kExclusive);
    EXPECT_EQ(asked(ctx).asked_threshold, std::nullopt);
  }
  // Not asked when the call fails before the rules are found.
  {
    const auto ctx = with_policy(kExclusive, 1, 2, RoundingStrategy::Floor, true);
    EXPECT_FALSE(calculate_withholding_tax(ctx, kBuiltin).has_value());
    EXPECT_EQ(asked(ctx).questions, 0);
  }
}

TEST(WithholdingTaxTest, ApplyRateAndTwoTierOnTheirOwn) {
  const StandardWithholdingTaxPolicy policy;
  EXPECT_EQ(apply_rate(12345, {1021, 10000}, policy), Amount{1260});
  EXPECT_EQ(apply_rate(0, {0, 0}, policy).error().render(),
            "計算中に整数オーバーフローが発生しました: step=withholding_tax_rate");

  // A threshold of zero puts everything in the second tier. The steps borrow
  // their labels from the rules, which therefore outlive them.
  const auto zero_threshold = rules(kProfessional, "x", std::nullopt, 0);
  const auto tiers = calculate_two_tier(100, zero_threshold, policy);
  ASSERT_TRUE(tiers.has_value()) << tiers.error().render();
  ASSERT_EQ(tiers->steps.size(), 2U);
  EXPECT_EQ(tiers->steps[0].label, "0円以下の部分");
  EXPECT_EQ(tiers->steps[0].taxable_amount, 0U);
  EXPECT_EQ(tiers->steps[1].label, "0円超の部分");
  EXPECT_EQ(tiers->steps[1].taxable_amount, 100U);
  EXPECT_EQ(tiers->total, 20U);
}

// The tier labels are written digit pair by digit pair: every length of
// threshold, odd and even, the smallest and the largest.
TEST(WithholdingTaxTest, TierLabelsOfEveryThreshold) {
  for (const Amount threshold : {Amount{0}, Amount{7}, Amount{10}, Amount{99}, Amount{100}, Amount{105},
                                 Amount{12345}, Amount{1000000}, Amount{9999999999}, kMax}) {
    const std::string digits = std::to_string(threshold);
    EXPECT_EQ(withholding_tier_label(threshold, WithholdingTier::Base), digits + "円以下の部分");
    EXPECT_EQ(withholding_tier_label(threshold, WithholdingTier::Excess), digits + "円超の部分");
  }
}

// A call's one category lives inside its rules and a short label inside the
// category; more categories, and longer labels, on the heap. Copied or moved
// either way, the rules keep every category and label, and a result borrows
// the label of the rules it was computed from.
TEST(WithholdingTaxTest, RulesKeepTheirCategoriesAndLabelsCopiedOrMoved) {
  const std::string fits(48, 'a');  // the most held inline
  const std::string longer(49, 'b');
  const std::string japanese = "源泉徴収の対象となる報酬・料金等のうち原稿料・講演料等";
  for (const std::string& label : {std::string(), std::string("専属契約金"), fits, longer, japanese}) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
      WithholdingTaxParams original;
      original.categories.push_back(rules(kProfessional, label));
      if (count == 3) {
        original.categories.push_back(rules(kManuscript, "second"));
        original.categories.push_back(rules(kExclusive, label + "third"));
      }
      WithholdingTaxParams copied = original;
      WithholdingTaxParams assigned;
      assigned = copied;
      WithholdingTaxParams moved = std::move(copied);
      WithholdingTaxParams move_assigned;
      move_assigned = std::move(assigned);
      for (const WithholdingTaxParams* params : {&original, &moved, &move_assigned}) {
        ASSERT_EQ(params->categories.size(), count) << label;
        EXPECT_EQ(params->categories[0].label, label);
        EXPECT_EQ(params->categories[0].base_tier_label, "1000000円以下の部分");
        if (count == 3) {
          EXPECT_EQ(params->categories[1].label, "second");
          EXPECT_EQ(params->categories[2].label, label + "third");
        }
        const auto result = calculate_withholding_tax(context(kProfessional, 2000000, 0, false), *params);
        ASSERT_TRUE(result.has_value()) << result.error().render();
        EXPECT_EQ(result->category_label, label);
        EXPECT_EQ(result->category_label.data(), std::string_view(params->categories[0].label).data());
        ASSERT_EQ(result->steps.size(), 2U);
        EXPECT_EQ(result->steps[1].label, "1000000円超の部分");
      }
    }
  }
}

}  // namespace
