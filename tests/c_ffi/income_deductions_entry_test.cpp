#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

std::int32_t entry(const TavroIncomeDeductionInput& input, TavroIncomeDeductionResult* result, char* buffer,
                   std::int32_t length) {
  return tavro_calc_income_deductions(&input, result, buffer, length);
}

using Call = EntryCall<TavroIncomeDeductionResult, TavroIncomeDeductionInput, entry>;

// A salaried taxpayer on 2024-04-01 with social insurance premiums and
// nothing else claimed; each case edits what it is about.
TavroIncomeDeductionInput salaried() {
  TavroIncomeDeductionInput input;
  std::memset(&input, 0, sizeof input);
  input.total_income_amount = 5000000;
  input.year = 2024;
  input.month = 4;
  input.day = 1;
  input.social_insurance_paid_amount = 700000;
  return input;
}

using Edit = void (*)(TavroIncomeDeductionInput&);

TavroIncomeDeductionInput edited(Edit edit) {
  TavroIncomeDeductionInput input = salaried();
  edit(input);
  return input;
}

bool lines_untouched_from(const Call& call, std::size_t first) {
  return untouched(&call.result.lines[first], sizeof call.result.lines - first * sizeof call.result.lines[0]);
}

TEST(IncomeDeductionsEntryTest, WritesTheTotalsAndAllSevenLines) {
  Call call;
  ASSERT_EQ(call.run(salaried()), 0) << call.text();
  EXPECT_EQ(call.result.total_income_amount, 5000000U);
  EXPECT_EQ(call.result.total_deduction_amount, 1180000U);
  EXPECT_EQ(call.result.taxable_income_amount, 3820000U);
  EXPECT_EQ(call.result.rounded_taxable_income_amount, 3820000U);
  ASSERT_EQ(call.result.line_count, 7U);
  struct Line {
    std::uint32_t kind;
    const char* label;
    std::uint64_t amount;
  };
  const Line expected[] = {
      {TAVRO_DEDUCTION_BASIC, "基礎控除", 480000},
      {TAVRO_DEDUCTION_SPOUSE, "配偶者控除", 0},
      {TAVRO_DEDUCTION_DEPENDENT, "扶養控除", 0},
      {TAVRO_DEDUCTION_SOCIAL_INSURANCE, "社会保険料控除", 700000},
      {TAVRO_DEDUCTION_MEDICAL, "医療費控除", 0},
      {TAVRO_DEDUCTION_LIFE_INSURANCE, "生命保険料控除", 0},
      {TAVRO_DEDUCTION_DONATION, "寄附金控除", 0},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TavroIncomeDeductionLine& line = call.result.lines[i];
    EXPECT_EQ(line.kind, expected[i].kind) << i;
    EXPECT_EQ(line.kind, i + 1) << i;
    EXPECT_STREQ(line.label, expected[i].label) << i;
    EXPECT_EQ(line.amount, expected[i].amount) << i;
    // The label's bytes after its NUL keep what the caller left there.
    EXPECT_TRUE(untouched_after_label(line.label, std::strlen(expected[i].label))) << i;
  }
  EXPECT_TRUE(lines_untouched_from(call, 7));
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

// Each part of the record reaches its deduction, read only when its flag is
// set (any non-zero value) and ignored otherwise.
TEST(IncomeDeductionsEntryTest, ReadsEachClaimedPartAndIgnoresTheOthers) {
  struct Case {
    const char* what;
    Edit edit;
    std::size_t line;  // the line the edit shows in
    std::uint64_t amount;
  };
  const Case cases[] = {
      {"spouse not claimed",
       [](auto& in) {
         in.spouse_total_income_amount = 1;
         in.spouse_is_same_household = 1;
       },
       1, 0},
      {"spouse",
       [](auto& in) {
         in.has_spouse = 1;
         in.spouse_total_income_amount = 480000;
         in.spouse_is_same_household = 1;
       },
       1, 380000},
      {"elderly spouse",
       [](auto& in) {
         in.has_spouse = -1;
         in.spouse_is_same_household = 2;
         in.spouse_is_elderly = 1;
       },
       1, 480000},
      {"spouse above the income limit",
       [](auto& in) {
         in.has_spouse = 1;
         in.spouse_total_income_amount = 480001;
         in.spouse_is_same_household = 1;
       },
       1, 0},
      {"spouse elsewhere",
       [](auto& in) {
         in.has_spouse = 1;
         in.spouse_is_same_household = 0;
       },
       1, 0},
      {"dependents",
       [](auto& in) {
         in.dependent_general_count = 1;
         in.dependent_specific_count = 2, in.dependent_elderly_cohabiting_count = 1;
         in.dependent_elderly_other_count = 1;
       },
       2, 2700000},
      {"the largest counts",
       [](auto& in) {
         in.dependent_general_count = 65535;
         in.dependent_specific_count = 65535, in.dependent_elderly_cohabiting_count = 65535;
         in.dependent_elderly_other_count = 65535;
       },
       2, 65535ULL * (380000 + 630000 + 580000 + 480000)},
      {"medical",
       [](auto& in) {
         in.has_medical = 1;
         in.medical_paid_amount = 250000;
         in.medical_reimbursed_amount = 50000;
       },
       4, 100000},
      {"medical not claimed",
       [](auto& in) {
         in.medical_paid_amount = 1;
         in.medical_reimbursed_amount = 1000000;
       },
       4, 0},
      {"new-contract general",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_new_general_paid_amount = 30000;
       },
       5, 25000},
      {"new-contract pension",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_new_pension_paid_amount = 100000;
       },
       5, 40000},
      {"care and medical",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_new_care_medical_paid_amount = 30000;
       },
       5, 25000},
      {"old-contract general",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_old_general_paid_amount = 60000;
       },
       5, 40000},
      {"old-contract pension",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_old_pension_paid_amount = 120000;
       },
       5, 50000},
      {"every premium at its ceiling",
       [](auto& in) {
         in.has_life_insurance = 1;
         in.life_new_general_paid_amount = 100000, in.life_old_pension_paid_amount = 120000;
         in.life_new_care_medical_paid_amount = 100000;
       },
       5, 120000},
      {"life insurance not claimed", [](auto& in) { in.life_old_general_paid_amount = 120000; }, 5, 0},
      {"donation",
       [](auto& in) {
         in.has_donation = 1;
         in.donation_amount = 500000;
       },
       6, 498000},
      {"donation not claimed", [](auto& in) { in.donation_amount = 500000; }, 6, 0},
  };
  for (const auto& c : cases) {
    Call call;
    ASSERT_EQ(call.run(edited(c.edit)), 0) << c.what << ": " << call.text();
    ASSERT_EQ(call.result.line_count, 7U) << c.what;
    EXPECT_EQ(call.result.lines[c.line].amount, c.amount) << c.what;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < 7; ++i) {
      total += call.result.lines[i].amount;
    }
    EXPECT_EQ(call.result.total_deduction_amount, total) << c.what;
  }
}

