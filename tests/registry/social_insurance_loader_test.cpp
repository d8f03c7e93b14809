// The social insurance loaders on their built-in documents, and on edited
// copies that break one thing the calculations rely on.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/social_insurance/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "core/types/rate.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/law_books.hpp"
#include "registry/social_insurance/loader.hpp"

namespace {

using namespace registry_test;
using tavro::core::GradeRow;
using tavro::core::LegalDate;
using tavro::core::Rate;
namespace registry = tavro::registry;
namespace data = tavro::registry::data;

std::string out_of_range(std::string_view date) {
  return "指定した日付は法令の適用期間外です: date=" + std::string(date);
}

std::string parse_error(std::string_view document, std::string_view cause) {
  return "JSONのパースに失敗しました: path=social_insurance/" + std::string(document) +
         ", cause=" + std::string(cause);
}

TEST(SocialInsuranceLoader, KyokaiKenpoGivesEachFiscalYearsRatesByPremiumMonth) {
  struct Case {
    LegalDate date;
    const char* label;
    Rate tokyo;
    Rate care;
  };
  const Case cases[] = {
      {{2023, 3, 1}, "令和5年度", {1000, 10000}, {182, 10000}},
      {{2024, 2, 29}, "令和5年度", {1000, 10000}, {182, 10000}},
      {{2024, 3, 1}, "令和6年度", {998, 10000}, {160, 10000}},
      {{2025, 3, 1}, "令和7年度", {991, 10000}, {159, 10000}},
      {{2026, 2, 28}, "令和7年度", {991, 10000}, {159, 10000}},
      {{2026, 3, 1}, "令和8年度", {985, 10000}, {162, 10000}},
      {{2040, 12, 1}, "令和8年度", {985, 10000}, {162, 10000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.to_date_str());
    const auto params = registry::load_kyokai_kenpo_params(c.date);
    ASSERT_TRUE(params) << params.error().render();
    EXPECT_EQ(params->label, c.label);
    EXPECT_EQ(params->care_rate, c.care);
    ASSERT_EQ(params->health_rates.size(), 47U);
    const auto& tokyo = params->health_rates[12];
    EXPECT_EQ(tokyo.prefecture, 13U);
    EXPECT_EQ(tokyo.name, "東京");
    EXPECT_EQ(tokyo.rate, c.tokyo);
    EXPECT_EQ(params->health_rates[46].name, "沖縄");
  }
}

TEST(SocialInsuranceLoader, RatesOfTheLevyThePensionAndEmploymentInsurance) {
  const auto support = registry::load_child_support_params({2026, 4, 1});
  ASSERT_TRUE(support) << support.error().render();
  EXPECT_EQ(support->label, "令和8年度");
  EXPECT_EQ(support->rate, (Rate{23, 10000}));

  const auto pension = registry::load_welfare_pension_params({2024, 7, 1});
  ASSERT_TRUE(pension) << pension.error().render();
  EXPECT_EQ(pension->pension_rate, (Rate{183, 1000}));
  EXPECT_EQ(pension->child_contribution_rate, (Rate{36, 10000}));

  // 一般, 農林水産・清酒製造, 建設: employee's then employer's, by the fiscal
  // year of the closing date.
  struct Case {
    LegalDate date;
    const char* label;
    Rate general[2];
    Rate agriculture[2];
    Rate construction[2];
  };
  const Case cases[] = {
      {{2023, 4, 1},
       "令和5年度",
       {{6, 1000}, {95, 10000}},
       {{7, 1000}, {105, 10000}},
       {{7, 1000}, {115, 10000}}},
      {{2025, 3, 31},
       "令和6年度",
       {{6, 1000}, {95, 10000}},
       {{7, 1000}, {105, 10000}},
       {{7, 1000}, {115, 10000}}},
      {{2026, 3, 31},
       "令和7年度",
       {{55, 10000}, {9, 1000}},
       {{65, 10000}, {10, 1000}},
       {{65, 10000}, {11, 1000}}},
      {{2026, 4, 1},
       "令和8年度",
       {{5, 1000}, {85, 10000}},
       {{6, 1000}, {95, 10000}},
       {{6, 1000}, {105, 10000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.to_date_str());
    const auto params = registry::load_employment_insurance_params(c.date);
    ASSERT_TRUE(params) << params.error().render();
    EXPECT_EQ(params->label, c.label);
    EXPECT_EQ(params->general.employee_rate, c.general[0]);
    EXPECT_EQ(params->general.employer_rate, c.general[1]);
    EXPECT_EQ(params->agriculture.employee_rate, c.agriculture[0]);
    EXPECT_EQ(params->agriculture.employer_rate, c.agriculture[1]);
    EXPECT_EQ(params->construction.employee_rate, c.construction[0]);
    EXPECT_EQ(params->construction.employer_rate, c.construction[1]);
  }
}

void expect_row(const GradeRow& row, const GradeRow& expected) {
  EXPECT_EQ(row.grade, expected.grade);
  EXPECT_EQ(row.amount, expected.amount);
  EXPECT_EQ(row.from, expected.from);
  EXPECT_EQ(row.below, expected.below);
  EXPECT_EQ(row.label, expected.label);
}

TEST(SocialInsuranceLoader, GradeTablesAndBonusCaps) {
  const auto params = registry::load_standard_remuneration_params({2026, 4, 1});
  ASSERT_TRUE(params) << params.error().render();
  ASSERT_EQ(params->health_grades.size(), 50U);
  ASSERT_EQ(params->pension_grades.size(), 32U);
  expect_row(params->health_grades[0], {1, 58000, 0, 63000, "1"});
  expect_row(params->health_grades[3], {4, 88000, 83000, 93000, "4(1)"});
  expect_row(params->health_grades[49], {50, 1390000, 1355000, std::nullopt, "50"});
  expect_row(params->pension_grades[0], {1, 88000, 0, 93000, "4(1)"});
  expect_row(params->pension_grades[31], {32, 650000, 635000, std::nullopt, "35(32)"});
  EXPECT_EQ(params->health_bonus_cap_per_fiscal_year, 5730000U);
  EXPECT_EQ(params->pension_bonus_cap_per_month, 1500000U);
  EXPECT_EQ(params->standard_bonus_unit, 1000U);
}

// The day before each document's first period is out of range for all five;
// the loader does not answer for a month before the levy.
TEST(SocialInsuranceLoader, ADateBeforeTheFirstPeriodIsOutOfRange) {
  EXPECT_EQ(failure(registry::load_kyokai_kenpo_params({2023, 2, 28})), out_of_range("2023-02-28"));
  EXPECT_EQ(failure(registry::load_child_support_params({2026, 3, 31})), out_of_range("2026-03-31"));
  EXPECT_EQ(failure(registry::load_standard_remuneration_params({2020, 8, 31})), out_of_range("2020-08-31"));
  EXPECT_EQ(failure(registry::load_welfare_pension_params({2020, 3, 31})), out_of_range("2020-03-31"));
  EXPECT_EQ(failure(registry::load_employment_insurance_params({2023, 3, 31})), out_of_range("2023-03-31"));
}

TEST(SocialInsuranceLoader, TheLawHandleAndACallLookThemUp) {
  const auto books = registry::open_law_books();
  ASSERT_TRUE(books) << books.error().render();
  EXPECT_EQ(books->kyokai_kenpo({2026, 3, 1}).value()->health_rates[12].rate, (Rate{985, 10000}));
  EXPECT_EQ(books->kyokai_kenpo({2026, 2, 28}).value()->label, "令和7年度");
  EXPECT_EQ(failure(books->child_support({2026, 3, 31})), out_of_range("2026-03-31"));
  EXPECT_EQ(books->child_support({2026, 4, 1}).value()->rate, (Rate{23, 10000}));
  EXPECT_EQ(books->standard_remuneration({2026, 4, 1}).value()->pension_grades.size(), 32U);
  EXPECT_EQ(books->welfare_pension({2026, 4, 1}).value()->pension_rate, (Rate{183, 1000}));
  EXPECT_EQ(books->employment_insurance({2026, 3, 31}).value()->general.employee_rate, (Rate{55, 10000}));
  EXPECT_EQ(books->employment_insurance({2026, 4, 1}).value()->general.employee_rate, (Rate{5, 1000}));

  registry::CallBooks call;
  EXPECT_EQ(failure(call.child_support({2026, 3, 31})), out_of_range("2026-03-31"));
  const auto grades = call.standard_remuneration({2026, 4, 1});
  ASSERT_TRUE(grades) << grades.error().render();
  EXPECT_EQ((*grades)->health_grades.size(), 50U);
}

// `text` with the list after `key` emptied.
std::string empty_list(std::string text, std::string_view key) {
  const std::size_t open = text.find('[', text.find(key));
  const std::size_t close = text.find(']', open);
  if (open == std::string::npos || close == std::string::npos) {
    ADD_FAILURE() << "no list after " << key;
    return text;
  }
  return text.erase(open + 1, close - open - 1);
}

struct Refusal {
  const char* label;
  std::function<std::string(std::string_view text, LegalDate date)> load;  // the rendered outcome
  std::function<std::string(std::string_view text)> book;                  // of every period
  std::string text;
  LegalDate date;
  std::string message;
};

template <class Load, class Book>
Refusal refusal(const char* label, Load load, Book book, std::string text, LegalDate date,
                std::string message) {
  return {label,
          [load](std::string_view t, LegalDate d) { return failure(load(t, d)); },
          [book](std::string_view t) { return failure(book(registry::BookRequest{.text = t})); },
          std::move(text),
          date,
          std::move(message)};
}

// Each fault fails the book of its date, with its period named, and the law
// handle's book of every period with the same message. A zero denominator is
// found in every period whatever the date.
TEST(SocialInsuranceLoader, EditedDocumentsAreRefusedNamingTheFault) {
  const std::string kyokai(data::kyokai_kenpo_json);
  const std::string grades(data::standard_remuneration_json);
  const std::string employment(data::employment_insurance_json);
  const std::string pension(data::welfare_pension_json);
  const std::string support(data::child_support_json);
  const auto kyokai_load = registry::load_kyokai_kenpo_params_from_text;
  const auto kyokai_book = [](const registry::BookRequest& r) { return registry::load_kyokai_kenpo_book(r); };
  const auto grades_load = registry::load_standard_remuneration_params_from_text;
  const auto grades_book = [](const registry::BookRequest& r) {
    return registry::load_standard_remuneration_book(r);
  };
  const Place r8{.after = "令和8年度"};
  const auto kyokai_fault = [](std::string_view cause) {
    return parse_error("kyokai_kenpo.json",
                       std::string("2026-03-01から適用する期間の params.") + std::string(cause));
  };
  const auto grades_fault = [](std::string_view cause) {
    return parse_error("standard_remuneration.json",
                       std::string("2020-09-01から適用する期間の params.") + std::string(cause));
  };
  const std::string start_fault = "最初の行は0円から、ほかの行は前の行の未満の金額から始まります";
  const std::string open_fault = "最後の行だけが未満の金額を持ちません";
  const LegalDate grade_day{2026, 4, 1};

  const std::vector<Refusal> cases = {
      // Zero denominators, in a period other than the one in force.
      refusal("kyokai health rate", kyokai_load, kyokai_book,
              edit(kyokai, R"("東京", "rate": { "numer": 985, "denom": 10000 })",
                   R"("東京", "rate": { "numer": 985, "denom": 0 })"),
              {2023, 6, 1}, zero_denominator("kyokai_kenpo/history[3]/params.health_rates[12].rate.denom")),
      refusal("kyokai care rate", kyokai_load, kyokai_book,
              edit(kyokai, R"({ "numer": 182, "denom": 10000 })", R"({ "numer": 182, "denom": 0 })"),
              {2026, 6, 1}, zero_denominator("kyokai_kenpo/history[0]/params.care_rate.denom")),
      refusal(
          "employment rate", registry::load_employment_insurance_params_from_text,
          [](const registry::BookRequest& r) { return registry::load_employment_insurance_book(r); },
          edit(employment, R"("employer_rate": { "numer": 105, "denom": 10000 })",
               R"("employer_rate": { "numer": 105, "denom": 0 })", {.after = "令和8年度"}),
          {2023, 6, 1},
          zero_denominator("employment_insurance/history[3]/params.construction.employer_rate.denom")),
      refusal(
          "contribution rate", registry::load_welfare_pension_params_from_text,
          [](const registry::BookRequest& r) { return registry::load_welfare_pension_book(r); },
          edit(pension, R"({ "numer": 36, "denom": 10000 })", R"({ "numer": 36, "denom": 0 })"), {2026, 6, 1},
          zero_denominator("welfare_pension/history[0]/params.child_contribution_rate.denom")),
      refusal(
          "levy rate", registry::load_child_support_params_from_text,
          [](const registry::BookRequest& r) { return registry::load_child_support_book(r); },
          edit(support, R"("denom": 10000)", R"("denom": 0)"), {2026, 6, 1},
          zero_denominator("child_support/history[0]/params.rate.denom")),
      // Prefectures that are not 1 to 47 in order.
      refusal("prefecture out of order", kyokai_load, kyokai_book,
              edit(kyokai, R"("prefecture": 13)", R"("prefecture": 14)", r8), {2026, 3, 1},
              kyokai_fault("health_rates[12]: 都道府県はコード1から47の順に並びます: prefecture=14")),
      refusal("a prefecture missing", kyokai_load, kyokai_book,
              edit(kyokai, R"(,
          { "prefecture": 47, "name": "沖縄", "rate": { "numer": 944, "denom": 10000 } })",
                   "", r8),
              {2026, 3, 1}, kyokai_fault("health_rates: 都道府県は47です: 46件あります")),
      // Grade tables the lookup could not walk.
      refusal("empty table", grades_load, grades_book, empty_list(grades, R"("pension_grades")"), grade_day,
              grades_fault("pension_grades: 等級表に行がありません")),
      refusal("first row not from 0", grades_load, grades_book,
              edit(grades, R"("grade": 1, "amount": 58000, "from": 0)",
                   R"("grade": 1, "amount": 58000, "from": 1)"),
              grade_day, grades_fault("health_grades[0]: " + start_fault)),
      refusal("gap between rows", grades_load, grades_book,
              edit(grades, R"("amount": 240000, "from": 230000)", R"("amount": 240000, "from": 230001)"),
              grade_day, grades_fault("health_grades[18]: " + start_fault)),
      refusal("grade skipped", grades_load, grades_book,
              edit(grades, R"("grade": 2, "amount": 98000)", R"("grade": 3, "amount": 98000)"), grade_day,
              grades_fault("pension_grades[1]: 等級は1から順に並びます")),
      refusal("a middle row open", grades_load, grades_book,
              edit(grades, R"("from": 130000, "below": 138000)", R"("from": 130000, "below": null)"),
              grade_day, grades_fault("health_grades[9]: " + open_fault)),
      refusal("the top row closed", grades_load, grades_book,
              edit(grades, R"("from": 1355000, "below": null)", R"("from": 1355000, "below": 1400000)"),
              grade_day, grades_fault("health_grades[49]: " + open_fault)),
      refusal("pension amount not a health amount", grades_load, grades_book,
              edit(grades, R"("grade": 32, "amount": 650000)", R"("grade": 32, "amount": 660000)"), grade_day,
              grades_fault("pension_grades[31]: 標準報酬月額 660000 はどの健康保険の等級にもありません")),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.load(c.text, c.date), c.message) << c.label;
    EXPECT_EQ(c.book(c.text), c.message) << c.label;
  }
}

}  // namespace
