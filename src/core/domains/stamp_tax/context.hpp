#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "core/error.hpp"
#include "core/flag_set.hpp"
#include "core/policy_ptr.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"
#include "core/vocabulary.hpp"

namespace tavro::core {

// The 27 kinds of taxable document of 印紙税法 別表第一. The ordinal orders
// them wherever they are ordered; the C code is the ordinal plus one. Each
// has one fixed text key, the only name it shows outside the library.
enum class StampTaxDocumentCode : std::uint8_t {
  Article1RealEstateTransfer = 0,
  Article1OtherTransfer = 1,
  Article1LandLeaseOrSurfaceRight = 2,
  Article1ConsumptionLoan = 3,
  Article1Transportation = 4,
  Article2ConstructionWork = 5,
  Article2GeneralContract = 6,
  Article3BillAmountTable = 7,
  Article3BillSpecialFlat200 = 8,
  Article4SecurityCertificate = 9,
  Article5MergerOrSplit = 10,
  Article6ArticlesOfIncorporation = 11,
  Article7ContinuingTransactionBasic = 12,
  Article8DepositCertificate = 13,
  Article9TransportCertificate = 14,
  Article10InsuranceCertificate = 15,
  Article11LetterOfCredit = 16,
  Article12TrustContract = 17,
  Article13DebtGuarantee = 18,
  Article14DepositContract = 19,
  Article15AssignmentOrAssumption = 20,
  Article16DividendReceipt = 21,
  Article17SalesReceipt = 22,
  Article17OtherReceipt = 23,
  Article18Passbook = 24,
  Article19MiscPassbook = 25,
  Article20SealBook = 26,
};

inline constexpr std::size_t kStampTaxDocumentCodeCount = 27;

// The facts a caller can assert about a document, each exempting it or
// putting it under a special rule. Bit `ordinal` of the C mask stands for
// the flag; every flag belongs to exactly one kind of document.
enum class StampTaxFlag : std::uint8_t {
  Article3CopyOrTranscriptExempt = 0,
  Article4SpecifiedIssuerExempt = 1,
  Article4RestrictedBeneficiaryCertificateExempt = 2,
  Article6NotaryCopyExempt = 3,
  Article8SmallDepositExempt = 4,
  Article13IdentityGuaranteeExempt = 5,
  Article17NonBusinessExempt = 6,
  Article17AppendedReceiptExempt = 7,
  Article18SpecifiedFinancialInstitutionExempt = 8,
  Article18IncomeTaxExemptPassbook = 9,
  Article18TaxReserveDepositPassbook = 10,
};

inline constexpr std::size_t kStampTaxFlagCount = 11;

using StampTaxFlags = FlagSet<StampTaxFlag>;

// The text keys ("article1_real_estate_transfer", ...).
[[nodiscard]] std::string_view text_key(StampTaxDocumentCode code) noexcept;
[[nodiscard]] std::string_view text_key(StampTaxFlag flag) noexcept;

// The C code of a document: its ordinal plus one (1 to 27).
[[nodiscard]] constexpr std::uint32_t ffi_code(StampTaxDocumentCode code) noexcept {
  return vocabulary::c_code(code);
}

// The bit of a flag in the C mask: 1 shifted left by its ordinal.
[[nodiscard]] constexpr std::uint64_t mask_bit(StampTaxFlag flag) noexcept {
  return std::uint64_t{1} << static_cast<unsigned>(flag);
}

// The one kind of input error of the stamp tax, on the input `field`.
[[nodiscard]] InputError invalid_stamp_tax_input(std::string_view field, std::string reason);

// The conversions into these values. Matching is exact, byte for byte: no
// trimming, no case folding, no prefix. Each failure is an
// InvalidStampTaxInput naming the field ("document_code" or "flags") and
// the text or number that named nothing.
[[nodiscard]] std::expected<StampTaxDocumentCode, InputError> stamp_tax_document_code_from_str(
    std::string_view text);
[[nodiscard]] std::expected<StampTaxDocumentCode, InputError> stamp_tax_document_code_from_ffi_code(
    std::uint32_t code);
[[nodiscard]] std::expected<StampTaxFlag, InputError> stamp_tax_flag_from_str(std::string_view text);

// The flags of a C mask, bit i for the flag of ordinal i. A bit above the
// last flag fails the whole mask; the reason shows only those bits, in
// lowercase hexadecimal.
[[nodiscard]] std::expected<StampTaxFlags, InputError> stamp_tax_flags_from_bitmask(std::uint64_t mask);

// The one kind of document on which a flag may be asserted or required. A
// fixed mapping: the law document cannot change it.
[[nodiscard]] StampTaxDocumentCode owning_document(StampTaxFlag flag) noexcept;

class StampTaxPolicy;

// The caller's facts about one taxable document.
struct StampTaxContext {
  StampTaxDocumentCode document_code = StampTaxDocumentCode::Article1RealEstateTransfer;
  // The amount written on the document (記載金額); absent when none is. Zero
  // is a stated amount like any other.
  std::optional<Amount> stated_amount;
  StampTaxFlags flags;
  LegalDate date;
  PolicyPtr<StampTaxPolicy> policy;
};

}  // namespace tavro::core
