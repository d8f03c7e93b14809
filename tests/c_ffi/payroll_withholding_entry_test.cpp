// The salary and bonus withholding entries from the C call to the result, on
// the NTA's own examples of each period and the edges of each table.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

std::int32_t salary_entry(const TavroSalaryWithholdingInput& input, TavroSalaryWithholdingResult* result,
                          char* buffer, std::int32_t length) {
  return tavro_calc_salary_withholding(&input, result, buffer, length);
}

std::int32_t bonus_entry(const TavroBonusWithholdingInput& input, TavroBonusWithholdingResult* result,
                         char* buffer, std::int32_t length) {
  return tavro_calc_bonus_withholding(&input, result, buffer, length);
}

using SalaryCall = EntryCall<TavroSalaryWithholdingResult, TavroSalaryWithholdingInput, salary_entry>;
using BonusCall = EntryCall<TavroBonusWithholdingResult, TavroBonusWithholdingInput, bonus_entry>;

struct Date {
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
};

constexpr Date k2025{2025, 7, 10};
constexpr Date k2026{2026, 7, 10};
constexpr Date k2027{2027, 1, 25};

TavroSalaryWithholdingInput salary(Date date, std::uint64_t pay, std::uint32_t dependents,
                                   std::uint32_t method = TAVRO_PAYROLL_METHOD_TABLE,
                                   std::uint32_t column = TAVRO_PAYROLL_COLUMN_KO) {
  TavroSalaryWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  input.column = column;
  input.method = method;
  input.taxable_pay_amount = pay;
  input.dependents_count = dependents;
  return input;
}

TavroBonusWithholdingInput bonus(Date date, std::uint64_t amount, std::uint64_t previous,
                                 std::uint32_t dependents, std::uint32_t column = TAVRO_PAYROLL_COLUMN_KO,
                                 std::int32_t over_six_months = 0) {
  TavroBonusWithholdingInput input;
  std::memset(&input, 0, sizeof input);
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  input.column = column;
  input.bonus_amount = amount;
  input.previous_month_taxable_pay_amount = previous;
  input.dependents_count = dependents;
  input.bonus_period_over_six_months = over_six_months;
  return input;
}

std::uint64_t salary_tax(const TavroSalaryWithholdingInput& input) {
  SalaryCall call;
  EXPECT_EQ(call.run(input), 0) << call.text();
  return call.result.tax_amount;
}

// The NTA's examples of the electronic rule, one set a period, each with the
// monthly table's tax for the same pay: "税額計算の特例により求めた税額と税額表に
// よる税額との差異".
TEST(SalaryWithholdingEntryTest, NtaExamplesOfTheElectronicRuleAndTheTable) {
  struct Case {
    Date date;
    std::uint64_t pay;
    std::uint32_t dependents;
    std::uint64_t table, electronic;
  };
  const Case cases[] = {
      {k2025, 175000, 2, 670, 640},        {k2025, 446000, 8, 1430, 1370}, {k2025, 775200, 3, 61167, 61170},
      {k2026, 175000, 2, 250, 210},        {k2026, 446000, 8, 1010, 940},  {k2026, 775200, 3, 59477, 59470},
      {k2027, 177000, 2, 150, 110},        {k2027, 446000, 8, 840, 770},   {k2027, 775200, 3, 58787, 58790},
      {{2020, 1, 1}, 175000, 2, 670, 640},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(salary_tax(salary(c.date, c.pay, c.dependents)), c.table) << c.date.year << " " << c.pay;
    EXPECT_EQ(salary_tax(salary(c.date, c.pay, c.dependents, TAVRO_PAYROLL_METHOD_ELECTRONIC)), c.electronic)
        << c.date.year << " " << c.pay;
  }
}

