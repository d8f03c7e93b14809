// The loaders of the daily table and of the retirement allowance's law on
// their built-in documents, and on edited copies that break one thing the
// calculations rely on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/payroll_withholding/loader.hpp"
#include "registry/retirement_income/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::LegalDate;
using tavro::core::Rate;
namespace registry = tavro::registry;
namespace data = tavro::registry::data;

std::string out_of_range(std::string_view date) {
  return "指定した日付は法令の適用期間外です: date=" + std::string(date);
}

std::string parse_error(std::string_view document, std::string_view cause) {
  return "JSONのパースに失敗しました: path=" + std::string(document) + ", cause=" + std::string(cause);
}

TEST(DailyWithholdingLoader, TheTablesOf2026And2027) {
  const auto params = registry::load_daily_withholding_params({2026, 1, 1});
  ASSERT_TRUE(params) << params.error().render();
  EXPECT_EQ(params->label, "令和8年分");
  const auto& t = params->table;
  EXPECT_EQ(t.ko_zero_below, 3500U);
  EXPECT_EQ(t.otsu_below_rate, (Rate{3063, 100000}));
  ASSERT_EQ(t.rows.size(), 205U);
  // The last row: every column, 丙 included, where it lands in the record.
  const auto& last = t.rows.back();
  EXPECT_EQ(last.from, 23900U);
  EXPECT_EQ(last.until, 24000U);
  EXPECT_EQ(last.hei, 738U);
  EXPECT_EQ(t.ko_bands.size(), 9U);
  EXPECT_EQ(t.otsu_bands.size(), 2U);
  ASSERT_EQ(t.hei_bands.size(), 5U);
  EXPECT_EQ(t.hei_bands[4].from, 116500U);
  EXPECT_EQ(t.hei_bands[4].tax, 28486U);
  EXPECT_EQ(t.dependent_deduction_per_person, 50U);
  EXPECT_EQ(t.otsu_deduction_per_person, 50U);

  // From 2027 to the end of the monthly tables' period: rows from 3,700 yen
  // and 甲's fourth band from 58,000 yen.
  for (const LegalDate date : {LegalDate{2027, 1, 1}, LegalDate{2047, 12, 31}}) {
    const auto later = registry::load_daily_withholding_params(date);
    ASSERT_TRUE(later) << later.error().render();
    EXPECT_EQ(later->label, "令和9年分以降");
    EXPECT_EQ(later->table.ko_zero_below, 3700U);
    ASSERT_EQ(later->table.rows.size(), 203U);
    EXPECT_EQ(later->table.rows.back().ko[0], 2220U);
    EXPECT_EQ(later->table.rows.back().hei, 722U);
    EXPECT_EQ(later->table.ko_bands[3].from, 58000U);
    EXPECT_EQ(later->table.otsu_bands[1].tax, 22180U);
    EXPECT_EQ(later->table.otsu_deduction_per_person, 50U);
  }

  EXPECT_EQ(failure(registry::load_daily_withholding_params({2025, 12, 31})), out_of_range("2025-12-31"));
  EXPECT_EQ(failure(registry::load_daily_withholding_params({2048, 1, 1})), out_of_range("2048-01-01"));
}

TEST(DailyWithholdingLoader, RefusesATableTheLookUpCouldNotTrust) {
  constexpr std::string_view kTables = "withholding_tax/daily_2026.json";
  const std::string index(data::daily_withholding_json);
  const std::string daily(data::daily_2026_json);
  expect_for_every_date(
      [&](const std::string& text, LegalDate date) {
        return registry::load_daily_withholding_params_from_text(index, kTables, text, date);
      },
      {{2026, 7, 1}},
      {
          {"a gap between rows", edit(daily, "[3600, 3700,", "[3650, 3700,"),
           parse_error(kTables,
                       "history[0].params.daily_table.rows[1]: "
                       "行は前の行の未満の金額から始まり、その行の未満の金額は以上の金額を超えます")},
          {"丙's bands not from the rows' end",
           edit(daily, R"({ "from": 24000, "tax": 746,)", R"({ "from": 24100, "tax": 746,)"),
           parse_error(kTables,
                       "history[0].params.daily_table.hei_bands[0]: "
                       "帯は最後の行の未満の金額から昇順に並びます")},
          {"a zero denominator in 丙's bands",
           edit(daily, R"("tax": 28486, "excess_rate": { "numer": 4084, "denom": 10000 })",
                R"("tax": 28486, "excess_rate": { "numer": 4084, "denom": 0 })"),
           zero_denominator("withholding_tax/daily_2026.json/daily_table/hei_bands[4]/excess_rate/denom")},
          {"a period other than the index's",
           edit(daily, R"("effective_until": "2026-12-31")", R"("effective_until": "2026-12-30")"),
           parse_error(kTables,
                       "history[0]: 適用期間が索引の 2026-01-01〜2026-12-31 と異なります: "
                       "2026-01-01〜2026-12-30")},
      });
  // The index may name only a built-in daily table document.
  const std::string unknown = edit(index, "daily_2026.json", "daily_2028.json");
  EXPECT_EQ(failure(registry::load_daily_withholding_params_from_index_text(unknown, {2026, 6, 1})),
            parse_error(registry::daily_withholding_document().path,
                        "2026-01-01から適用する期間の params.tables: 未知の税額表の文書です: "
                        "withholding_tax/daily_2028.json"));
}

