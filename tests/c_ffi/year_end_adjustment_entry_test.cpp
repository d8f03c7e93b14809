// The year-end adjustment through its C entry: the NTA booklets' worked
// examples as a C caller fills the record, every field and line of the
// result, the input refused before any law is read, and the frame's rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "../reliability/entry_calls.hpp"
#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

std::int32_t entry(const TavroYearEndAdjustmentInput& input, TavroYearEndAdjustmentResult* result,
                   char* buffer, std::int32_t length) {
  return tavro_calc_year_end_adjustment(&input, result, buffer, length);
}

using Call = EntryCall<TavroYearEndAdjustmentResult, TavroYearEndAdjustmentInput, entry>;

TavroYearEndAdjustmentInput employee(std::uint16_t year, std::uint64_t salary) {
  TavroYearEndAdjustmentInput input;
  std::memset(&input, 0, sizeof input);
  input.year = year;
  input.salary_amount = salary;
  return input;
}

// 「令和8年分 年末調整のしかた」 pp. 57-59 (山川太郎), as the reliability tests
// call it; the 2025 booklet's example is the same employee with a spouse
// earning 400,000.
TavroYearEndAdjustmentInput booklet_example(std::uint16_t year) {
  TavroYearEndAdjustmentInput in = tavro::reliability::booklet_employee(year);
  if (year == 2025) {
    in.spouse_total_income_amount = 400000;
  }
  return in;
}

bool untouched_between(const void* first, const void* end) {
  return untouched(first,
                   static_cast<std::size_t>(static_cast<const char*>(end) - static_cast<const char*>(first)));
}

