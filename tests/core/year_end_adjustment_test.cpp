// The year-end adjustment on the law of 2025 and 2026 typed out by hand:
// the NTA's own worked examples column by column, then each step at the
// edges of its tables, then the faults. Expected amounts come from the
// booklets or are written as the arithmetic of the law, never from the code.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/domains/income_tax/year_end_adjustment/calculator.hpp"
#include "core/domains/income_tax/year_end_adjustment/employment_income.hpp"
#include "income_tax_tables.hpp"
#include "support.hpp"
#include "year_end_adjustment_tables.hpp"

namespace {

using namespace tavro::core;
using tavro::core_test::deductions_2025;
using tavro::core_test::deductions_2026;
using tavro::core_test::failure;
using tavro::core_test::income_tax_since_2015;
using tavro::core_test::kMax;
using tavro::core_test::not_applicable_message;
using tavro::core_test::overflow_message;
using tavro::core_test::year_end_adjustment_2025;
using tavro::core_test::year_end_adjustment_2026;

std::string input_message(std::string_view field, std::string_view reason) {
  return "年末調整の入力が無効です: field=" + std::string(field) + ", reason=" + std::string(reason);
}

// One employee's year, built up a part at a time for a table row.
struct Employee {
  YearEndAdjustmentContext context;

  explicit Employee(std::uint16_t year, Amount salary, Amount withheld = 0) {
    context.year = year;
    context.salary_amount = salary;
    context.withheld_tax_amount = withheld;
  }

#define TAVRO_SETTER(name, member)     \
  Employee name(Amount amount) const { \
    Employee e = *this;                \
    e.context.member = amount;         \
    return e;                          \
  }
  TAVRO_SETTER(other_income, other_income_amount)
  TAVRO_SETTER(social_insurance, social_insurance_amount)
  TAVRO_SETTER(mutual_aid, small_enterprise_mutual_aid_amount)
  TAVRO_SETTER(general_new, life_insurance.new_general_paid_amount)
  TAVRO_SETTER(general_old, life_insurance.old_general_paid_amount)
  TAVRO_SETTER(care_medical, life_insurance.new_care_medical_paid_amount)
  TAVRO_SETTER(pension_new, life_insurance.new_pension_paid_amount)
  TAVRO_SETTER(pension_old, life_insurance.old_pension_paid_amount)
  TAVRO_SETTER(earthquake, earthquake.earthquake_amount)
  TAVRO_SETTER(old_long_term, earthquake.old_long_term_damage_amount)
  TAVRO_SETTER(housing_loan_credit, housing_loan_credit_amount)
#undef TAVRO_SETTER

