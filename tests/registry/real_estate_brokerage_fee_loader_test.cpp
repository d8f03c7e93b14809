// The brokerage fee loader on its built-in document, and on edited copies of
// it that break one thing at a time.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/domains/real_estate/calculator.hpp"
#include "core/domains/real_estate/params.hpp"
#include "core/domains/real_estate/policy.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/real_estate/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::BrokerageFeeParams;
using tavro::core::LegalDate;
using tavro::core::Rate;
using tavro::registry::load_brokerage_fee_params;
using tavro::registry::load_brokerage_fee_params_from_text;

std::string builtin() { return std::string(tavro::registry::data::brokerage_fee_json); }

std::string builtin_consumption_tax() { return std::string(tavro::registry::data::consumption_tax_json); }

// Anchors of each period, for edits meant for one of them.
constexpr std::string_view kPeriod0 = R"("effective_from": "1970-12-01")";
constexpr std::string_view kPeriod1 = R"("effective_from": "2018-01-01")";
constexpr std::string_view kPeriod2 = R"("effective_from": "2024-07-01")";
constexpr std::string_view kTier2Rate = R"("rate": { "numer": 4, "denom": 100 })";
constexpr std::string_view kTier2ZeroRate = R"("rate": { "numer": 4, "denom": 0 })";

std::string invalid_format(std::string_view value) {
  return "日付の形式が不正です: domain=real_estate, value=" + std::string(value);
}

std::string parse_error(std::string_view cause) {
  return "JSONのパースに失敗しました: path=real_estate/brokerage_fee.json, cause=" + std::string(cause);
}

// Dates on both sides of every period boundary, and outside them all.
const std::vector<LegalDate> kSweep = {
    {1970, 11, 30}, {1970, 12, 1}, {1989, 3, 31}, {1989, 4, 1},   {2017, 12, 31},
    {2018, 1, 1},   {2024, 6, 30}, {2024, 7, 1},  {9999, 12, 31}, {10000, 1, 1},
};

