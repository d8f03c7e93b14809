// The consumption tax loader on its built-in document, and on edited copies of
// it that break one thing at a time.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/consumption_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::LegalDate;
using tavro::core::Rate;
using tavro::registry::load_consumption_tax_params;
using tavro::registry::load_consumption_tax_params_from_text;

std::string builtin() { return std::string(tavro::registry::data::consumption_tax_json); }

std::string parse_error(std::string_view cause) {
  return "JSONのパースに失敗しました: path=consumption_tax/consumption_tax.json, cause=" + std::string(cause);
}

// Dates on both sides of every period boundary, and outside them all.
const std::vector<LegalDate> kSweep = {
    {1900, 1, 1},  {1989, 3, 31}, {1989, 4, 1},  {1997, 3, 31},  {1997, 4, 1},  {2014, 4, 1},
    {2019, 9, 30}, {2019, 10, 1}, {2024, 2, 29}, {9999, 12, 31}, {10000, 1, 1},
};

TEST(ConsumptionTaxLoader, BuiltInDocumentSelectsThePeriodInForce) {
  struct Case {
    LegalDate date;
    Rate standard;
    std::optional<Rate> reduced;
  };
  const std::vector<Case> cases = {
      {{2019, 10, 1}, {10, 100}, Rate{8, 100}},
      {{2024, 2, 29}, {10, 100}, Rate{8, 100}},
      {{9999, 12, 31}, {10, 100}, Rate{8, 100}},
      {{2019, 9, 30}, {8, 100}, std::nullopt},
      {{2014, 4, 1}, {8, 100}, std::nullopt},
      {{2014, 3, 31}, {5, 100}, std::nullopt},
      {{1997, 4, 1}, {5, 100}, std::nullopt},
      {{1997, 3, 31}, {3, 100}, std::nullopt},
      {{1989, 4, 1}, {3, 100}, std::nullopt},
      // Before the first consumption tax there is none.
      {{1989, 3, 31}, {0, 1}, std::nullopt},
      {{1900, 1, 1}, {0, 1}, std::nullopt},
      {{1, 1, 1}, {0, 1}, std::nullopt},
      // Five-digit years compare as texts: 10000-01-01 sorts below
      // 1989-04-01, 65535-12-31 above 2019-10-01.
      {{10000, 1, 1}, {0, 1}, std::nullopt},
      {{65535, 12, 31}, {10, 100}, Rate{8, 100}},
  };
  for (const auto& c : cases) {
    const auto params = load_consumption_tax_params(c.date);
    ASSERT_TRUE(params) << c.date.to_date_str() << ": " << params.error().render();
    EXPECT_EQ(params->standard_rate, c.standard) << c.date.to_date_str();
    EXPECT_EQ(params->reduced_rate, c.reduced) << c.date.to_date_str();
  }
}

TEST(ConsumptionTaxLoader, InvalidDateIsReportedBeforeTheDocumentIsRead) {
  struct Case {
    LegalDate date;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{2023, 2, 29}, "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {{0, 0, 0}, "無効な日付です: date=0000-00-00, reason=年は1以上を指定してください"},
      {{2024, 13, 1}, "無効な日付です: date=2024-13-01, reason=月は1〜12で指定してください"},
  };
  const std::vector<std::string> broken = {
      "",
      "{",
      edit(builtin(), R"("params")", R"("parameters")"),
      edit_all(builtin(), R"("denom": 100 })", R"("denom": 0 })"),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(load_consumption_tax_params(c.date)), c.message);
    for (const auto& text : broken) {
      EXPECT_EQ(failure(load_consumption_tax_params_from_text(text, c.date)), c.message);
    }
  }
}

TEST(ConsumptionTaxLoader, BuiltInTextLoadsTheSameFromText) {
  for (const auto& date : kSweep) {
    const auto in_place = load_consumption_tax_params(date);
    const auto from_text = load_consumption_tax_params_from_text(builtin(), date);
    ASSERT_TRUE(in_place && from_text) << date.to_date_str();
    EXPECT_EQ(from_text->standard_rate, in_place->standard_rate) << date.to_date_str();
    EXPECT_EQ(from_text->reduced_rate, in_place->reduced_rate) << date.to_date_str();
  }
}

TEST(ConsumptionTaxLoader, BuiltInTextEndsWithExactlyOneNewline) {
  registry_test::expect_one_final_newline(tavro::registry::data::consumption_tax_json);
}