  Employee spouse(Amount income, bool elderly = false, Disability disability = Disability::None) const {
    Employee e = *this;
    e.context.spouse = YearEndSpouse{income, elderly, disability};
    return e;
  }
  Employee dependents(std::uint16_t YearEndDependents::*category, std::uint16_t count) const {
    Employee e = *this;
    e.context.dependents.*category = count;
    return e;
  }
  Employee disabled(Disability self) const {
    Employee e = *this;
    e.context.taxpayer_disability = self;
    return e;
  }
  Employee family(FamilyStatus status) const {
    Employee e = *this;
    e.context.family_status = status;
    return e;
  }
  Employee working_student() const {
    Employee e = *this;
    e.context.is_working_student = true;
    return e;
  }
  Employee specific_relatives(std::vector<Amount> incomes) const {
    Employee e = *this;
    e.context.specific_relative_count = incomes.size();
    for (std::size_t i = 0; i < incomes.size() && i < kMaxSpecificRelatives; ++i) {
      e.context.specific_relative_incomes[i] = incomes[i];
    }
    return e;
  }
};

using D = YearEndDependents;

Result<YearEndAdjustmentResult> adjust(const Employee& employee) {
  const bool is_2025 = employee.context.year == 2025;
  // The result's tax step borrows its label from the income tax parameters,
  // which must outlive it.
  static const IncomeTaxParams income_tax = income_tax_since_2015();
  return calculate_year_end_adjustment(employee.context,
                                       is_2025 ? year_end_adjustment_2025() : year_end_adjustment_2026(),
                                       is_2025 ? deductions_2025() : deductions_2026(), income_tax);
}

// Every column of a withholding record's adjustment, ⑨ to ㉗.
struct Columns {
  Amount employment_income;       // ⑨
  Amount income_adjustment;       // ⑩
  Amount adjusted_income;         // ⑪
  Amount social_insurance;        // ⑫⑬
  Amount mutual_aid;              // ⑭
  Amount life_insurance;          // ⑮
  Amount earthquake;              // ⑯
  Amount spouse;                  // ⑰
  Amount specific_relative;       // ⑱
  Amount dependent_and_personal;  // ⑲
  Amount basic;                   // ⑳
  Amount total_deduction;         // ㉑
  Amount taxable_income;          // ㉒
  Amount computed_tax;            // ㉓
  Amount housing_loan_credit;     // ㉔
  Amount annual_income_tax;       // ㉕
  Amount annual_tax;              // ㉖
  Amount over_withheld;           // ㉗ 超過額
  Amount under_withheld;          // ㉗ 不足額
};

void expect_columns(const YearEndAdjustmentResult& r, const Columns& c, const char* name) {
  EXPECT_EQ(r.employment_income_amount, c.employment_income) << name << " ⑨";
  EXPECT_EQ(r.income_adjustment_deduction_amount, c.income_adjustment) << name << " ⑩";
  EXPECT_EQ(r.adjusted_employment_income_amount, c.adjusted_income) << name << " ⑪";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::SocialInsurance), c.social_insurance) << name << " ⑫⑬";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::SmallEnterpriseMutualAid), c.mutual_aid) << name << " ⑭";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::LifeInsurance), c.life_insurance) << name << " ⑮";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::EarthquakeInsurance), c.earthquake) << name << " ⑯";
  EXPECT_EQ(r.spouse_deduction_amount, c.spouse) << name << " ⑰";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::SpecificRelative), c.specific_relative) << name << " ⑱";
  EXPECT_EQ(r.dependent_and_personal_deduction_amount, c.dependent_and_personal) << name << " ⑲";
  EXPECT_EQ(r.line_amount(YearEndDeductionKind::Basic), c.basic) << name << " ⑳";
  EXPECT_EQ(r.total_deduction_amount, c.total_deduction) << name << " ㉑";
  EXPECT_EQ(r.taxable_income_amount, c.taxable_income) << name << " ㉒";
  EXPECT_EQ(r.computed_tax.base_tax_amount, c.computed_tax) << name << " ㉓";
  EXPECT_EQ(r.housing_loan_credit_applied_amount, c.housing_loan_credit) << name << " ㉔";
  EXPECT_EQ(r.annual_income_tax_amount, c.annual_income_tax) << name << " ㉕";
  EXPECT_EQ(r.annual_tax_amount, c.annual_tax) << name << " ㉖";
  EXPECT_EQ(r.over_withheld_amount, c.over_withheld) << name << " ㉗ 超過額";
  EXPECT_EQ(r.under_withheld_amount, c.under_withheld) << name << " ㉗ 不足額";
}

// The employee of the booklets' main example (山川太郎): salaries and bonuses
// of 8,970,000 yen; a spouse in the household; a general dependent, a
// specific one (19 to 22) and a cohabiting parent over 70 who is disabled;
// a specific relative earning 1,000,000 yen; the premiums and the housing
// loan credit of the example.
Employee booklet_example(std::uint16_t year, Amount withheld, Amount spouse_income) {
  return Employee(year, 8970000, withheld)
      .social_insurance(1386102)
      .general_new(80000)
      .general_old(35000)
      .care_medical(80000)
      .pension_new(30000)
      .pension_old(90000)
      .earthquake(42000)
      .old_long_term(14800)
      .spouse(spouse_income)
      .dependents(&D::aged_23_to_69, 1)
      .dependents(&D::aged_19_to_22, 1)
      .dependents(&D::elderly_cohabiting_parent, 1)
      .dependents(&D::disabled_general, 1)
      .specific_relatives({1000000})
      .housing_loan_credit(76500);
}

// ---------------------------------------------------------------- the NTA's worked examples