TEST(SalaryWithholdingEntryTest, TheRecordOfEachMethod) {
  SalaryCall table;
  ASSERT_EQ(table.run(salary(k2027, 775200, 3)), 0) << table.text();
  EXPECT_EQ(table.result.tax_amount, 58787U);
  EXPECT_EQ(table.result.column, 1U);
  EXPECT_EQ(table.result.method, 1U);
  EXPECT_EQ(table.result.taxable_pay_amount, 775200U);
  EXPECT_EQ(table.result.dependents_count, 3U);
  EXPECT_STREQ(table.result.row_label, "740,000円を超え790,000円に満たない金額");
  EXPECT_TRUE(untouched_after_label(table.result.row_label, std::strlen(table.result.row_label)));
  EXPECT_EQ(table.result.table_tax_amount, 58787U);
  EXPECT_EQ(table.result.table_deduction_amount, 0U);
  EXPECT_EQ(table.result.employment_income_deduction_amount, 0U);
  EXPECT_EQ(table.result.rate_numer, 0U);
  EXPECT_EQ(table.result.rate_denom, 0U);
  EXPECT_STREQ(table.result.rate_label, "");
  EXPECT_STREQ(table.result.period_label, "令和9年分以降");
  EXPECT_TRUE(table.buffer_untouched_from(0));

  // B = 775,200 − 162,500 − 51,667 − 95,001 = 466,032; × 20.42 % − 36,374 = 58,789.7... → 58,790.
  SalaryCall electronic;
  ASSERT_EQ(electronic.run(salary(k2027, 775200, 3, TAVRO_PAYROLL_METHOD_ELECTRONIC)), 0)
      << electronic.text();
  EXPECT_EQ(electronic.result.tax_amount, 58790U);
  EXPECT_EQ(electronic.result.method, 2U);
  EXPECT_STREQ(electronic.result.row_label, "");
  EXPECT_EQ(electronic.result.employment_income_deduction_amount, 162500U);
  EXPECT_EQ(electronic.result.basic_deduction_amount, 51667U);
  EXPECT_EQ(electronic.result.dependents_deduction_amount, 95001U);
  EXPECT_EQ(electronic.result.taxable_income_amount, 466032U);
  EXPECT_EQ(electronic.result.rate_numer, 2042U);
  EXPECT_EQ(electronic.result.rate_denom, 10000U);
  EXPECT_EQ(electronic.result.rate_deduction_amount, 36374U);
  EXPECT_STREQ(electronic.result.rate_label, "275,000円超579,166円以下: B×20.42%−36,374円");
  EXPECT_STREQ(electronic.result.period_label, "令和9年分以降");
}

// 「源泉徴収税額表の使い方」(令和8年分) の設例: pay 420,000 yen less 63,400 yen
// of social insurance with two dependents (甲); 80,750 yen with no
// declaration filed and no social insurance (乙).
TEST(SalaryWithholdingEntryTest, ExamplesOfHowToUseTheTables) {
  SalaryCall ko;
  ASSERT_EQ(ko.run(salary(k2026, 420000 - 63400, 2)), 0) << ko.text();
  EXPECT_EQ(ko.result.tax_amount, 7020U);
  EXPECT_STREQ(ko.result.row_label, "356,000円以上359,000円未満");

  SalaryCall otsu;
  ASSERT_EQ(otsu.run(salary(k2026, 80750, 0, TAVRO_PAYROLL_METHOD_TABLE, TAVRO_PAYROLL_COLUMN_OTSU)), 0);
  EXPECT_EQ(otsu.result.tax_amount, 2473U);  // 3.063 % of 80,750, fraction dropped
  EXPECT_STREQ(otsu.result.row_label, "105,000円未満");
  EXPECT_EQ(otsu.result.column, 2U);
}