void expect_builtin_tiers(const BrokerageFeeParams& params, const std::string& date) {
  ASSERT_EQ(params.tiers.size(), 3U) << date;
  const struct {
    const char* label;
    std::uint64_t from;
    std::optional<std::uint64_t> to;
    Rate rate;
  } expected[] = {
      {"tier1", 0, 2000000, {5, 100}},
      {"tier2", 2000001, 4000000, {4, 100}},
      {"tier3", 4000001, std::nullopt, {3, 100}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(params.tiers[i].label, expected[i].label) << date;
    EXPECT_EQ(params.tiers[i].price_from, expected[i].from) << date;
    EXPECT_EQ(params.tiers[i].price_to_inclusive, expected[i].to) << date;
    EXPECT_EQ(params.tiers[i].rate, expected[i].rate) << date;
  }
}

TEST(BrokerageFeeLoader, BuiltInDocumentSelectsThePeriodInForce) {
  struct Special {
    std::uint64_t price_ceiling;
    std::uint64_t fee_ceiling;
    bool seller_only;
  };
  struct Case {
    LegalDate date;
    std::optional<Special> special;
    Rate standard;
    std::optional<Rate> reduced;
  };
  const std::vector<Case> cases = {
      // The special of 2024-07-01 is 300000 before tax (330000 with it).
      {{2024, 7, 1}, Special{8000000, 300000, false}, {10, 100}, Rate{8, 100}},
      {{9999, 12, 31}, Special{8000000, 300000, false}, {10, 100}, Rate{8, 100}},
      {{2024, 6, 30}, Special{4000000, 180000, true}, {10, 100}, Rate{8, 100}},
      {{2019, 9, 30}, Special{4000000, 180000, true}, {8, 100}, std::nullopt},
      {{2018, 1, 1}, Special{4000000, 180000, true}, {8, 100}, std::nullopt},
      {{2017, 12, 31}, std::nullopt, {8, 100}, std::nullopt},
      {{1989, 4, 1}, std::nullopt, {3, 100}, std::nullopt},
      // Before the first consumption tax the fee carries none, without error.
      {{1989, 3, 31}, std::nullopt, {0, 1}, std::nullopt},
      {{1970, 12, 1}, std::nullopt, {0, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string date = c.date.to_date_str();
    const auto params = load_brokerage_fee_params(c.date);
    ASSERT_TRUE(params) << date << ": " << params.error().render();
    expect_builtin_tiers(*params, date);
    ASSERT_EQ(params->low_cost_special.has_value(), c.special.has_value()) << date;
    if (c.special) {
      EXPECT_EQ(params->low_cost_special->price_ceiling_inclusive, c.special->price_ceiling) << date;
      EXPECT_EQ(params->low_cost_special->fee_ceiling_exclusive_tax, c.special->fee_ceiling) << date;
      EXPECT_EQ(params->low_cost_special->seller_only, c.special->seller_only) << date;
    }
    EXPECT_EQ(params->consumption_tax.standard_rate, c.standard) << date;
    EXPECT_EQ(params->consumption_tax.reduced_rate, c.reduced) << date;
  }
}

TEST(BrokerageFeeLoader, DateOutsideEveryPeriodIsOutOfRange) {
  // Five-digit years compare as texts: 10000-01-01 sorts below 1970-12-01.
  for (const auto& [date, text] : std::vector<std::pair<LegalDate, std::string>>{
           {{1970, 11, 30}, "1970-11-30"},
           {{1, 1, 1}, "0001-01-01"},
           {{10000, 1, 1}, "10000-01-01"},
       }) {
    EXPECT_EQ(failure(load_brokerage_fee_params(date)), "指定した日付は法令の適用期間外です: date=" + text);
  }
}

TEST(BrokerageFeeLoader, InvalidDateIsReportedBeforeTheDocumentIsRead) {
  const std::string message =
      "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28";
  EXPECT_EQ(failure(load_brokerage_fee_params({2023, 2, 29})), message);
  for (const std::string& text : {std::string("{"), edit(builtin(), kTier2Rate, kTier2ZeroRate)}) {
    EXPECT_EQ(failure(load_brokerage_fee_params_from_text(text, {2023, 2, 29})), message);
  }
}

TEST(BrokerageFeeLoader, BuiltInTextIsExactAndLoadsTheSameFromText) {
  const std::string_view text = tavro::registry::data::brokerage_fee_json;
  EXPECT_EQ(text.size(), 3396U);
  ASSERT_NO_FATAL_FAILURE(registry_test::expect_one_final_newline(text));
  for (const auto& date : kSweep) {
    EXPECT_EQ(failure(load_brokerage_fee_params_from_text(builtin(), date)),
              failure(load_brokerage_fee_params(date)))
        << date.to_date_str();
  }
  const auto from_text = load_brokerage_fee_params_from_text(builtin(), {2024, 7, 1});
  ASSERT_TRUE(from_text) << from_text.error().render();
  expect_builtin_tiers(*from_text, "from text");
  ASSERT_TRUE(from_text->low_cost_special);
  EXPECT_EQ(from_text->low_cost_special->fee_ceiling_exclusive_tax, 300000U);
}

// Every case fails the same way whatever the date, since the document is
// checked before a period is selected.
void expect_for_every_date(const std::vector<TextCase>& cases) {
  registry_test::expect_for_every_date(
      [](std::string_view text, LegalDate date) { return load_brokerage_fee_params_from_text(text, date); },
      kSweep, cases);
}

TEST(BrokerageFeeLoader, ZeroDenominatorIsNamedByTheTierLabel) {
  const std::string tier2_zero = edit(builtin(), kTier2Rate, kTier2ZeroRate, {.after = kPeriod2});
  expect_for_every_date({
      // The path names no period: the last period's tier2 reads like the
      // first one's.
      {"tier2 of the last period", tier2_zero, zero_denominator("real_estate/tier2/rate.denom")},
      {"tier2 of the first period", edit(builtin(), kTier2Rate, kTier2ZeroRate, {.after = kPeriod0}),
       zero_denominator("real_estate/tier2/rate.denom")},
      {"first period first",
       edit(tier2_zero, R"("numer": 3, "denom": 100)", R"("numer": 3, "denom": 0)", {.after = kPeriod1}),
       zero_denominator("real_estate/tier3/rate.denom")},
      {"tier order within a period",
       edit(tier2_zero, R"("numer": 3, "denom": 100)", R"("numer": 3, "denom": 0)", {.after = kPeriod2}),
       zero_denominator("real_estate/tier2/rate.denom")},
      {"label taken as written",
       edit(tier2_zero, R"("label": "tier2")", R"("label": "中間の価格帯")", {.after = kPeriod2}),
       zero_denominator("real_estate/中間の価格帯/rate.denom")},
      {"domain taken as written", edit(tier2_zero, R"("domain": "real_estate")", R"("domain": "brokerage")"),
       zero_denominator("brokerage/tier2/rate.denom")},
      // Tier denominators come before the periods are compared.
      {"before an open-ended overlap",
       edit(tier2_zero, R"("effective_until": "2017-12-31")", R"("effective_until": null)"),
       zero_denominator("real_estate/tier2/rate.denom")},
      {"before a gap",
       edit(tier2_zero, R"("effective_until": "2017-12-31")", R"("effective_until": "2017-12-30")"),
       zero_denominator("real_estate/tier2/rate.denom")},
  });
}

TEST(BrokerageFeeLoader, EachPeriodsDateTextsAreReadBeforeItsTiers) {
  // Within a period a bad date text hides a zero denominator of its tiers;
  // across periods the earlier period's faults come first.
  const std::string period1_tier_fault = edit(builtin(), kTier2Rate, kTier2ZeroRate, {.after = kPeriod1});
  expect_for_every_date({
      {"start without padding", edit(period1_tier_fault, R"("2018-01-01")", R"("2018-1-01")"),
       invalid_format("2018-1-01")},
      {"end on a day that does not exist", edit(period1_tier_fault, R"("2024-06-30")", R"("2024-06-31")"),
       invalid_format("2024-06-31")},
      {"an earlier period's end", edit(period1_tier_fault, R"("2017-12-31")", R"("2017-12-32")"),
       invalid_format("2017-12-32")},
      {"a later period's start after an earlier tier fault",
       edit(period1_tier_fault, R"("effective_from": "2024-07-01")", R"("effective_from": "2024-07-1")"),
       zero_denominator("real_estate/tier2/rate.denom")},
      // Unlike the other documents, the start of the earliest period is read
      // too.
      {"start of the earliest period", edit(builtin(), R"("1970-12-01")", R"("1970-12-00")"),
       invalid_format("1970-12-00")},
      {"start before end within a period",
       edit(edit(builtin(), R"("2018-01-01")", R"("2018/01/01")"), R"("2024-06-30")", R"("2024-06-31")"),
       invalid_format("2018/01/01")},
      {"earlier period first",
       edit(edit(builtin(), R"("2017-12-31")", R"("2017-12-3x")"), R"("2024-07-01")", R"("+2024-07-01")"),
       invalid_format("2017-12-3x")},
  });
}

TEST(BrokerageFeeLoader, PeriodsThatDoNotChainAreReportedForEveryDate) {
  expect_for_every_date({
      // An open-ended period followed by another overlaps it, as in every
      // other document.
      {"open-ended earlier period",
       edit(builtin(), R"("effective_until": "2017-12-31")", R"("effective_until": null)"),
       "法令データに適用期間の重複があります: domain=real_estate, from=2018-01-01, until=open-ended"},
      {"end key left out", edit(builtin(), R"("effective_until": "2024-06-30",)", ""),
       "法令データに適用期間の重複があります: domain=real_estate, from=2024-07-01, until=open-ended"},
      {"gap", edit(builtin(), R"("effective_until": "2017-12-31")", R"("effective_until": "2017-12-30")"),
       "法令データに適用期間の空白があります: domain=real_estate, end=2017-12-30, next_start=2018-01-01"},
      {"overlap", edit(builtin(), R"("effective_until": "2024-06-30")", R"("effective_until": "2024-07-01")"),
       "法令データに適用期間の重複があります: domain=real_estate, from=2024-07-01, until=2024-07-01"},
  });
}

TEST(BrokerageFeeLoader, UnreadableDocumentIsAParseErrorForEveryDate) {
  expect_for_every_date({
      {"missing tiers", edit(builtin(), R"("tiers")", R"("bands")", {.after = kPeriod1}),
       parse_error("missing key `tiers` in history[1].params")},
      {"missing fee ceiling",
       edit(builtin(), R"("fee_ceiling_exclusive_tax")", R"("fee_ceiling")", {.after = kPeriod2}),
       parse_error("missing key `fee_ceiling_exclusive_tax` in history[2].params.low_cost_special")},
      {"seller_only as text", edit(builtin(), R"("seller_only": true)", R"("seller_only": "true")"),
       parse_error("history[1].params.low_cost_special.seller_only: expected true or false, found a string")},
      {"negative price",
       edit(builtin(), R"("price_from": 2000001)", R"("price_from": -2000001)", {.after = kPeriod2}),
       parse_error(
           "history[2].params.tiers[1].price_from: expected an integer from 0 to 18446744073709551615, "
           "found a negative integer")},
      {"label as a number", edit(builtin(), R"("label": "tier3")", R"("label": 3)"),
       parse_error("history[0].params.tiers[2].label: expected a string, found an integer")},
      {"duplicate key",
       edit(builtin(), R"("status": "active",)", R"("status": "active", "status": "active",)"),
       parse_error("duplicate key `status` in history[2]")},
      {"paragraph beyond 16 bits", edit(builtin(), R"("paragraph": 1)", R"("paragraph": 65536)"),
       parse_error("history[0].citation.paragraph: expected an integer from 0 to 65535, found 65536")},
      // An unreadable document is reported before any date text or tier.
      {"before a zero denominator and a bad date",
       edit(edit(edit(builtin(), kTier2Rate, kTier2ZeroRate), R"("2018-01-01")", R"("2018-1-01")"),
            R"("tiers")", R"("bands")", {.after = kPeriod2}),
       parse_error("missing key `tiers` in history[2].params")},
  });
}

TEST(BrokerageFeeLoader, OptionalKeysMayBeLeftOutAndUnreadKeysAreIgnored) {
  const std::string no_special = edit(builtin(),
                                      R"("low_cost_special": {
          "price_ceiling_inclusive": 8000000,
          "fee_ceiling_exclusive_tax": 300000,
          "seller_only": false
        })",
                                      R"("low_cost_special": null)");
  struct Case {
    const char* label;
    std::string text;
    bool special;
  };
  for (const auto& c : std::vector<Case>{
           {"special set to null", no_special, false},
           {"special key left out",
            edit(no_special, R"(],
        "low_cost_special": null)",
                 "]", {.after = kPeriod2}),
            false},
           {"unbounded tier key left out", edit_all(builtin(), R"("price_to_inclusive": null,)", ""), true},
           {"paragraph left out", edit_all(builtin(), R"("paragraph": 1,)", ""), true},
           {"unread keys left out",
            edit_all(edit_all(edit(builtin(), R"("description")", R"("note")"), R"("item": null,)", ""),
                     R"("notice_date")", R"("notified")"),
            true},
           {"unread keys of any shape",
            edit_all(builtin(), R"("item": null)", R"("item": [1, {"a": -2.5}], "extra": {"x": null})"),
            true},
       }) {
    const auto params = load_brokerage_fee_params_from_text(c.text, {2024, 7, 1});
    ASSERT_TRUE(params) << c.label << ": " << params.error().render();
    expect_builtin_tiers(*params, c.label);
    EXPECT_EQ(params->low_cost_special.has_value(), c.special) << c.label;
  }
}