// Every case fails the same way whatever the date, since the document is
// checked before a period is selected.
void expect_for_every_date(const std::vector<TextCase>& cases) {
  registry_test::expect_for_every_date(load_consumption_tax_params_from_text, kSweep, cases);
}

constexpr std::string_view kLastReduced = R"("reduced_rate": { "numer": 8, "denom": 100 })";
constexpr std::string_view kLastStandard = R"("standard_rate": { "numer": 10, "denom": 100 })";
constexpr std::string_view kSecondParams = R"("standard_rate": { "numer": 5, "denom": 100 },
        "reduced_rate": null)";

TEST(ConsumptionTaxLoader, ZeroDenominatorIsReportedForEveryDate) {
  const std::string reduced_zero =
      edit(builtin(), kLastReduced, R"("reduced_rate": { "numer": 8, "denom": 0 })");
  expect_for_every_date({
      {"reduced rate of the last period", reduced_zero,
       zero_denominator("consumption_tax/history[3]/reduced_rate.denom")},
      {"standard before reduced within a period",
       edit(reduced_zero, kLastStandard, R"("standard_rate": { "numer": 10, "denom": 0 })"),
       zero_denominator("consumption_tax/history[3]/standard_rate.denom")},
      {"earlier period first",
       edit(edit(builtin(), kLastStandard, R"("standard_rate": { "numer": 10, "denom": 0 })"), kSecondParams,
            R"("standard_rate": { "numer": 5, "denom": 100 }, "reduced_rate": { "numer": 1, "denom": 0 })"),
       zero_denominator("consumption_tax/history[1]/reduced_rate.denom")},
      {"zero over zero", edit(builtin(), R"({ "numer": 3, "denom": 100 })", R"({ "numer": 0, "denom": 0 })"),
       zero_denominator("consumption_tax/history[0]/standard_rate.denom")},
      // The path starts with the document's own domain.
      {"another domain", edit(reduced_zero, R"("domain": "consumption_tax")", R"("domain": "vat")"),
       zero_denominator("vat/history[3]/reduced_rate.denom")},
      // All zero denominators are found before any period is compared.
      {"before an overlap",
       edit(reduced_zero, R"("effective_until": "1997-03-31")", R"("effective_until": null)"),
       zero_denominator("consumption_tax/history[3]/reduced_rate.denom")},
      {"before a bad end date",
       edit(reduced_zero, R"("effective_until": "1997-03-31")", R"("effective_until": "1997-03-32")"),
       zero_denominator("consumption_tax/history[3]/reduced_rate.denom")},
  });

  // A zero numerator is a rate like any other.
  const auto zero_rate = load_consumption_tax_params_from_text(
      edit(builtin(), kLastReduced, R"("reduced_rate": { "numer": 0, "denom": 100 })"),
      LegalDate{2019, 10, 1});
  ASSERT_TRUE(zero_rate) << zero_rate.error().render();
  EXPECT_EQ(zero_rate->reduced_rate, std::optional<Rate>(Rate{0, 100}));
}

TEST(ConsumptionTaxLoader, PeriodsThatDoNotChainAreReportedForEveryDate) {
  expect_for_every_date({
      {"two open-ended periods",
       edit(builtin(), R"("effective_until": "2019-09-30")", R"("effective_until": null)"),
       "法令データに適用期間の重複があります: domain=consumption_tax, from=2019-10-01, until=open-ended"},
      {"end key left out", edit(builtin(), R"("effective_until": "2019-09-30",)", ""),
       "法令データに適用期間の重複があります: domain=consumption_tax, from=2019-10-01, until=open-ended"},
      {"first period one day short",
       edit(builtin(), R"("effective_until": "1997-03-31")", R"("effective_until": "1997-03-30")"),
       "法令データに適用期間の空白があります: domain=consumption_tax, end=1997-03-30, next_start=1997-04-01"},
      {"first period ending on a day that does not exist",
       edit(builtin(), R"("effective_until": "1997-03-31")", R"("effective_until": "1997-03-32")"),
       "日付の形式が不正です: domain=consumption_tax, value=1997-03-32"},
      {"end on the next start",
       edit(builtin(), R"("effective_until": "2014-03-31")", R"("effective_until": "2014-04-01")"),
       "法令データに適用期間の重複があります: domain=consumption_tax, from=2014-04-01, until=2014-04-01"},
      {"domain named in period errors",
       edit(edit(builtin(), R"("effective_until": "1997-03-31")", R"("effective_until": "1997-03-30")"),
            R"("domain": "consumption_tax")", R"("domain": "vat")"),
       "法令データに適用期間の空白があります: domain=vat, end=1997-03-30, next_start=1997-04-01"},
  });
}