TEST(RetirementIncomeLoader, PeriodsByPaymentDate) {
  struct Case {
    LegalDate date;
    std::size_t brackets;
    bool short_service;
  };
  const Case cases[] = {
      {{2013, 1, 1}, 6, false},   {{2014, 12, 31}, 6, false}, {{2015, 1, 1}, 7, false},
      {{2021, 12, 31}, 7, false}, {{2022, 1, 1}, 7, true},    {{2047, 12, 31}, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.to_date_str());
    const auto params = registry::load_retirement_income_params(c.date);
    ASSERT_TRUE(params) << params.error().render();
    EXPECT_EQ(params->income_tax.brackets.size(), c.brackets);
    EXPECT_EQ(params->short_service.has_value(), c.short_service);
    EXPECT_EQ(params->officer_max_years, 5U);
    EXPECT_EQ(params->deduction.per_year, 400000U);
    EXPECT_EQ(params->deduction.first_years, 20U);
    EXPECT_EQ(params->deduction.per_year_beyond, 700000U);
    EXPECT_EQ(params->deduction.minimum, 800000U);
    EXPECT_EQ(params->deduction.disability_addition, 1000000U);
    EXPECT_EQ(params->taxable_income_unit, 1000U);
    EXPECT_EQ(params->surtax_factor, (Rate{1021, 1000}));
    EXPECT_EQ(params->no_declaration_rate, (Rate{2042, 10000}));
    EXPECT_EQ(params->municipal_rate, (Rate{6, 100}));
    EXPECT_EQ(params->prefectural_rate, (Rate{4, 100}));
    EXPECT_EQ(params->resident_tax_unit, 100U);
  }
  const auto last = registry::load_retirement_income_params({2022, 1, 1});
  ASSERT_TRUE(last);
  EXPECT_EQ(last->short_service->max_years, 5U);
  EXPECT_EQ(last->short_service->half_limit, 3000000U);
  EXPECT_EQ(last->income_tax.brackets.back().rate, (Rate{45, 100}));
  EXPECT_EQ(last->income_tax.brackets.back().deduction, 4796000U);

  EXPECT_EQ(failure(registry::load_retirement_income_params({2012, 12, 31})), out_of_range("2012-12-31"));
  EXPECT_EQ(failure(registry::load_retirement_income_params({2048, 1, 1})), out_of_range("2048-01-01"));
}

TEST(RetirementIncomeLoader, RefusesFiguresTheCalculationCouldNotTrust) {
  const std::string doc(data::retirement_income_json);
  const auto path = registry::retirement_income_document().path;
  const auto in_2022 = [&](std::string_view where, std::string_view reason) {
    return parse_error(
        path, "2022-01-01から適用する期間の params." + std::string(where) + ": " + std::string(reason));
  };
  expect_for_every_date(
      [](const std::string& text, LegalDate date) {
        return registry::load_retirement_income_params_from_text(text, date);
      },
      {{2026, 2, 10}},
      {
          {"a gap between brackets",
           edit(doc, R"("income_from": 1950001)", R"("income_from": 1950002)", {.after = "令和4年分以降"}),
           in_2022("brackets[1]", "税率表は0から切れ目なく続き、最後の行だけが上限を持ちません")},
          {"a last bracket with an end",
           edit(doc, R"("income_from": 40000001,)",
                R"("income_from": 40000001, "income_to_inclusive": 90000000,)", {.after = "令和4年分以降"}),
           in_2022("brackets[6]", "税率表は0から切れ目なく続き、最後の行だけが上限を持ちません")},
          {"no unit to round the taxable income to",
           edit(doc, R"("taxable_income_unit": 1000)", R"("taxable_income_unit": 0)",
                {.after = "令和4年分以降"}),
           in_2022("taxable_income_unit", "端数処理の単位は1以上です")},
          // Every period is swept: a fault of 2013's shows on a date of 2026.
          {"a zero denominator in an earlier period",
           edit(doc, R"("municipal_rate": { "numer": 6, "denom": 100 })",
                R"("municipal_rate": { "numer": 6, "denom": 0 })"),
           zero_denominator("retirement_income/history[0]/params.municipal_rate.denom")},
      });
}

}  // namespace
