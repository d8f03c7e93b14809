// The closed vocabulary of the stamp tax: document codes, flags, charge modes
// and amount usages, their text keys and every conversion into them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/stamp_tax/context.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
using Code = StampTaxDocumentCode;
using Flag = StampTaxFlag;
using tavro::core_test::failure;
using tavro::core_test::stamp_tax_input_message;

// Every key with its C code, in ordinal order.
const std::vector<std::string_view> kDocumentKeys = {
    "article1_real_estate_transfer",
    "article1_other_transfer",
    "article1_land_lease_or_surface_right",
    "article1_consumption_loan",
    "article1_transportation",
    "article2_construction_work",
    "article2_general_contract",
    "article3_bill_amount_table",
    "article3_bill_special_flat_200",
    "article4_security_certificate",
    "article5_merger_or_split",
    "article6_articles_of_incorporation",
    "article7_continuing_transaction_basic",
    "article8_deposit_certificate",
    "article9_transport_certificate",
    "article10_insurance_certificate",
    "article11_letter_of_credit",
    "article12_trust_contract",
    "article13_debt_guarantee",
    "article14_deposit_contract",
    "article15_assignment_or_assumption",
    "article16_dividend_receipt",
    "article17_sales_receipt",
    "article17_other_receipt",
    "article18_passbook",
    "article19_misc_passbook",
    "article20_seal_book",
};

struct FlagRow {
  std::string_view key;
  std::uint64_t bit;
  std::string_view owner;
};

const std::vector<FlagRow> kFlagRows = {
    {"article3_copy_or_transcript_exempt", 0x1, "article3_bill_amount_table"},
    {"article4_specified_issuer_exempt", 0x2, "article4_security_certificate"},
    {"article4_restricted_beneficiary_certificate_exempt", 0x4, "article4_security_certificate"},
    {"article6_notary_copy_exempt", 0x8, "article6_articles_of_incorporation"},
    {"article8_small_deposit_exempt", 0x10, "article8_deposit_certificate"},
    {"article13_identity_guarantee_exempt", 0x20, "article13_debt_guarantee"},
    {"article17_non_business_exempt", 0x40, "article17_sales_receipt"},
    {"article17_appended_receipt_exempt", 0x80, "article17_sales_receipt"},
    {"article18_specified_financial_institution_exempt", 0x100, "article18_passbook"},
    {"article18_income_tax_exempt_passbook", 0x200, "article18_passbook"},
    {"article18_tax_reserve_deposit_passbook", 0x400, "article18_passbook"},
};

TEST(StampTaxCodesTest, EveryDocumentKeyAndCCodeNamesItsOrdinal) {
  ASSERT_EQ(kDocumentKeys.size(), kStampTaxDocumentCodeCount);
  for (std::size_t i = 0; i < kDocumentKeys.size(); ++i) {
    const auto code = static_cast<Code>(i);
    EXPECT_EQ(text_key(code), kDocumentKeys[i]);
    EXPECT_EQ(ffi_code(code), i + 1);
    EXPECT_EQ(stamp_tax_document_code_from_str(kDocumentKeys[i]), code) << kDocumentKeys[i];
    EXPECT_EQ(stamp_tax_document_code_from_ffi_code(static_cast<std::uint32_t>(i + 1)), code) << i + 1;
  }
  EXPECT_EQ(stamp_tax_document_code_from_ffi_code(1), Code::Article1RealEstateTransfer);
  EXPECT_EQ(stamp_tax_document_code_from_ffi_code(27), Code::Article20SealBook);
}

TEST(StampTaxCodesTest, EveryFlagHasItsKeyBitAndOwner) {
  ASSERT_EQ(kFlagRows.size(), kStampTaxFlagCount);
  std::uint64_t all = 0;
  for (std::size_t i = 0; i < kFlagRows.size(); ++i) {
    const auto flag = static_cast<Flag>(i);
    const FlagRow& row = kFlagRows[i];
    EXPECT_EQ(text_key(flag), row.key);
    EXPECT_EQ(stamp_tax_flag_from_str(row.key), flag) << row.key;
    EXPECT_EQ(text_key(owning_document(flag)), row.owner) << row.key;
    EXPECT_EQ(mask_bit(flag), row.bit) << row.key;
    EXPECT_EQ(stamp_tax_flags_from_bitmask(row.bit), StampTaxFlags{flag}) << row.key;
    all |= row.bit;
  }
  EXPECT_EQ(all, 0x7ffU);
}