TEST(BrokerageFeeLoader, ConsumptionTaxErrorsPassThroughUnchanged) {
  const std::string broken_tax =
      edit(builtin_consumption_tax(), R"("reduced_rate": { "numer": 8, "denom": 100 })",
           R"("reduced_rate": { "numer": 8, "denom": 0 })");
  const std::string tax_message = zero_denominator("consumption_tax/history[3]/reduced_rate.denom");
  // Even a date before the first consumption tax reads the consumption tax
  // document, which fails as it would on its own.
  for (const LegalDate date : {LegalDate{1970, 12, 1}, LegalDate{2024, 7, 1}}) {
    EXPECT_EQ(failure(load_brokerage_fee_params_from_text(builtin(), date, broken_tax)), tax_message);
  }
  // The brokerage fee document and the selection come first.
  EXPECT_EQ(failure(load_brokerage_fee_params_from_text(builtin(), {1970, 11, 30}, broken_tax)),
            "指定した日付は法令の適用期間外です: date=1970-11-30");
  EXPECT_EQ(failure(load_brokerage_fee_params_from_text(edit(builtin(), kTier2Rate, kTier2ZeroRate),
                                                        {2024, 7, 1}, broken_tax)),
            zero_denominator("real_estate/tier2/rate.denom"));
  EXPECT_EQ(failure(load_brokerage_fee_params_from_text(builtin(), {2024, 7, 1}, "["))
                .rfind("JSONのパースに失敗しました: path=consumption_tax/consumption_tax.json, cause=", 0),
            0U);
}