TEST(YearEndAdjustmentTest, TheBookletsWorkedExamplesColumnByColumn) {
  struct Case {
    const char* name;
    Employee employee;
    Columns columns;
  };
  const Case cases[] = {
      // 「令和8年分 年末調整のしかた」 pp. 57-59 (110rei.pdf): salaries 7,170,000
      // and bonuses 1,800,000; withheld 79,170 + 77,500. The life insurance
      // is general 60,000 (raised: a dependent under 23), care 40,000,
      // pension 47,500, held to 120,000; the earthquake deduction
      // 42,000 + 12,400 held to 50,000.
      {"2026 設例 (山川太郎)",
       booklet_example(2026, 156670, 500000),
       {7020000, 47000, 6973000, 1386102, 0, 120000, 50000, 380000, 410000, 1860000, 620000, 4826102, 2146000,
        117100, 76500, 40600, 41400, 115270, 0}},
      // The same booklet's example of settling the difference (参考資料
      // 「過不足額の精算の設例」, 鈴木一郎): old general 50,200 gives 37,550 and
      // new pension 56,000 gives 34,000.
      {"2026 過不足額の精算の設例 (鈴木一郎)",
       Employee(2026, 4390000, 51845)
           .social_insurance(641525)
           .general_old(50200)
           .pension_new(56000)
           .earthquake(45000)
           .spouse(0)
           .dependents(&D::aged_23_to_69, 1),
       {3070400, 0, 3070400, 641525, 0, 71550, 45000, 380000, 0, 380000, 1040000, 2558075, 512000, 25600, 0,
        25600, 26100, 25745, 0}},
      // 「令和7年分 年末調整のしかた」 pp. 57-58: the same employee under the law
      // of 2025 (spouse's income 400,000; basic deduction 580,000). The
      // booklet's tax withheld is not used here: with none, ㉗ is ㉖ short.
      {"2025 設例 (山川太郎)",
       booklet_example(2025, 0, 400000),
       {7020000, 47000, 6973000, 1386102, 0, 120000, 50000, 380000, 410000, 1860000, 580000, 4786102, 2186000,
        121100, 76500, 44600, 45500, 0, 45500}},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    expect_columns(*result, c.columns, c.name);
  }
}

TEST(YearEndAdjustmentTest, TheLinesComeInKindOrderWithTheirLabels) {
  const auto result = adjust(booklet_example(2026, 156670, 500000));
  ASSERT_TRUE(result) << failure(result);
  const char* labels[] = {"社会保険料控除",   "小規模企業共済等掛金控除",
                          "生命保険料控除",   "地震保険料控除",
                          "配偶者控除",       "配偶者特別控除",
                          "特定親族特別控除", "扶養控除",
                          "障害者控除",       "寡婦控除",
                          "ひとり親控除",     "勤労学生控除",
                          "基礎控除"};
  const Amount amounts[] = {1386102, 0, 120000, 50000, 380000, 0, 410000, 1590000, 270000, 0, 0, 0, 620000};
  for (std::size_t i = 0; i < kYearEndDeductionKindCount; ++i) {
    EXPECT_EQ(static_cast<std::size_t>(result->lines[i].kind), i);
    EXPECT_EQ(result->lines[i].label, labels[i]);
    EXPECT_EQ(result->lines[i].amount, amounts[i]) << labels[i];
  }
  ASSERT_EQ(result->computed_tax.steps.size(), 1U);
  EXPECT_EQ(result->computed_tax.steps[0].label, "195万円超330万円以下");
  EXPECT_FALSE(result->computed_tax.reconstruction_tax_applied);
}

// ---------------------------------------------------------------- ⑨ ⑩ ⑪

TEST(YearEndAdjustmentTest, EmploymentIncomeFollowsTheTableAtEveryBandEdge) {
  const auto p2025 = year_end_adjustment_2025();
  const auto p2026 = year_end_adjustment_2026();
  struct Case {
    const YearEndAdjustmentParams& params;
    Amount salary;
    Amount income;
  };
  const Case cases[] = {
      {p2025, 0, 0},
      {p2025, 650999, 0},
      {p2025, 651000, 1000},
      {p2025, 1899999, 1249999},
      {p2025, 1900000, 1250000},
      // The table, not the formula: a whole 4,000-yen row gives one amount
      // (the formula would give 1,252,799 here).
      {p2025, 1903999, 1250000},
      {p2025, 1904000, 1252800},
      {p2025, 3599999, 2437200},  // the row from 3,596,000
      {p2025, 3600000, 2440000},
      {p2025, 6599999, 4836800},
      {p2025, 6600000, 4840000},
      {p2025, 7654321, 5788888},  // 令和7年分 p. 36: 5,788,888.9 cut
      {p2025, 8499999, 6549999},
      {p2025, 8500000, 6550000},
      {p2025, 20000000, 18050000},

      {p2026, 740999, 0},
      {p2026, 741000, 1000},
      {p2026, 1360000, 620000},
      {p2026, 2190999, 1450999},
      {p2026, 2191000, 1451000},  // the three rows of their own
      {p2026, 2192999, 1451000},
      {p2026, 2193000, 1453000},
      {p2026, 2195999, 1453000},
      {p2026, 2196000, 1456000},
      {p2026, 2199999, 1456000},
      {p2026, 2200000, 1460000},
      {p2026, 2203999, 1460000},
      {p2026, 2204000, 1462800},
      {p2026, 4390000, 3070400},
      {p2026, 6599999, 4836800},
      {p2026, 6600000, 4840000},
      {p2026, 8970000, 7020000},
  };
  for (const auto& c : cases) {
    const auto income = calculate_employment_income(c.salary, c.params.employment_income_bands);
    ASSERT_TRUE(income) << c.salary << ": " << failure(income);
    EXPECT_EQ(*income, c.income) << c.salary;
  }
}