TEST(SalaryWithholdingEntryTest, EdgesOfEachTable) {
  struct Case {
    Date date;
    std::uint32_t column;
    std::uint64_t pay;
    std::uint32_t dependents;
    std::uint64_t tax;
  };
  constexpr std::uint32_t ko = TAVRO_PAYROLL_COLUMN_KO;
  constexpr std::uint32_t otsu = TAVRO_PAYROLL_COLUMN_OTSU;
  const Case cases[] = {
      // 令和2年分〜令和7年分
      {k2025, ko, 87999, 0, 0},
      {k2025, ko, 88000, 0, 130},
      {k2025, ko, 739999, 0, 73080},
      {k2025, ko, 740000, 0, 73390},
      {k2025, ko, 3500000, 0, 1125620},
      {k2025, ko, 3500002, 0, 1125620},
      {k2025, ko, 3500003, 0, 1125621},
      {k2025, otsu, 87999, 0, 2695},
      {k2025, otsu, 88000, 0, 3200},
      {k2025, otsu, 740000, 0, 259800},
      {k2025, otsu, 1700000, 0, 651900},
      // 令和8年分
      {k2026, ko, 104999, 0, 0},
      {k2026, ko, 105000, 0, 170},
      {k2026, ko, 739999, 7, 26110},
      {k2026, ko, 740000, 7, 26410},
      {k2026, ko, 2130000, 0, 549440},
      {k2026, otsu, 104999, 0, 3216},
      {k2026, otsu, 105000, 0, 3800},
      {k2026, otsu, 1710000, 0, 655400},
      // 令和9年分以降
      {k2027, ko, 110999, 0, 0},
      {k2027, ko, 111000, 0, 140},
      {k2027, ko, 740000, 0, 71000},
      {k2027, otsu, 111000, 0, 4000},
      {k2027, otsu, 740000, 0, 259000},
      {k2027, otsu, 1720000, 0, 659300},
      // The last day of a period and the first of the next.
      {{2025, 12, 31}, ko, 100000, 0, 720},
      {{2026, 1, 1}, ko, 100000, 0, 0},
      {{2026, 12, 31}, ko, 110000, 0, 380},
      {{2027, 1, 1}, ko, 110000, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(salary_tax(salary(c.date, c.pay, c.dependents, TAVRO_PAYROLL_METHOD_TABLE, c.column)), c.tax)
        << c.date.year << "-" << int{c.date.month} << " column " << c.column << " pay " << c.pay;
  }
}

TEST(SalaryWithholdingEntryTest, DependentsBeyondSevenAndDeclaredOnes) {
  // 甲: the seven-dependent tax of the row (2,620) less 1,610 a further person, never below 0.
  SalaryCall eight;
  ASSERT_EQ(eight.run(salary(k2026, 446000, 8)), 0);
  EXPECT_EQ(eight.result.tax_amount, 1010U);
  EXPECT_EQ(eight.result.table_tax_amount, 2620U);
  EXPECT_EQ(eight.result.table_deduction_amount, 1610U);
  EXPECT_EQ(salary_tax(salary(k2026, 446000, 10)), 0U);
  EXPECT_EQ(salary_tax(salary(k2026, 3600000, 9)), 1080000 + 45945 - 2 * 1610U);
  // 乙: the row's tax (20,400) less 1,610 a declared dependent.
  SalaryCall otsu;
  ASSERT_EQ(otsu.run(salary(k2026, 201500, 2, TAVRO_PAYROLL_METHOD_TABLE, TAVRO_PAYROLL_COLUMN_OTSU)), 0);
  EXPECT_EQ(otsu.result.tax_amount, 17180U);
  EXPECT_EQ(otsu.result.table_tax_amount, 20400U);
  EXPECT_EQ(otsu.result.table_deduction_amount, 3220U);
  // The electronic rule counts every dependent at 31,667 yen.
  EXPECT_EQ(salary_tax(salary(k2026, 2000000, 0, TAVRO_PAYROLL_METHOD_ELECTRONIC)), 492800U);
  EXPECT_EQ(salary_tax(salary(k2026, 2000000, 10, TAVRO_PAYROLL_METHOD_ELECTRONIC)), 365440U);
}

TEST(SalaryWithholdingEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  const std::string input = "源泉徴収入力が無効です: field=";
  // The codes and the dependents first, whatever the date.
  ExpectFailure<SalaryCall>(salary({2019, 2, 30}, 1, 0, TAVRO_PAYROLL_METHOD_TABLE, 0),
                            input + "column, reason=未知の税額表の欄です: 0");
  ExpectFailure<SalaryCall>(salary(k2026, 1, 0, TAVRO_PAYROLL_METHOD_TABLE, 4),
                            input + "column, reason=未知の税額表の欄です: 4");
  ExpectFailure<SalaryCall>(salary({2019, 2, 30}, 1, 70000, 3),
                            input + "method, reason=未知の計算方法です: 3");
  ExpectFailure<SalaryCall>(
      salary({2019, 1, 1}, 1, 0, TAVRO_PAYROLL_METHOD_ELECTRONIC, TAVRO_PAYROLL_COLUMN_OTSU),
      input + "method, reason=電算機計算の特例は甲欄の給与にだけ使えます");
  ExpectFailure<SalaryCall>(
      salary({2019, 2, 30}, 1, 65536),
      input + "dependents_count, reason=扶養親族等の数は65535人以下で指定してください: 65536");
  ExpectFailure<SalaryCall>(salary({2019, 12, 31}, 1, 0),
                            "指定した日付は法令の適用期間外です: date=2019-12-31");
  ExpectFailure<SalaryCall>(
      salary({2026, 2, 29}, 1, 0),
      "無効な日付です: date=2026-02-29, reason=指定された月の日数を超えています: max_day=28");
  ExpectFailure<SalaryCall>(salary(k2026, kMax, 0),
                            "計算中に整数オーバーフローが発生しました: step=rate_apply: " +
                                std::to_string(kMax - 3500000) + " * 45945");
  // The largest pay is exact through the electronic rule (in 128 bits) and its tax fits.
  EXPECT_GT(salary_tax(salary(k2026, kMax, 65535, TAVRO_PAYROLL_METHOD_ELECTRONIC)), 0U);

  SalaryCall short_buffer;
  ASSERT_EQ(short_buffer.run(salary(k2026, 1, 0, TAVRO_PAYROLL_METHOD_TABLE, 3), 10), 1);
  EXPECT_EQ(std::string(short_buffer.buffer.data()), input.substr(0, 9));
  EXPECT_TRUE(short_buffer.buffer_untouched_from(10));
  EXPECT_TRUE(short_buffer.result_untouched());
}

TEST(SalaryWithholdingEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<SalaryCall>(salary(k2026, 300000, 1));
  ExpectUnusableArgumentsWriteNothing<SalaryCall>(salary(k2026, 300000, 1, 9));
  SalaryCall call;
  EXPECT_EQ(tavro_calc_salary_withholding(nullptr, &call.result, call.buffer.data(), kBufferLength), -1);
  EXPECT_TRUE(call.result_untouched());
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

// 「源泉徴収税額表の使い方」(令和8年分) の設例: a bonus of 554,000 yen less 85,593
// yen of social insurance, last month's pay 196,616 yen, two dependents.
TEST(BonusWithholdingEntryTest, ExampleOfHowToUseTheRateTable) {
  BonusCall call;
  ASSERT_EQ(call.run(bonus(k2026, 554000 - 85593, 196616, 2)), 0) << call.text();
  EXPECT_EQ(call.result.tax_amount, 9564U);
  EXPECT_EQ(call.result.applied_rate_numer, 2042U);
  EXPECT_EQ(call.result.applied_rate_denom, 100000U);
  EXPECT_EQ(call.result.used_monthly_table, 0U);
  EXPECT_EQ(call.result.column, 1U);
  EXPECT_EQ(call.result.bonus_amount, 468407U);
  EXPECT_EQ(call.result.previous_month_taxable_pay_amount, 196616U);
  EXPECT_EQ(call.result.dependents_count, 2U);
  EXPECT_STREQ(call.result.rate_label, "143千円以上276千円未満");
  EXPECT_EQ(call.result.divisor, 0U);
  EXPECT_EQ(call.result.monthly_table_amount, 0U);
  EXPECT_STREQ(call.result.monthly_row_label, "");
  EXPECT_STREQ(call.result.period_label, "令和8年分");
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

// タックスアンサー No.2523 の計算例, as the page gave them on the 令和7年分 tables.
TEST(BonusWithholdingEntryTest, NtaExamplesOfEachRoute) {
  BonusCall rate;
  ASSERT_EQ(rate.run(bonus(k2025, 389558, 285454, 3)), 0);
  EXPECT_EQ(rate.result.tax_amount, 7954U);
  EXPECT_EQ(rate.result.applied_rate_numer, 2042U);
  EXPECT_STREQ(rate.result.rate_label, "171千円以上295千円未満");

  // More than ten times last month's pay: (16,950 − 1,930) × 6.
  BonusCall ten_times;
  ASSERT_EQ(ten_times.run(bonus(k2025, 1668062, 166531, 1)), 0);
  EXPECT_EQ(ten_times.result.tax_amount, 90120U);
  EXPECT_EQ(ten_times.result.used_monthly_table, 1U);
  EXPECT_EQ(ten_times.result.applied_rate_numer, 0U);
  EXPECT_EQ(ten_times.result.applied_rate_denom, 0U);
  EXPECT_STREQ(ten_times.result.rate_label, "");
  EXPECT_EQ(ten_times.result.divisor, 6U);
  EXPECT_EQ(ten_times.result.bonus_share_amount, 278010U);
  EXPECT_EQ(ten_times.result.monthly_table_amount, 444541U);
  EXPECT_EQ(ten_times.result.monthly_tax_amount, 16950U);
  EXPECT_EQ(ten_times.result.previous_month_tax_amount, 1930U);
  EXPECT_STREQ(ten_times.result.monthly_row_label, "443,000円以上446,000円未満");

  // No pay last month: 530 × 6.
  BonusCall no_pay;
  ASSERT_EQ(no_pay.run(bonus(k2025, 769300, 0, 1)), 0);
  EXPECT_EQ(no_pay.result.tax_amount, 3180U);
  EXPECT_EQ(no_pay.result.bonus_share_amount, 128216U);
  EXPECT_EQ(no_pay.result.monthly_tax_amount, 530U);
  EXPECT_EQ(no_pay.result.previous_month_tax_amount, 0U);
}

// The same page's examples as revised for the 令和8年分 tables.
TEST(BonusWithholdingEntryTest, NtaExamplesOfEachRouteOn2026Tables) {
  struct Case {
    std::uint64_t bonus, previous;
    std::uint32_t dependents;
    std::uint64_t tax, monthly_tax, previous_month_tax;
  };
  const Case cases[] = {
      {389558, 285454, 3, 7954, 0, 0},           // 2.042 %
      {1668062, 166531, 1, 87540, 16100, 1510},  // (16,100 − 1,510) × 6
      {769300, 0, 0, 7800, 1300, 0},             // 1,300 × 6
  };
  for (const auto& c : cases) {
    BonusCall call;
    ASSERT_EQ(call.run(bonus(k2026, c.bonus, c.previous, c.dependents)), 0) << call.text();
    EXPECT_EQ(call.result.tax_amount, c.tax) << c.bonus;
    EXPECT_EQ(call.result.monthly_tax_amount, c.monthly_tax) << c.bonus;
    EXPECT_EQ(call.result.previous_month_tax_amount, c.previous_month_tax) << c.bonus;
  }
}

TEST(BonusWithholdingEntryTest, RoutesAtTheirEdges) {
  const auto tax_and_route = [](const TavroBonusWithholdingInput& input) {
    BonusCall call;
    EXPECT_EQ(call.run(input), 0) << call.text();
    return std::pair{call.result.tax_amount, call.result.used_monthly_table};
  };
  // Exactly ten times last month's pay stays with the rate table (4.084 % for 200,000 yen, no dependents).
  EXPECT_EQ(tax_and_route(bonus(k2026, 2000000, 200000, 0)),
            (std::pair<std::uint64_t, std::uint32_t>{81680, 0}));
  EXPECT_EQ(tax_and_route(bonus(k2026, 2000001, 200000, 0)).second, 1U);
  // A bonus period over six months: a twelfth, 100,000 yen, in the 令和2年分 table's row (720 yen), times 12.
  EXPECT_EQ(tax_and_route(bonus(k2025, 1200000, 0, 0, TAVRO_PAYROLL_COLUMN_KO, 1)),
            (std::pair<std::uint64_t, std::uint32_t>{8640, 1}));
  // 乙 on the rate table: 30.63 % whatever the dependents.
  EXPECT_EQ(tax_and_route(bonus(k2026, 500000, 300000, 5, TAVRO_PAYROLL_COLUMN_OTSU)),
            (std::pair<std::uint64_t, std::uint32_t>{153150, 0}));
  // 乙 through the monthly table with a declared dependent: (3,063 − 1,610) × 6.
  EXPECT_EQ(tax_and_route(bonus(k2026, 600000, 0, 1, TAVRO_PAYROLL_COLUMN_OTSU)),
            (std::pair<std::uint64_t, std::uint32_t>{8718, 1}));
  // Seven dependents or more share the rate table's last column.
  EXPECT_EQ(tax_and_route(bonus(k2026, 500000, 316999, 7)), tax_and_route(bonus(k2026, 500000, 316999, 30)));
}

TEST(BonusWithholdingEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  const std::string input = "源泉徴収入力が無効です: field=";
  ExpectFailure<BonusCall>(bonus({2019, 2, 30}, 1, 1, 0, 0),
                           input + "column, reason=未知の税額表の欄です: 0");
  ExpectFailure<BonusCall>(
      bonus({2019, 2, 30}, 1, 1, 65536),
      input + "dependents_count, reason=扶養親族等の数は65535人以下で指定してください: 65536");
  ExpectFailure<BonusCall>(bonus({2019, 12, 31}, 1, 1, 0),
                           "指定した日付は法令の適用期間外です: date=2019-12-31");
  ExpectFailure<BonusCall>(
      bonus(k2026, kMax, kMax, 0),
      "計算中に整数オーバーフローが発生しました: step=rate_apply: " + std::to_string(kMax) + " * 45945");
}

TEST(BonusWithholdingEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<BonusCall>(bonus(k2026, 500000, 300000, 1));
  BonusCall call;
  EXPECT_EQ(tavro_calc_bonus_withholding(nullptr, &call.result, call.buffer.data(), kBufferLength), -1);
  EXPECT_TRUE(call.result_untouched());
}

}  // namespace