TEST(IncomeDeductionsEntryTest, TaxableIncomeIsRoundedDownToThousands) {
  struct Case {
    std::uint64_t total_income;
    std::uint64_t taxable;
    std::uint64_t rounded;
  };
  // The deductions are 480000 + 700000 = 1180000.
  const Case cases[] = {
      {1180999, 999, 0},           {1181000, 1000, 1000}, {1181999, 1999, 1000},
      {4636789, 3456789, 3456000}, {300000, 0, 0},  // deductions above the income leave nothing
  };
  for (const auto& c : cases) {
    TavroIncomeDeductionInput input = salaried();
    input.total_income_amount = c.total_income;
    Call call;
    ASSERT_EQ(call.run(input), 0) << c.total_income << ": " << call.text();
    EXPECT_EQ(call.result.total_income_amount, c.total_income);
    EXPECT_EQ(call.result.taxable_income_amount, c.taxable) << c.total_income;
    EXPECT_EQ(call.result.rounded_taxable_income_amount, c.rounded) << c.total_income;
  }
}

// The basic deduction by the date's law and the taxpayer's total income, at
// the bounds of every bracket of the 2025, 2026-2027 and 2028 tables and on
// both sides of each change of law.
TEST(IncomeDeductionsEntryTest, TheBasicDeductionOfTheDate) {
  struct Case {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint64_t total_income;
    std::uint64_t basic;
  };
  const Case cases[] = {
      {2018, 1, 1, 5000000, 380000},
      {2019, 12, 31, 5000000, 380000},
      {2020, 1, 1, 5000000, 480000},
      {2024, 12, 31, 3000000, 480000},
      {2024, 12, 31, 24000000, 480000},
      // 2025: 950000 up to 1.32 million, then 880000, 680000, 630000, 580000
      // and, above 23.5 million, the old fall to 0.
      {2025, 1, 1, 3000000, 880000},
      {2025, 6, 1, 3000000, 880000},
      {2025, 6, 1, 0, 950000},
      {2025, 6, 1, 1320000, 950000},
      {2025, 6, 1, 1320001, 880000},
      {2025, 6, 1, 3360000, 880000},
      {2025, 6, 1, 3360001, 680000},
      {2025, 6, 1, 4890000, 680000},
      {2025, 6, 1, 4890001, 630000},
      {2025, 6, 1, 6550000, 630000},
      {2025, 6, 1, 6550001, 580000},
      {2025, 6, 1, 23500000, 580000},
      {2025, 6, 1, 23500001, 480000},
      {2025, 6, 1, 24000000, 480000},
      {2025, 6, 1, 24000001, 320000},
      {2025, 6, 1, 24500000, 320000},
      {2025, 6, 1, 24500001, 160000},
      {2025, 6, 1, 25000000, 160000},
      {2025, 12, 31, 25000001, 0},
      // 2026 and 2027: 1040000 up to 4.89 million, then 670000 and 620000.
      {2026, 1, 1, 3000000, 1040000},
      {2026, 6, 1, 3000000, 1040000},
      {2026, 6, 1, 0, 1040000},
      {2026, 6, 1, 1320001, 1040000},
      {2026, 6, 1, 3360001, 1040000},
      {2026, 6, 1, 4890000, 1040000},
      {2026, 6, 1, 4890001, 670000},
      {2026, 6, 1, 6550000, 670000},
      {2026, 6, 1, 6550001, 620000},
      {2026, 6, 1, 23500000, 620000},
      {2026, 6, 1, 23500001, 480000},
      {2026, 6, 1, 25000001, 0},
      {2027, 12, 31, 4890000, 1040000},
      // From 2028: 990000 up to 1.32 million, then 620000.
      {2028, 1, 1, 1320000, 990000},
      {2028, 1, 1, 1320001, 620000},
      {2028, 1, 1, 4890000, 620000},
      {2030, 6, 1, 23500000, 620000},
      {2030, 6, 1, 23500001, 480000},
  };
  for (const auto& c : cases) {
    TavroIncomeDeductionInput input = salaried();
    input.year = c.year;
    input.month = c.month;
    input.day = c.day;
    input.total_income_amount = c.total_income;
    const std::string where = std::to_string(c.total_income) + " on " + std::to_string(c.year) + "-" +
                              std::to_string(c.month) + "-" + std::to_string(c.day);
    Call call;
    ASSERT_EQ(call.run(input), 0) << where << ": " << call.text();
    EXPECT_EQ(call.result.lines[0].amount, c.basic) << where;
    EXPECT_EQ(call.result.total_deduction_amount, c.basic + 700000) << where;
  }
}