TEST(YearEndAdjustmentTest, IncomeAdjustmentIsRoundedUpAndCapped) {
  const IncomeAdjustmentParams params = year_end_adjustment_2026().income_adjustment;
  struct Case {
    Amount salary;
    bool qualifies;
    Amount deduction;
  };
  const Case cases[] = {
      {8500000, true, 0},     {8500001, true, 1},  // 0.1 rounded up
      {8765432, true, 26544},                      // 令和7年分 p. 37: 26,543.2 rounded up
      {8970000, true, 47000}, {10000000, true, 150000}, {20000000, true, 150000}, {9000000, false, 0},
  };
  for (const auto& c : cases) {
    const auto deduction = calculate_income_adjustment_deduction(c.salary, c.qualifies, params);
    ASSERT_TRUE(deduction) << c.salary << ": " << failure(deduction);
    EXPECT_EQ(*deduction, c.deduction) << c.salary;
  }
}

TEST(YearEndAdjustmentTest, WhoTheIncomeAdjustmentIsFor) {
  const Employee base(2026, 9000000);
  struct Case {
    const char* name;
    Employee employee;
    Amount deduction;
  };
  const Case cases[] = {
      {"nobody to care for", base, 0},
      {"a dependent under 16", base.dependents(&D::under_16, 1), 50000},
      {"a dependent of 16 to 18", base.dependents(&D::aged_16_to_18, 1), 50000},
      {"a dependent of 19 to 22", base.dependents(&D::aged_19_to_22, 1), 50000},
      {"a child under 23 whom the spouse claims", base.dependents(&D::others_under_23, 1), 50000},
      {"a dependent of 23 to 69 only", base.dependents(&D::aged_23_to_69, 1), 0},
      {"a specific relative is no dependent", base.specific_relatives({1000000}), 0},
      {"specially disabled", base.disabled(Disability::Special), 50000},
      {"disabled, not specially", base.disabled(Disability::General), 0},
      {"a specially disabled spouse", base.spouse(0, false, Disability::Special), 50000},
      {"... living together", base.spouse(0, false, Disability::SpecialCohabiting), 50000},
      {"... earning above the spouse limit", base.spouse(620001, false, Disability::Special), 0},
      {"a specially disabled dependent",
       base.dependents(&D::aged_23_to_69, 1).dependents(&D::disabled_special, 1), 50000},
      {"... living together",
       base.dependents(&D::elderly_other, 1).dependents(&D::disabled_special_cohabiting, 1), 50000},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    EXPECT_EQ(result->income_adjustment_deduction_amount, c.deduction) << c.name;
  }
}

// ---------------------------------------------------------------- ⑮ ⑯