// Every optional key left out, no description, and the periods in reverse.
constexpr std::string_view kCompact = R"({"domain":"consumption_tax","history":[
  {"effective_from":"2019-10-01","status":"active",
   "citation":{"law_id":"shohizei-29","law_name":"消費税法","article":29,"ministry":"財務省"},
   "params":{"standard_rate":{"numer":10,"denom":100},"reduced_rate":{"numer":8,"denom":100}}},
  {"effective_from":"1989-04-01","effective_until":"2019-09-30","status":"superseded",
   "citation":{"law_id":"shohizei-29","law_name":"消費税法","article":29,"ministry":"財務省"},
   "params":{"standard_rate":{"numer":3,"denom":100}}}
]})";

TEST(ConsumptionTaxLoader, OptionalKeysMayBeLeftOutAndPeriodsComeInAnyOrder) {
  struct Case {
    LegalDate date;
    Rate standard;
    std::optional<Rate> reduced;
  };
  for (const auto& c : std::vector<Case>{
           {{2019, 10, 1}, {10, 100}, Rate{8, 100}},
           {{2019, 9, 30}, {3, 100}, std::nullopt},
           {{1989, 4, 1}, {3, 100}, std::nullopt},
           {{1989, 3, 31}, {0, 1}, std::nullopt},
       }) {
    const auto params = load_consumption_tax_params_from_text(kCompact, c.date);
    ASSERT_TRUE(params) << c.date.to_date_str() << ": " << params.error().render();
    EXPECT_EQ(params->standard_rate, c.standard) << c.date.to_date_str();
    EXPECT_EQ(params->reduced_rate, c.reduced) << c.date.to_date_str();
  }

  for (const std::string& text : {
           edit(builtin(), R"("description": "消費税法第29条に基づく消費税率の歴史",)", ""),
           edit_all(builtin(), R"("paragraph": null,)", ""),
           edit_all(builtin(), R"("paragraph": null,)", R"("paragraph": 1,)"),
       }) {
    const auto params = load_consumption_tax_params_from_text(text, LegalDate{2019, 10, 1});
    ASSERT_TRUE(params) << params.error().render();
    EXPECT_EQ(params->standard_rate, (Rate{10, 100}));
  }
}

TEST(ConsumptionTaxLoader, UnreadableDocumentIsAParseErrorForEveryDate) {
  expect_for_every_date({
      {"missing params", edit(builtin(), R"("params")", R"("parameters")"),
       parse_error("missing key `params` in history[0]")},
      {"missing domain", edit(builtin(), R"("domain")", R"("area")"),
       parse_error("missing key `domain` in the document")},
      {"duplicate key",
       edit(builtin(), R"("status": "active",)", R"("status": "active", "status": "active",)"),
       parse_error("duplicate key `status` in history[3]")},
      {"article beyond 16 bits", edit(builtin(), R"("article": 29)", R"("article": 70000)"),
       parse_error("history[0].citation.article: expected an integer from 0 to 65535, found 70000")},
      {"negative numerator", edit(builtin(), R"("numer": 10,)", R"("numer": -10,)"),
       parse_error(
           "history[3].params.standard_rate.numer: expected an integer from 0 to 18446744073709551615, "
           "found a negative integer")},
      {"date as a number",
       edit(builtin(), R"("effective_from": "1997-04-01")", R"("effective_from": 19970401)"),
       parse_error("history[1].effective_from: expected a string, found an integer")},
      // An unreadable document is reported before any zero denominator.
      {"zero denominator and a duplicate key",
       edit(edit(builtin(), kLastReduced, R"("reduced_rate": { "numer": 8, "denom": 0 })"),
            R"("status": "active",)", R"("status": "active", "status": "active",)"),
       parse_error("duplicate key `status` in history[3]")},
  });
}

TEST(ConsumptionTaxLoader, MalformedJsonIsAParseErrorOfTheDocument) {
  constexpr std::string_view kPrefix =
      "JSONのパースに失敗しました: path=consumption_tax/consumption_tax.json, cause=";
  for (const std::string& text : {
           std::string(),
           edit(builtin(), R"("ministry": "財務省")", R"("ministry": "財務省",)"),
           builtin() + "}",
       }) {
    const std::string message = failure(load_consumption_tax_params_from_text(text, LegalDate{2019, 10, 1}));
    EXPECT_TRUE(message.starts_with(kPrefix)) << message;
    EXPECT_GT(message.size(), kPrefix.size()) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