// The loader does not check the bounds of a tier; a tier whose end lies
// below its start loads as written and holds nothing in the calculation.
TEST(BrokerageFeeLoader, TierEndingBelowItsStartLoadsAndHoldsNothing) {
  const std::string text = edit(builtin(), R"("price_to_inclusive": 4000000)",
                                R"("price_to_inclusive": 1000000)", {.after = kPeriod2});
  const auto params = load_brokerage_fee_params_from_text(text, {2024, 7, 1});
  ASSERT_TRUE(params) << params.error().render();
  EXPECT_EQ(params->tiers[1].price_to_inclusive, std::optional<std::uint64_t>(1000000));

  const tavro::core::RealEstateContext context{
      .flags = {},
      .policy = std::make_unique<tavro::core::StandardMlitPolicy>(),
      .price = 5000000,
      .date = {2024, 7, 1},
  };
  const auto result = tavro::core::calculate_brokerage_fee(context, *params);
  ASSERT_TRUE(result) << result.error().render();
  ASSERT_EQ(result->steps.size(), 2U);
  EXPECT_EQ(result->steps[0].label, "tier1");
  EXPECT_EQ(result->steps[1].label, "tier3");
  EXPECT_EQ(result->steps[1].base_amount, 1000000U);
  EXPECT_EQ(result->total_without_tax, 130000U);
  EXPECT_EQ(result->total_with_tax, 143000U);
}

}  // namespace