TEST(YearEndAdjustmentTest, LifeInsuranceAndTheRaisedCeilingOf2026) {
  const Employee y2026(2026, 5000000);
  const Employee y2025(2025, 5000000);
  const Employee child2026 = y2026.dependents(&D::under_16, 1);
  const Employee child2025 = y2025.dependents(&D::under_16, 1);
  struct Case {
    const char* name;
    Employee employee;
    Amount deduction;
  };
  const Case cases[] = {
      {"new 20,001: a fraction of a yen rounded up", y2026.general_new(20001), 20001},
      {"new 100,000 without a young dependent", y2026.general_new(100000), 40000},
      {"... with one under 23 in 2026", child2026.general_new(100000), 55000},
      {"... the spouse's child under 23 counts too",
       y2026.dependents(&D::others_under_23, 1).general_new(100000), 55000},
      {"... and in 2025 no raise", child2025.general_new(100000), 40000},
      {"raised: 30,001 rounded up", child2026.general_new(30001), 30001},
      {"raised: 60,000", child2026.general_new(60000), 45000},
      {"raised: 120,000 and above", child2026.general_new(130000), 60000},
      {"raised applies to the general category only", child2026.pension_new(100000), 40000},
      {"... not to care and medical", child2026.care_medical(100000), 40000},
      {"both kinds: held to 40,000 without a young dependent", y2026.general_new(50000).general_old(50000),
       40000},
      {"... to 60,000 with one", child2026.general_new(50000).general_old(50000), 60000},
      {"old alone is better than both together", y2026.general_new(10000).general_old(100000), 50000},
      {"... raised, both together is better", child2026.general_new(10000).general_old(100000), 60000},
      {"old 120,000 alone", y2025.general_old(120000), 50000},
      {"the three categories held to 120,000",
       child2026.general_new(200000).care_medical(200000).pension_new(200000), 120000},
      {"two categories raised", child2026.general_new(200000).care_medical(200000), 100000},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::LifeInsurance), c.deduction) << c.name;
  }
}

TEST(YearEndAdjustmentTest, EarthquakeInsurance) {
  const Employee base(2026, 5000000);
  struct Case {
    Employee employee;
    Amount deduction;
  };
  const Case cases[] = {
      {base.earthquake(30000), 30000},
      {base.earthquake(60000), 50000},
      {base.old_long_term(10000), 10000},
      {base.old_long_term(14800), 12400},
      {base.old_long_term(14801), 12401},  // 12,400.5 rounded up
      {base.old_long_term(20000), 15000},
      {base.old_long_term(30000), 15000},
      {base.earthquake(42000).old_long_term(14800), 50000},
      {base.earthquake(30000).old_long_term(14800), 42400},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << failure(result);
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::EarthquakeInsurance), c.deduction)
        << c.employee.context.earthquake.earthquake_amount << " + "
        << c.employee.context.earthquake.old_long_term_damage_amount;
  }
}

// ---------------------------------------------------------------- ⑰ ⑱ ⑲

TEST(YearEndAdjustmentTest, SpouseDeductionOrSpecialDeductionAtTheLimits) {
  // A salary giving a total income of exactly 9,000,000 (2025 and 2026
  // alike above 6,600,000 yen): 10,950,000 - 1,950,000.
  struct Case {
    const char* name;
    Employee employee;
    Amount spouse;
    Amount special;
  };
  const Case cases[] = {
      {"2025: at the spouse limit", Employee(2025, 5000000).spouse(580000), 380000, 0},
      {"2025: one yen above it", Employee(2025, 5000000).spouse(580001), 0, 380000},
      {"2026: 600,000 qualifies", Employee(2026, 5000000).spouse(600000), 380000, 0},
      {"2026: at the limit", Employee(2026, 5000000).spouse(620000), 380000, 0},
      {"2026: one yen above it", Employee(2026, 5000000).spouse(620001), 0, 380000},
      {"elderly spouse", Employee(2026, 5000000).spouse(620000, true), 480000, 0},
      {"elderly does not change the special deduction", Employee(2026, 5000000).spouse(620001, true), 0,
       380000},
      {"special: 950,000", Employee(2026, 5000000).spouse(950000), 0, 380000},
      {"special: 950,001", Employee(2026, 5000000).spouse(950001), 0, 360000},
      {"special: 1,330,000", Employee(2026, 5000000).spouse(1330000), 0, 30000},
      {"special: 1,330,001, none", Employee(2026, 5000000).spouse(1330001), 0, 0},
      {"taxpayer at 9,000,000", Employee(2026, 10950000).spouse(1300001), 0, 30000},
      {"taxpayer at 9,000,001", Employee(2026, 10950000).other_income(1).spouse(1300001), 0, 20000},
      {"taxpayer at 9,000,001, spouse deduction", Employee(2026, 10950000).other_income(1).spouse(0), 260000,
       0},
      {"taxpayer at 10,000,000", Employee(2026, 11950000).spouse(1300001), 0, 10000},
      {"taxpayer above 10,000,000", Employee(2026, 11950000).other_income(1).spouse(620001), 0, 0},
      {"... nor the spouse deduction", Employee(2026, 11950000).other_income(1).spouse(0), 0, 0},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::Spouse), c.spouse) << c.name;
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::SpouseSpecial), c.special) << c.name;
    EXPECT_EQ(result->spouse_deduction_amount, c.spouse + c.special) << c.name;
  }
}