// A value cast from beyond the vocabulary names nothing rather than reading
// past the end of its table.
TEST(StampTaxCodesTest, AValueBeyondTheVocabularyHasNoKey) {
  EXPECT_EQ(text_key(static_cast<Code>(kStampTaxDocumentCodeCount)), "");
  EXPECT_EQ(text_key(static_cast<Flag>(kStampTaxFlagCount)), "");
  EXPECT_EQ(text_key(static_cast<StampTaxChargeMode>(3)), "");
  EXPECT_EQ(text_key(static_cast<StampTaxAmountUsage>(255)), "");
}

TEST(StampTaxCodesTest, MasksConvertWholeOrNotAtAll) {
  EXPECT_EQ(stamp_tax_flags_from_bitmask(0), StampTaxFlags{});
  const auto all = stamp_tax_flags_from_bitmask(0x7ff);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 11);
  EXPECT_EQ(stamp_tax_flags_from_bitmask(0x6),
            (StampTaxFlags{Flag::Article4SpecifiedIssuerExempt,
                           Flag::Article4RestrictedBeneficiaryCertificateExempt}));

  // Only the bits that name no flag are shown, in lowercase hexadecimal.
  struct Case {
    std::uint64_t mask;
    const char* shown;
  };
  const Case cases[] = {
      {0x801, "0x800"},
      {0x800, "0x800"},
      {0x1000, "0x1000"},
      {0xfffff, "0xff800"},
      {0x8000000000000000, "0x8000000000000000"},
      {0xffffffffffffffff, "0xfffffffffffff800"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(stamp_tax_flags_from_bitmask(c.mask)),
              stamp_tax_input_message("flags", std::string("未知の印紙税フラグビットです: ") + c.shown))
        << c.mask;
  }
}

TEST(StampTaxCodesTest, TextsMustMatchAKeyExactly) {
  for (const std::string_view text :
       {"", "Article1_real_estate_transfer", "article18", "article1_real_estate_transfer ",
        " article1_real_estate_transfer", "article21_lease"}) {
    EXPECT_EQ(failure(stamp_tax_document_code_from_str(text)),
              stamp_tax_input_message("document_code", "未知の印紙税文書コードです: " + std::string(text)));
  }
  // A line break belongs to no key; the one-line message quotes it escaped.
  EXPECT_EQ(failure(stamp_tax_document_code_from_str("article1_real_estate_transfer\n")),
            stamp_tax_input_message("document_code",
                                    "未知の印紙税文書コードです: article1_real_estate_transfer\\n"));
  for (const std::string_view text :
       {"", "article3_copy_or_transcript", "ARTICLE13_IDENTITY_GUARANTEE_EXEMPT"}) {
    EXPECT_EQ(failure(stamp_tax_flag_from_str(text)),
              stamp_tax_input_message("flags", "未知の印紙税フラグです: " + std::string(text)));
  }
  for (const std::uint32_t code : {0U, 28U, 4294967295U}) {
    EXPECT_EQ(
        failure(stamp_tax_document_code_from_ffi_code(code)),
        stamp_tax_input_message("document_code", "未知の印紙税文書コードです: " + std::to_string(code)));
  }
}

TEST(StampTaxCodesTest, ChargeModesAndAmountUsages) {
  const std::vector<std::pair<std::string_view, StampTaxChargeMode>> modes = {
      {"amount_brackets", StampTaxChargeMode::AmountBrackets},
      {"fixed_per_document", StampTaxChargeMode::FixedPerDocument},
      {"fixed_per_year", StampTaxChargeMode::FixedPerYear},
  };
  for (const auto& [key, mode] : modes) {
    EXPECT_EQ(text_key(mode), key);
    EXPECT_EQ(stamp_tax_charge_mode_from_str(key), mode);
  }
  const std::vector<std::pair<std::string_view, StampTaxAmountUsage>> usages = {
      {"required", StampTaxAmountUsage::Required},
      {"optional", StampTaxAmountUsage::Optional},
      {"unsupported", StampTaxAmountUsage::Unsupported},
  };
  for (const auto& [key, usage] : usages) {
    EXPECT_EQ(text_key(usage), key);
    EXPECT_EQ(stamp_tax_amount_usage_from_str(key), usage);
  }
  EXPECT_EQ(failure(stamp_tax_charge_mode_from_str("fixed")),
            stamp_tax_input_message("charge_mode", "未知の charge_mode です: fixed"));
  EXPECT_EQ(failure(stamp_tax_charge_mode_from_str("Fixed_per_year")),
            stamp_tax_input_message("charge_mode", "未知の charge_mode です: Fixed_per_year"));
  EXPECT_EQ(failure(stamp_tax_amount_usage_from_str("none")),
            stamp_tax_input_message("amount_usage", "未知の amount_usage です: none"));
}

}  // namespace