TEST(YearEndAdjustmentEntryTest, TheBookletsExamplesFieldByField) {
  struct Case {
    std::uint16_t year;
    std::uint64_t fields[22];  // the record's amounts in field order
    std::uint64_t basic;
    std::uint64_t step_deduction;
  };
  const Case cases[] = {
      {2026,
       {8970000, 156670,  7020000, 47000,   6973000, 6973000, 1386102, 0,     120000, 50000,  380000,
        410000,  1860000, 620000,  4826102, 2146000, 117100,  76500,   40600, 41400,  115270, 0},
       620000,
       97500},
      // The 2025 booklet prints ⑨ to ㉖; the withholding is not its own.
      {2025,
       {8970000, 156670,  7020000, 47000,   6973000, 6973000, 1386102, 0,     120000, 50000,  380000,
        410000,  1860000, 580000,  4786102, 2186000, 121100,  76500,   44600, 45500,  111170, 0},
       580000,
       97500},
  };
  for (const auto& c : cases) {
    Call call;
    ASSERT_EQ(call.run(booklet_example(c.year)), 0) << c.year << ": " << call.text();
    const TavroYearEndAdjustmentResult& r = call.result;
    const std::uint64_t written[] = {
        r.salary_amount,
        r.withheld_tax_amount,
        r.employment_income_amount,
        r.income_adjustment_deduction_amount,
        r.adjusted_employment_income_amount,
        r.total_income_amount,
        r.social_insurance_deduction_amount,
        r.small_enterprise_mutual_aid_deduction_amount,
        r.life_insurance_deduction_amount,
        r.earthquake_insurance_deduction_amount,
        r.spouse_deduction_amount,
        r.specific_relative_deduction_amount,
        r.dependent_and_personal_deduction_amount,
        r.basic_deduction_amount,
        r.total_deduction_amount,
        r.taxable_income_amount,
        r.computed_tax_amount,
        r.housing_loan_credit_applied_amount,
        r.annual_income_tax_amount,
        r.annual_tax_amount,
        r.over_withheld_amount,
        r.under_withheld_amount,
    };
    for (std::size_t i = 0; i < std::size(written); ++i) {
      EXPECT_EQ(written[i], c.fields[i]) << c.year << " field " << i;
    }

    const struct {
      std::uint32_t kind;
      const char* label;
      std::uint64_t amount;
    } lines[] = {
        {TAVRO_YEAR_END_DEDUCTION_SOCIAL_INSURANCE, "社会保険料控除", 1386102},
        {TAVRO_YEAR_END_DEDUCTION_SMALL_ENTERPRISE_MUTUAL_AID, "小規模企業共済等掛金控除", 0},
        {TAVRO_YEAR_END_DEDUCTION_LIFE_INSURANCE, "生命保険料控除", 120000},
        {TAVRO_YEAR_END_DEDUCTION_EARTHQUAKE_INSURANCE, "地震保険料控除", 50000},
        {TAVRO_YEAR_END_DEDUCTION_SPOUSE, "配偶者控除", 380000},
        {TAVRO_YEAR_END_DEDUCTION_SPOUSE_SPECIAL, "配偶者特別控除", 0},
        {TAVRO_YEAR_END_DEDUCTION_SPECIFIC_RELATIVE, "特定親族特別控除", 410000},
        {TAVRO_YEAR_END_DEDUCTION_DEPENDENT, "扶養控除", 380000 + 630000 + 580000},
        {TAVRO_YEAR_END_DEDUCTION_DISABILITY, "障害者控除", 270000},
        {TAVRO_YEAR_END_DEDUCTION_WIDOW, "寡婦控除", 0},
        {TAVRO_YEAR_END_DEDUCTION_SINGLE_PARENT, "ひとり親控除", 0},
        {TAVRO_YEAR_END_DEDUCTION_WORKING_STUDENT, "勤労学生控除", 0},
        {TAVRO_YEAR_END_DEDUCTION_BASIC, "基礎控除", c.basic},
    };
    ASSERT_EQ(r.line_count, std::size(lines)) << c.year;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      EXPECT_EQ(r.lines[i].kind, lines[i].kind) << c.year << " line " << i;
      EXPECT_STREQ(r.lines[i].label, lines[i].label) << c.year << " line " << i;
      EXPECT_EQ(r.lines[i].amount, lines[i].amount) << c.year << " line " << i;
      EXPECT_TRUE(untouched_after_label(r.lines[i].label, std::strlen(lines[i].label))) << c.year << " " << i;
    }
    ASSERT_EQ(r.tax_step_count, 1U) << c.year;
    EXPECT_STREQ(r.tax_steps[0].label, "195万円超330万円以下") << c.year;
    EXPECT_EQ(r.tax_steps[0].taxable_income, c.fields[15]) << c.year;
    EXPECT_EQ(r.tax_steps[0].rate_numer, 10U) << c.year;
    EXPECT_EQ(r.tax_steps[0].rate_denom, 100U) << c.year;
    EXPECT_EQ(r.tax_steps[0].deduction, c.step_deduction) << c.year;
    EXPECT_EQ(r.tax_steps[0].tax_amount, c.fields[16]) << c.year;

    // Slots beyond both counts keep what the caller left there.
    EXPECT_TRUE(untouched_between(&r.lines[std::size(lines)], &r.line_count)) << c.year;
    EXPECT_TRUE(untouched_between(&r.tax_steps[1], &r.tax_step_count)) << c.year;
    EXPECT_TRUE(call.buffer_untouched_from(0)) << c.year;
  }
}

TEST(YearEndAdjustmentEntryTest, NothingTaxableWritesNoStep) {
  Call call;
  ASSERT_EQ(call.run(employee(2026, 1000000)), 0) << call.text();
  EXPECT_EQ(call.result.employment_income_amount, 260000U);
  EXPECT_EQ(call.result.taxable_income_amount, 0U);
  EXPECT_EQ(call.result.annual_tax_amount, 0U);
  EXPECT_EQ(call.result.tax_step_count, 0U);
  EXPECT_TRUE(untouched_between(&call.result.tax_steps[0], &call.result.tax_step_count));
}

std::string input_error(const char* field, const char* reason) {
  return std::string("年末調整の入力が無効です: field=") + field + ", reason=" + reason;
}