TEST(YearEndAdjustmentTest, SpecificRelativeBandsAndTheirRange) {
  struct Case {
    std::uint16_t year;
    Amount income;
    Amount deduction;  // absent from the range: kMax
  };
  const Case cases[] = {
      {2025, 580000, kMax},    {2025, 580001, 630000},  {2025, 620000, 630000},  {2026, 620000, kMax},
      {2026, 620001, 630000},  {2026, 850000, 630000},  {2026, 850001, 610000},  {2026, 900001, 510000},
      {2026, 1000000, 410000}, {2026, 1000001, 310000}, {2026, 1050001, 210000}, {2026, 1100001, 110000},
      {2026, 1150001, 60000},  {2026, 1200001, 30000},  {2026, 1230000, 30000},  {2026, 1230001, kMax},
      {2025, 1230001, kMax},
  };
  for (const auto& c : cases) {
    const auto result = adjust(Employee(c.year, 5000000).specific_relatives({700000, c.income}));
    if (c.deduction == kMax) {
      const Amount from = c.year == 2025 ? 580001 : 620001;
      EXPECT_EQ(failure(result),
                input_message("specific_relative_income_amounts[1]",
                              "合計所得金額 " + std::to_string(c.income) + "円 が特定親族の範囲（" +
                                  std::to_string(from) + "円以上1230000円以下）にありません"))
          << c.year << " " << c.income;
      continue;
    }
    ASSERT_TRUE(result) << c.year << " " << c.income << ": " << failure(result);
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::SpecificRelative), 630000 + c.deduction)
        << c.year << " " << c.income;
  }
}

TEST(YearEndAdjustmentTest, DependentsDisabilityWidowSingleParentAndWorkingStudent) {
  const Employee base(2026, 3000000);  // total income 2,020,000
  struct Case {
    const char* name;
    Employee employee;
    Amount dependent;
    Amount disability;
    Amount widow;
    Amount single_parent;
    Amount working_student;
  };
  const Case cases[] = {
      {"one of every age",
       base.dependents(&D::under_16, 1)
           .dependents(&D::aged_16_to_18, 1)
           .dependents(&D::aged_19_to_22, 1)
           .dependents(&D::aged_23_to_69, 1)
           .dependents(&D::elderly_cohabiting_parent, 1)
           .dependents(&D::elderly_other, 1)
           .dependents(&D::others_under_23, 3),
       380000 + 630000 + 380000 + 580000 + 480000, 0, 0, 0, 0},
      {"the largest counts", base.dependents(&D::aged_16_to_18, 65535).dependents(&D::aged_23_to_69, 65535),
       2 * 65535ULL * 380000, 0, 0, 0, 0},
      {"a disabled child under 16: no dependent deduction, a disability deduction",
       base.dependents(&D::under_16, 1).dependents(&D::disabled_special_cohabiting, 1), 0, 750000, 0, 0, 0},
      {"disabled taxpayer", base.disabled(Disability::General), 0, 270000, 0, 0, 0},
      {"specially disabled taxpayer", base.disabled(Disability::Special), 0, 400000, 0, 0, 0},
      {"disabled spouse within the limit", base.spouse(620000, false, Disability::SpecialCohabiting), 0,
       750000, 0, 0, 0},
      {"disabled spouse above it", base.spouse(620001, false, Disability::Special), 0, 0, 0, 0, 0},
      {"disabled spouse of a taxpayer above 10 million still counts",
       Employee(2026, 12000000).spouse(0, false, Disability::General), 0, 270000, 0, 0, 0},
      {"each disabled dependent",
       base.dependents(&D::aged_23_to_69, 6)
           .dependents(&D::disabled_general, 1)
           .dependents(&D::disabled_special, 2)
           .dependents(&D::disabled_special_cohabiting, 3),
       6 * 380000, 270000 + 2 * 400000 + 3 * 750000, 0, 0, 0},
      {"widow", base.family(FamilyStatus::Widow), 0, 0, 270000, 0, 0},
      {"single parent", base.family(FamilyStatus::SingleParent), 0, 0, 0, 350000, 0},
      {"single parent at 5,000,000 of total income",
       Employee(2026, 6777778).family(FamilyStatus::SingleParent), 0, 0, 0, 350000, 0},
      {"... above it", Employee(2026, 6778000).family(FamilyStatus::SingleParent), 0, 0, 0, 0, 0},
      {"widow above it by other income", base.other_income(2980001).family(FamilyStatus::Widow), 0, 0, 0, 0,
       0},
      {"working student, 2026 limit", Employee(2026, 1630000).working_student(), 0, 0, 0, 0, 270000},
      {"... one yen above", Employee(2026, 1630001).working_student(), 0, 0, 0, 0, 0},
      {"working student, 2025 limit", Employee(2025, 1500000).working_student(), 0, 0, 0, 0, 270000},
      {"... one yen above", Employee(2025, 1500001).working_student(), 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::Dependent), c.dependent) << c.name;
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::Disability), c.disability) << c.name;
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::Widow), c.widow) << c.name;
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::SingleParent), c.single_parent) << c.name;
    EXPECT_EQ(result->line_amount(YearEndDeductionKind::WorkingStudent), c.working_student) << c.name;
    EXPECT_EQ(result->dependent_and_personal_deduction_amount,
              c.dependent + c.disability + c.widow + c.single_parent + c.working_student)
        << c.name;
  }
}

