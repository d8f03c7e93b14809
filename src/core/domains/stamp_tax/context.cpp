/*
 * Translates stamp tax document codes and flags between enum values, text keys and C numbers. Two
 * constant tables, whose positions are the enum ordinals, drive both directions: an ordinal picks
 * a row, and a search for a key gives the ordinal back. Input that matches no row becomes an error
 * built by one shared helper, so callers see the same error kind whichever conversion failed.
 */
#include "core/domains/stamp_tax/context.hpp"

#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace tavro::core {

namespace {

using Code = StampTaxDocumentCode;
using Flag = StampTaxFlag;

// Indexed by ordinal.
constexpr std::array<std::string_view, kStampTaxDocumentCodeCount> kDocumentKeys = {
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
// Ties the last enumerator to the table length: ordinal 26 plus one is 27. The order of the keys
// is not checked here, so a new key has to stand at the position of its enumerator.
static_assert(static_cast<std::size_t>(Code::Article20SealBook) + 1 == kDocumentKeys.size());

// Key and owner share a row, so a flag's text and its document cannot drift apart. Searches by
// text look at the key alone through the projection `&FlagEntry::key`.
struct FlagEntry {
  std::string_view key;
  Code owner;
};

// Indexed by ordinal.
constexpr std::array<FlagEntry, kStampTaxFlagCount> kFlags = {{
    {"article3_copy_or_transcript_exempt", Code::Article3BillAmountTable},
    {"article4_specified_issuer_exempt", Code::Article4SecurityCertificate},
    {"article4_restricted_beneficiary_certificate_exempt", Code::Article4SecurityCertificate},
    {"article6_notary_copy_exempt", Code::Article6ArticlesOfIncorporation},
    {"article8_small_deposit_exempt", Code::Article8DepositCertificate},
    {"article13_identity_guarantee_exempt", Code::Article13DebtGuarantee},
    {"article17_non_business_exempt", Code::Article17SalesReceipt},
    {"article17_appended_receipt_exempt", Code::Article17SalesReceipt},
    {"article18_specified_financial_institution_exempt", Code::Article18Passbook},
    {"article18_income_tax_exempt_passbook", Code::Article18Passbook},
    {"article18_tax_reserve_deposit_passbook", Code::Article18Passbook},
}};
static_assert(static_cast<std::size_t>(Flag::Article18TaxReserveDepositPassbook) + 1 == kFlags.size());

// Returning `std::unexpected` rather than a full result lets the conversions for documents, single
// flags and flag sets all use it, since it converts to each of their `std::expected` types.
std::unexpected<InputError> invalid(std::string_view field, std::string reason) {
  return std::unexpected(invalid_stamp_tax_input(field, std::move(reason)));
}

}  // namespace

InputError invalid_stamp_tax_input(std::string_view field, std::string reason) {
  return InputError{InputError::InvalidStampTaxInput{std::string(field), std::move(reason)}};
}

std::string_view text_key(StampTaxDocumentCode code) noexcept {
  return vocabulary::key_of(kDocumentKeys, code);
}

std::string_view text_key(StampTaxFlag flag) noexcept {
  return vocabulary::key_of(kFlags, flag, &FlagEntry::key);
}

// The ordinal indexes the table without a range check, so the flag must be a declared enumerator,
// as the conversions below produce.
StampTaxDocumentCode owning_document(StampTaxFlag flag) noexcept {
  return kFlags[static_cast<std::size_t>(flag)].owner;
}

std::expected<StampTaxDocumentCode, InputError> stamp_tax_document_code_from_str(std::string_view text) {
  if (const auto code = vocabulary::find_key<Code>(kDocumentKeys, text)) {
    return *code;
  }
  return invalid("document_code", fmt::format("未知の印紙税文書コードです: {}", text));
}

// Codes start at one: 1 gives ordinal 0 and 27 gives ordinal 26, while 0 and 28 name nothing and
// end in the error.
std::expected<StampTaxDocumentCode, InputError> stamp_tax_document_code_from_ffi_code(std::uint32_t code) {
  if (const auto document = vocabulary::from_c_code<Code>(kDocumentKeys, code)) {
    return *document;
  }
  return invalid("document_code", fmt::format("未知の印紙税文書コードです: {}", code));
}

std::expected<StampTaxFlag, InputError> stamp_tax_flag_from_str(std::string_view text) {
  if (const auto flag = vocabulary::find_key<Flag>(kFlags, text, &FlagEntry::key)) {
    return *flag;
  }
  return invalid("flags", fmt::format("未知の印紙税フラグです: {}", text));
}

std::expected<StampTaxFlags, InputError> stamp_tax_flags_from_bitmask(std::uint64_t mask) {
  StampTaxFlags flags;
  // Each recognised bit is cleared once its flag is inserted, so what remains in the mask is
  // exactly the bits without a flag. With 0x801, bit 0 yields the first flag and 0x800 is left, so
  // the call fails and the partial set is dropped. A zero mask gives an empty set.
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    const auto flag = static_cast<Flag>(i);
    if ((mask & mask_bit(flag)) != 0) {
      flags.insert(flag);
      mask &= ~mask_bit(flag);
    }
  }
  if (mask != 0) {
    return invalid("flags", fmt::format("未知の印紙税フラグビットです: 0x{:x}", mask));
  }
  return flags;
}

}  // namespace tavro::core