TEST(YearEndAdjustmentEntryTest, BadInputIsRefusedBeforeAnyLawIsRead) {
  // Every case is in 2024, a year with no adjustment: the input is reported
  // first all the same.
  struct Case {
    void (*edit)(TavroYearEndAdjustmentInput&);
    std::string text;
  };
  const Case cases[] = {
      {[](auto& in) {
         in.has_spouse = 1;
         in.spouse_disability = 4;
       },
       input_error("spouse_disability", "未知の障害者区分です: 4")},
      {[](auto& in) { in.dependents_16_to_18_count = 65536; },
       input_error("dependents_16_to_18_count", "人数は65535人までです: 65536")},
      {[](auto& in) { in.other_dependents_under_23_count = 0xFFFFFFFF; },
       input_error("other_dependents_under_23_count", "人数は65535人までです: 4294967295")},
      {[](auto& in) { in.disabled_special_cohabiting_count = 70000; },
       input_error("disabled_special_cohabiting_count", "人数は65535人までです: 70000")},
      {[](auto& in) { in.taxpayer_disability = 4; },
       input_error("taxpayer_disability", "未知の障害者区分です: 4")},
      {[](auto& in) { in.taxpayer_disability = TAVRO_DISABILITY_SPECIAL_COHABITING; },
       input_error("taxpayer_disability", "本人に同居特別障害者の区分はありません")},
      {[](auto& in) { in.taxpayer_family_status = 3; },
       input_error("taxpayer_family_status", "未知の区分です: 3")},
      {[](auto& in) { in.specific_relative_count = 9; },
       input_error("specific_relative_count", "特定親族は8人まで指定できます: 9")},
      {[](auto& in) {
         in.dependents_under_16_count = 1;
         in.disabled_general_count = 1;
         in.disabled_special_count = 1;
       },
       input_error("disabled_special_count", "障害者の数が扶養親族の数（1人）を超えています")},
      // Fields are checked in record order.
      {[](auto& in) {
         in.taxpayer_family_status = 9;
         in.dependents_elderly_other_count = 65536;
       },
       input_error("dependents_elderly_other_count", "人数は65535人までです: 65536")},
  };
  for (const auto& c : cases) {
    TavroYearEndAdjustmentInput input = employee(2024, 5000000);
    c.edit(input);
    ExpectFailure<Call>(input, c.text);
  }
}

TEST(YearEndAdjustmentEntryTest, WhatTheLawRefuses) {
  struct Case {
    TavroYearEndAdjustmentInput input;
    std::string text;
  };
  TavroYearEndAdjustmentInput relative = employee(2026, 5000000);
  relative.specific_relative_count = 2;
  relative.specific_relative_income_amounts[0] = 700000;
  relative.specific_relative_income_amounts[1] = 620000;  // a dependent in 2026, not a specific relative
  const Case cases[] = {
      {employee(2024, 5000000), "指定した日付は法令の適用期間外です: date=2024-12-31"},
      {employee(2027, 5000000), "指定した日付は法令の適用期間外です: date=2027-12-31"},
      {employee(0, 5000000), "無効な日付です: date=0000-12-31, reason=年は1以上を指定してください"},
      {employee(2026, 20000001),
       "給与等の金額が上限を超えるため年末調整の対象外です: salary_amount=20000001, limit=20000000"},
      {relative,
       input_error("specific_relative_income_amounts[1]",
                   "合計所得金額 620000円 が特定親族の範囲（620001円以上1230000円以下）にありません")},
  };
  for (const auto& c : cases) {
    ExpectFailure<Call>(c.input, c.text);
  }
}

TEST(YearEndAdjustmentEntryTest, TheSpouseFieldsAreReadOnlyWithHasSpouse) {
  TavroYearEndAdjustmentInput input = employee(2026, 5000000);
  input.spouse_total_income_amount = 0;
  input.spouse_disability = 99;
  Call call;
  ASSERT_EQ(call.run(input), 0) << call.text();
  EXPECT_EQ(call.result.spouse_deduction_amount, 0U);
  input.has_spouse = -1;  // any non-zero value
  input.spouse_disability = TAVRO_DISABILITY_GENERAL;
  Call with_spouse;
  ASSERT_EQ(with_spouse.run(input), 0) << with_spouse.text();
  EXPECT_EQ(with_spouse.result.spouse_deduction_amount, 380000U);
  EXPECT_EQ(with_spouse.result.dependent_and_personal_deduction_amount, 270000U);
}

TEST(YearEndAdjustmentEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<Call>(booklet_example(2026));
  Call call;
  EXPECT_EQ(tavro_calc_year_end_adjustment(nullptr, &call.result, call.buffer.data(), kBufferLength), -1);
  EXPECT_TRUE(call.result_untouched());
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

}  // namespace