// ---------------------------------------------------------------- ㉒ to ㉗

TEST(YearEndAdjustmentTest, SettlementAgainstTheTaxWithheld) {
  // Salary 5,000,000 in 2026: ⑨ 3,560,000, basic 1,040,000, social insurance
  // 720,000: taxable 1,800,000, tax 90,000, annual tax 91,890 down to 91,800.
  struct Case {
    const char* name;
    Amount withheld;
    Amount credit;
    Amount credit_applied;
    Amount annual_tax;
    Amount over;
    Amount under;
  };
  const Case cases[] = {
      {"over-withheld", 100000, 0, 0, 91800, 8200, 0},
      {"withheld exactly", 91800, 0, 0, 91800, 0, 0},
      {"under-withheld", 91799, 0, 0, 91800, 0, 1},
      {"nothing withheld", 0, 0, 0, 91800, 0, 91800},
      {"a credit above the tax is cut to it", 50000, 200000, 90000, 0, 50000, 0},
      {"a credit below it: 50,000 x 1.021 = 51,050", 51000, 40000, 40000, 51000, 0, 0},
  };
  for (const auto& c : cases) {
    const auto result =
        adjust(Employee(2026, 5000000, c.withheld).social_insurance(720000).housing_loan_credit(c.credit));
    ASSERT_TRUE(result) << c.name << ": " << failure(result);
    EXPECT_EQ(result->taxable_income_amount, 1800000U) << c.name;
    EXPECT_EQ(result->computed_tax.base_tax_amount, 90000U) << c.name;
    EXPECT_EQ(result->housing_loan_credit_applied_amount, c.credit_applied) << c.name;
    EXPECT_EQ(result->annual_income_tax_amount, 90000 - c.credit_applied) << c.name;
    EXPECT_EQ(result->annual_tax_amount, c.annual_tax) << c.name;
    EXPECT_EQ(result->over_withheld_amount, c.over) << c.name;
    EXPECT_EQ(result->under_withheld_amount, c.under) << c.name;
  }
}

TEST(YearEndAdjustmentTest, TaxableIncomeIsRoundedDownAndNeverNegative) {
  struct Case {
    Employee employee;
    Amount taxable;
    Amount computed_tax;
  };
  const Case cases[] = {
      // 2,020,000 - 1,040,000 - 123 = 979,877
      {Employee(2026, 3000000).social_insurance(123), 979000, 48950},
      {Employee(2026, 1000000), 0, 0},
      {Employee(2026, 3000000).social_insurance(kMax - 1040000), 0, 0},
  };
  for (const auto& c : cases) {
    const auto result = adjust(c.employee);
    ASSERT_TRUE(result) << failure(result);
    EXPECT_EQ(result->taxable_income_amount, c.taxable);
    EXPECT_EQ(result->computed_tax.base_tax_amount, c.computed_tax);
  }
}

// ---------------------------------------------------------------- faults