// The spouse's income limit moves with the law: 480000 until 2024, 580000 in
// 2025, 620000 from 2026; the amount for a taxpayer of 5 million stays 380000.
TEST(IncomeDeductionsEntryTest, TheSpousesIncomeLimitOfTheDate) {
  struct Case {
    std::uint16_t year;
    std::uint64_t spouse_income;
    std::uint64_t spouse;
  };
  const Case cases[] = {
      {2024, 480000, 380000}, {2024, 480001, 0},      {2025, 580000, 380000}, {2025, 580001, 0},
      {2025, 600000, 0},      {2026, 600000, 380000}, {2026, 620000, 380000}, {2026, 620001, 0},
      {2028, 620000, 380000}, {2028, 620001, 0},
  };
  for (const auto& c : cases) {
    TavroIncomeDeductionInput input = salaried();
    input.year = c.year;
    input.month = 6;
    input.has_spouse = 1;
    input.spouse_total_income_amount = c.spouse_income;
    input.spouse_is_same_household = 1;
    Call call;
    ASSERT_EQ(call.run(input), 0) << c.year << " " << c.spouse_income << ": " << call.text();
    EXPECT_EQ(call.result.lines[1].amount, c.spouse) << c.year << " " << c.spouse_income;
  }
}

TEST(IncomeDeductionsEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  struct Case {
    Edit edit;
    const char* text;
  };
  const Case cases[] = {
      {[](auto& in) { in.dependent_general_count = 65536; },
       "所得控除の入力が無効です: field=dependent.general_count, reason=u16 の上限を超えています"},
      {[](auto& in) { in.dependent_specific_count = 65536; },
       "所得控除の入力が無効です: field=dependent.specific_count, reason=u16 の上限を超えています"},
      {[](auto& in) { in.dependent_elderly_cohabiting_count = kMax; },
       "所得控除の入力が無効です: field=dependent.elderly_cohabiting_count, reason=u16 の上限を超えています"},
      {[](auto& in) { in.dependent_elderly_other_count = 1ULL << 32; },
       "所得控除の入力が無効です: field=dependent.elderly_other_count, reason=u16 の上限を超えています"},
      // The first count in field order is reported, and counts come before
      // the date.
      {[](auto& in) {
         in.dependent_elderly_other_count = 65536;
         in.dependent_specific_count = 65536;
         in.year = 2017;
       },
       "所得控除の入力が無効です: field=dependent.specific_count, reason=u16 の上限を超えています"},
      {[](auto& in) {
         in.year = 2017;
         in.month = 12;
         in.day = 31;
       },
       "指定した日付は法令の適用期間外です: date=2017-12-31"},
      {[](auto& in) {
         in.month = 2;
         in.day = 30;
       },
       "無効な日付です: date=2024-02-30, reason=指定された月の日数を超えています: max_day=29"},
      {[](auto& in) {
         in.has_medical = 1;
         in.medical_paid_amount = 100000;
         in.medical_reimbursed_amount = 100001;
       },
       "所得控除の入力が無効です: field=medical.reimbursed_amount, "
       "reason=補填額が支払医療費を上回っています"},
      {[](auto& in) { in.social_insurance_paid_amount = kMax; },
       "計算中に整数オーバーフローが発生しました: step=income_deduction_total"},
      {[](auto& in) {
         in.has_medical = 1;
         in.total_income_amount = kMax;
       },
       "計算中に整数オーバーフローが発生しました: step=medical_income_threshold"},
  };
  for (const auto& c : cases) {
    ExpectFailure<Call>(edited(c.edit), c.text);
  }

  // A buffer of one byte receives only the NUL.
  Call cut;
  ASSERT_EQ(cut.run(edited([](auto& in) { in.year = 2017; }), 1), 1);
  EXPECT_EQ(cut.buffer[0], '\0');
  EXPECT_TRUE(cut.buffer_untouched_from(1));
  EXPECT_TRUE(cut.result_untouched());
}

TEST(IncomeDeductionsEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<Call>(salaried());
  ExpectUnusableArgumentsWriteNothing<Call>(edited([](auto& in) { in.dependent_general_count = 65536; }));

  Call call;
  EXPECT_EQ(tavro_calc_income_deductions(nullptr, &call.result, call.buffer.data(), kBufferLength), -1);
  EXPECT_TRUE(call.result_untouched());
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

}  // namespace
