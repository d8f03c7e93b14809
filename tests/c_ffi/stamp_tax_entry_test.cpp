#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "entry_call.hpp"
#include "tavro.h"

namespace {

using namespace tavro::entry_test;

// The entry's own arguments, one table row each.
struct Arguments {
  std::uint32_t code;
  std::uint64_t amount;
  std::int32_t has_amount;
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
  std::uint64_t flags;
};

std::int32_t entry(const Arguments& a, TavroStampTaxResult* result, char* buffer, std::int32_t length) {
  return tavro_calc_stamp_tax(a.code, a.amount, a.has_amount, a.year, a.month, a.day, a.flags, result, buffer,
                              length);
}

using Call = EntryCall<TavroStampTaxResult, Arguments, entry>;

constexpr std::string_view kLongest = "日本銀行その他特定の法人の作成する出資証券";

TEST(StampTaxEntryTest, WritesTheRecordOnSuccessAndLeavesTheBufferAlone) {
  struct Case {
    Arguments arguments;
    std::uint64_t tax;
    std::string_view label;
    std::string_view rule;
  };
  const Case cases[] = {
      {{1, 5000000, 1, 2024, 4, 1, 0},
       1000,
       "100万円を超え500万円以下のもの",
       "article1_real_estate_transfer_reduced"},
      {{1, 5000000, 1, 2027, 4, 1, 0}, 2000, "100万円を超え500万円以下のもの", ""},
      // Without has_stated_amount the amount is not looked at.
      {{1, 5000000, 0, 2024, 4, 1, 0}, 200, "契約金額の記載のないもの", ""},
      {{1, 0, 1, 2024, 4, 1, 0}, 0, "1万円未満のもの", ""},
      {{1, 0, -1, 2024, 4, 1, 0}, 0, "1万円未満のもの", ""},  // any non-zero value states the amount
      {{6, 1000001, 1, 2024, 4, 1, 0}, 200, "200万円以下のもの", "article2_construction_work_reduced"},
      {{10, 1000, 1, 2024, 4, 1, 0x6}, 0, kLongest, "article4_specified_issuer_exempt"},
      {{11, 0, 0, 2024, 4, 1, 0}, 40000, "4万円", ""},
      {{14, 5000, 1, 2024, 4, 1, 0x10}, 0, "預入額1万円未満のもの", "article8_small_deposit_exempt"},
      {{14, 20000, 1, 2024, 4, 1, 0x10}, 200, "200円", ""},
      {{25, 0, 0, 2024, 4, 1, 0x700},
       0,
       "特定金融機関の預貯金通帳",
       "article18_specified_financial_institution_exempt"},
      {{27, 0, 0, 2014, 4, 1, 0}, 4000, "1年ごとに4千円", ""},
  };
  for (const auto& c : cases) {
    Call call;
    ASSERT_EQ(call.run(c.arguments), 0) << call.text();
    EXPECT_EQ(call.result.tax_amount, c.tax);
    EXPECT_EQ(std::string(call.result.rule_label), c.label);
    EXPECT_EQ(std::string(call.result.applied_special_rule_code), c.rule);
    // Each text is followed by its NUL and nothing else is written.
    EXPECT_TRUE(untouched_after_label(call.result.rule_label, c.label.size())) << c.label;
    EXPECT_TRUE(untouched_after_label(call.result.applied_special_rule_code, c.rule.size())) << c.rule;
    EXPECT_TRUE(call.buffer_untouched_from(0));
  }
}

TEST(StampTaxEntryTest, KeepsALabelOfSixtyThreeBytesWhole) {
  ASSERT_EQ(kLongest.size(), 63U);
  Call call;
  ASSERT_EQ(call.run({10, 1000, 1, 2024, 4, 1, 0x2}), 0) << call.text();
  EXPECT_EQ(std::memcmp(call.result.rule_label, kLongest.data(), 63), 0);
  EXPECT_EQ(call.result.rule_label[63], '\0');
}

TEST(StampTaxEntryTest, ReportsFailuresAsTextAndLeavesTheRecordAlone) {
  struct Case {
    Arguments arguments;
    std::string text;
  };
  const std::string unsupported = "unsupported stamp tax document code: ";
  const Case cases[] = {
      {{0, 0, 0, 2024, 4, 1, 0},
       unsupported + "印紙税入力が無効です: field=document_code, reason=未知の印紙税文書コードです: 0"},
      {{28, 0, 0, 2024, 4, 1, 0},
       unsupported + "印紙税入力が無効です: field=document_code, reason=未知の印紙税文書コードです: 28"},
      // The code before the mask before the date.
      {{28, 0, 0, 2024, 13, 1, 0x800},
       unsupported + "印紙税入力が無効です: field=document_code, reason=未知の印紙税文書コードです: 28"},
      {{4294967295U, 0, 0, 2024, 4, 1, 0},
       unsupported +
           "印紙税入力が無効です: field=document_code, reason=未知の印紙税文書コードです: 4294967295"},
      {{1, 0, 0, 2024, 13, 1, 0x801},
       "印紙税入力が無効です: field=flags, reason=未知の印紙税フラグビットです: 0x800"},
      {{1, 0, 0, 2024, 4, 1, std::uint64_t{1} << 63},
       "印紙税入力が無効です: field=flags, reason=未知の印紙税フラグビットです: 0x8000000000000000"},
      {{1, 0, 0, 2024, 13, 1, 0}, "無効な日付です: date=2024-13-01, reason=月は1〜12で指定してください"},
      {{1, 0, 0, 2014, 3, 31, 0}, "指定した日付は法令の適用期間外です: date=2014-03-31"},
      {{10, 0, 0, 2024, 4, 1, 0},
       "印紙税入力が無効です: field=stated_amount, reason=article4_security_certificate "
       "には記載金額の指定が必要です"},
      {{11, 0, 1, 2024, 4, 1, 0},
       "印紙税入力が無効です: field=stated_amount, reason=article5_merger_or_split "
       "では記載金額を指定できません"},
      {{14, 0, 0, 2024, 4, 1, 0x10},
       "印紙税入力が無効です: field=stated_amount, reason=article8_small_deposit_exempt "
       "を指定する場合は記載金額が必要です"},
      {{11, 0, 0, 2024, 4, 1, 0x1},
       "印紙税入力が無効です: field=flags, reason=article3_copy_or_transcript_exempt は "
       "article5_merger_or_split "
       "には指定できません"},
  };
  for (const auto& c : cases) {
    ExpectFailure<Call>(c.arguments, c.text);
  }
}

TEST(StampTaxEntryTest, UnusableArgumentsWriteNothing) {
  ExpectUnusableArgumentsWriteNothing<Call>({1, 0, 0, 2024, 4, 1, 0});
  // A code, a mask and a date that would all fail change nothing either.
  ExpectUnusableArgumentsWriteNothing<Call>({28, 0, 0, 2024, 13, 1, 0x800});
}

TEST(StampTaxEntryTest, CutsTheErrorTextToTheBuffer) {
  Call one;
  ASSERT_EQ(one.run({28, 0, 0, 2024, 4, 1, 0}, 1), 1);
  EXPECT_EQ(one.buffer[0], '\0');
  EXPECT_TRUE(one.buffer_untouched_from(1));
  EXPECT_TRUE(one.result_untouched());

  Call cut;
  ASSERT_EQ(cut.run({28, 0, 0, 2024, 4, 1, 0}, 13), 1);
  EXPECT_EQ(cut.text(), "unsupported ");
  EXPECT_TRUE(cut.buffer_untouched_from(13));
}

}  // namespace