TEST(YearEndAdjustmentTest, FaultsAreReportedNamingTheirField) {
  struct Case {
    const char* name;
    Employee employee;
    std::string message;
  };
  const Employee base(2026, 5000000);
  const Case cases[] = {
      {"salary at the limit is adjusted... above it not", Employee(2026, 20000001),
       "給与等の金額が上限を超えるため年末調整の対象外です: salary_amount=20000001, limit=20000000"},
      {"more disabled than dependents",
       base.dependents(&D::aged_23_to_69, 1).dependents(&D::disabled_general, 2),
       input_message("disabled_general_count", "障害者の数が扶養親族の数（1人）を超えています")},
      {"... counted over the three kinds",
       base.dependents(&D::under_16, 2)
           .dependents(&D::disabled_general, 1)
           .dependents(&D::disabled_special, 1)
           .dependents(&D::disabled_special_cohabiting, 1),
       input_message("disabled_special_cohabiting_count", "障害者の数が扶養親族の数（2人）を超えています")},
      {"the spouse's child is not the taxpayer's dependent",
       base.dependents(&D::others_under_23, 1).dependents(&D::disabled_general, 1),
       input_message("disabled_general_count", "障害者の数が扶養親族の数（0人）を超えています")},
      {"a taxpayer cannot live with themself", base.disabled(Disability::SpecialCohabiting),
       input_message("taxpayer_disability", "本人に同居特別障害者の区分はありません")},
      {"a sum of lines beyond 64 bits", base.social_insurance(kMax),
       overflow_message("year_end_deduction_total")},
      {"other income beyond 64 bits", base.other_income(kMax), overflow_message("total_income")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(adjust(c.employee)), c.message) << c.name;
  }
  Employee nine = base;
  nine.context.specific_relative_count = 9;
  EXPECT_EQ(failure(adjust(nine)),
            input_message("specific_relative_count", "特定親族は8人まで指定できます: 9"));
  EXPECT_TRUE(adjust(Employee(2026, 20000000))) << "a salary of exactly 20,000,000 is adjusted";
}

TEST(YearEndAdjustmentTest, BrokenTablesAreReportedNotGuessed) {
  const auto deductions = deductions_2026();
  const auto income_tax = income_tax_since_2015();
  const Employee employee = Employee(2026, 5000000).spouse(700000);
  struct Case {
    const char* name;
    void (*edit)(YearEndAdjustmentParams&);
    std::string message;
  };
  const Case cases[] = {
      {"no band for the salary",
       [](YearEndAdjustmentParams& p) {
         p.employment_income_bands.erase(p.employment_income_bands.begin() + 6);
       },
       not_applicable_message(
           "給与等の金額 5000000円 に対応する給与所得控除後の給与等の金額の区分が見つかりません")},
      {"a row width of 0", [](YearEndAdjustmentParams& p) { p.employment_income_bands[6].row_width = 0; },
       overflow_message("employment_income_row_width")},
      {"a zero denominator",
       [](YearEndAdjustmentParams& p) {
         p.employment_income_bands[6].rate = {80, 0};
       },
       overflow_message("employment_income_rate")},
      {"a subtraction above the product",
       [](YearEndAdjustmentParams& p) { p.employment_income_bands[6].subtraction = 10000000; },
       overflow_message("employment_income_subtraction")},
      {"a gap in the spouse rows",
       [](YearEndAdjustmentParams& p) { p.spouse_special.rows[0].spouse_income_to_inclusive = 600000; },
       not_applicable_message(
           "配偶者の合計所得金額 700000円 に対応する配偶者特別控除の区分が見つかりません")},
      {"a row shorter than the columns",
       [](YearEndAdjustmentParams& p) { p.spouse_special.rows[0].deduction_amounts.resize(0); },
       not_applicable_message("合計所得金額 3560000円 に対応する配偶者特別控除の列が見つかりません")},
  };
  for (const auto& c : cases) {
    YearEndAdjustmentParams params = year_end_adjustment_2026();
    c.edit(params);
    EXPECT_EQ(failure(calculate_year_end_adjustment(employee.context, params, deductions, income_tax)),
              c.message)
        << c.name;
  }
  auto no_reconstruction = income_tax;
  no_reconstruction.reconstruction_tax.reset();
  EXPECT_EQ(failure(calculate_year_end_adjustment(employee.context, year_end_adjustment_2026(), deductions,
                                                  no_reconstruction)),
            not_applicable_message("2026年の所得税の法令データに復興特別所得税の税率がありません"));
}

}  // namespace
