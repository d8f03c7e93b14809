/*
 * tavro for C++: the C interface of tavro.h behind one function per entry,
 * answering std::expected<Result, tavro::Error>.
 *
 * Header only: every function here is inline and calls the C functions of
 * libtavro; nothing is added to the library. It needs C++23 (std::expected).
 *
 * What it adds over the C header:
 *   - results with std::string labels and std::vector breakdowns, holding
 *     exactly the elements the library wrote (the count of each array);
 *   - enums for the withholding categories, the stamp tax documents and
 *     flags, the kinds of deduction line, the year-end adjustment's
 *     disability and family status codes, and the payroll columns and
 *     methods, with the codes of tavro.h;
 *   - optional parts as std::optional (a stamp tax stated amount, the
 *     spouse, medical, life insurance and donation parts of a taxpayer, the
 *     rate of a payroll result where none applied);
 *   - the Japanese message of a failed call as the error's std::string.
 *
 * Every function is as stateless as the C function it calls: any number of
 * calls may run at once. None throws but std::bad_alloc from building a
 * string or vector.
 *
 * For many calls, tavro::Law (at the end) holds a law handle: the same
 * functions as members, answering the same, without parsing the law
 * documents on every call.
 */
#ifndef TAVRO_HPP
#define TAVRO_HPP

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <version>

#include "tavro.h"

#if !defined(__cpp_lib_expected) || __cpp_lib_expected < 202202L
#error "tavro.hpp needs C++23 std::expected (compile with -std=c++23)"
#endif

namespace tavro {

/* ---- Shared values ---- */

// The interface version this header was written for; compare it with
// c_ffi_version() to check that the library loaded is the one expected.
inline constexpr std::uint32_t kInterfaceVersion = TAVRO_C_FFI_VERSION;

// The version of the C interface of the library actually loaded.
[[nodiscard]] inline std::uint32_t c_ffi_version() noexcept { return tavro_c_ffi_version(); }

// A calculation date, passed to the library unchanged: an impossible date
// (2023-02-30) is the library's to reject, with its message.
struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;

  friend constexpr bool operator==(const Date&, const Date&) = default;
};

// A rate as the law data writes it (10/100 stays 10/100, never reduced).
struct Rate {
  std::uint64_t numer = 0;
  std::uint64_t denom = 0;

  friend constexpr bool operator==(const Rate&, const Rate&) = default;
};

// The status codes of the C functions.
enum class Status : std::int32_t {
  Success = 0,
  Failed = 1,             // the calculation or the law data failed: see the message
  UnusableArguments = -1  // never from this header, which always passes usable arguments
};

// A failed call: its status and the library's message, Japanese UTF-8 text
// on one line (for example "指定した日付は法令の適用期間外です: date=1988-12-31").
struct Error {
  Status status = Status::Failed;
  std::string message;

  friend bool operator==(const Error&, const Error&) = default;
};

template <class T>
using Result = std::expected<T, Error>;

namespace detail {

// Large enough for every message of the library; a longer one is cut by the
// library at the buffer's end, and the partial UTF-8 character that may
// leave is dropped here.
inline constexpr std::size_t kErrorBufferSize = 2048;

// The text of a char[N] label up to its NUL (or all N bytes, had the
// library ever written no NUL).
template <std::size_t N>
[[nodiscard]] std::string label(const char (&text)[N]) {
  std::size_t length = 0;
  while (length < N && text[length] != '\0') {
    ++length;
  }
  return std::string(text, length);
}

// Drops a UTF-8 sequence left incomplete at the end of a cut text.
[[nodiscard]] inline std::string without_partial_character(std::string text) {
  std::size_t start = text.size();
  std::size_t continuation = 0;
  while (start > 0 && continuation < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0U) == 0x80U) {
    --start;
    ++continuation;
  }
  if (start == 0) {
    return text;
  }
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  std::size_t expected_length = 1;
  if ((lead & 0xE0U) == 0xC0U) {
    expected_length = 2;
  } else if ((lead & 0xF0U) == 0xE0U) {
    expected_length = 3;
  } else if ((lead & 0xF8U) == 0xF0U) {
    expected_length = 4;
  }
  if (expected_length > 1 && continuation + 1 < expected_length) {
    text.resize(start - 1);
  }
  return text;
}

// The error of a call that did not answer 0.
[[nodiscard]] inline Error error_of(std::int32_t status, const char (&buffer)[kErrorBufferSize]) {
  if (status != static_cast<std::int32_t>(Status::Failed)) {
    return Error{static_cast<Status>(status), std::string()};
  }
  std::string text = label(buffer);
  if (text.size() == kErrorBufferSize - 1) {
    text = without_partial_character(std::move(text));
  }
  return Error{Status::Failed, std::move(text)};
}

// Runs one C entry with a fresh record and error buffer; `call(record,
// buffer, length)` answers its status, `convert(record)` the C++ result.
template <class Record, class Call, class Convert>
[[nodiscard]] auto run(Call&& call, Convert&& convert)
    -> Result<decltype(convert(std::declval<const Record&>()))> {
  Record record{};
  char buffer[kErrorBufferSize] = {};
  const std::int32_t status = call(record, buffer, static_cast<std::int32_t>(kErrorBufferSize));
  if (status != static_cast<std::int32_t>(Status::Success)) {
    return std::unexpected(error_of(status, buffer));
  }
  return convert(std::as_const(record));
}

// Which C function a call goes to: the tavro_calc_* entry (Stateless), or
// its tavro_law_calc_* twin on a law handle.
struct Stateless {};

template <class Entry, class Twin, class... Args>
[[nodiscard]] std::int32_t call(Stateless, Entry entry, Twin, Args... args) {
  return entry(args...);
}

template <class Entry, class Twin, class... Args>
[[nodiscard]] std::int32_t call(const TavroLaw* law, Entry, Twin twin, Args... args) {
  return twin(law, args...);
}

// The first `count` elements of a record's array (at most its capacity),
// each converted by `convert`.
template <class Element, std::size_t N, class Convert>
[[nodiscard]] auto elements(const Element (&array)[N], std::uint32_t count, Convert&& convert) {
  std::vector<decltype(convert(array[0]))> out;
  const std::size_t n = count < N ? count : N;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(convert(array[i]));
  }
  return out;
}

}  // namespace detail

/* ---- Consumption tax (消費税) ---- */

struct ConsumptionTax {
  std::uint64_t tax_amount = 0;          // consumption tax, yen
  std::uint64_t amount_with_tax = 0;     // amount plus tax, yen
  std::uint64_t amount_without_tax = 0;  // the amount passed in
  Rate applied_rate;                     // as in the law data; 0/1 before 1989-04-01
  bool is_reduced_rate = false;          // the reduced rate was applied

  friend bool operator==(const ConsumptionTax&, const ConsumptionTax&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<ConsumptionTax> consumption_tax(Via via, std::uint64_t amount, Date date,
                                                     bool apply_reduced_rate) {
  return detail::run<TavroConsumptionTaxResult>(
      [&](TavroConsumptionTaxResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_consumption_tax, tavro_law_calc_consumption_tax, amount, date.year,
                    date.month, date.day, apply_reduced_rate ? 1 : 0, &r, buffer, length);
      },
      [](const TavroConsumptionTaxResult& r) {
        return ConsumptionTax{r.tax_amount, r.amount_with_tax, r.amount_without_tax,
                              Rate{r.applied_rate_numer, r.applied_rate_denom}, r.is_reduced_rate != 0};
      });
}
}  // namespace detail

// Consumption tax on `amount` (before tax) at the standard rate of the date,
// or at its reduced rate (an error on a date whose period has none).
[[nodiscard]] inline Result<ConsumptionTax> consumption_tax(std::uint64_t amount, Date date,
                                                            bool apply_reduced_rate = false) {
  return detail::consumption_tax(detail::Stateless{}, amount, date, apply_reduced_rate);
}

/* ---- Withholding tax on fees paid to individuals (源泉徴収税額) ---- */

enum class WithholdingCategory : std::uint32_t {
  ManuscriptAndLecture = TAVRO_WITHHOLDING_MANUSCRIPT_AND_LECTURE,  // 原稿料・講演料等
  ProfessionalFee = TAVRO_WITHHOLDING_PROFESSIONAL_FEE,             // 税理士等の報酬・料金
  ExclusiveContractFee = TAVRO_WITHHOLDING_EXCLUSIVE_CONTRACT_FEE,  // 専属契約金
};

struct WithholdingTaxStep {
  std::string label;                 // "1000000円以下の部分" or "1000000円超の部分"
  std::uint64_t taxable_amount = 0;  // part of the taxable amount in this tier, yen
  Rate rate;                         // 1021/10000 or 2042/10000
  std::uint64_t tax_amount = 0;      // tax of this tier, rounded down on its own

  friend bool operator==(const WithholdingTaxStep&, const WithholdingTaxStep&) = default;
};

struct WithholdingTax {
  std::uint64_t payment_amount = 0;          // the payment passed in
  std::uint64_t taxable_payment_amount = 0;  // payment minus the separated consumption tax
  std::uint64_t withholding_tax_amount = 0;  // tax withheld: the sum of the steps' taxes
  std::uint64_t net_payment_amount = 0;      // payment minus the tax withheld
  WithholdingCategory category = WithholdingCategory::ManuscriptAndLecture;
  bool submission_prize_exemption_applied = false;
  std::vector<WithholdingTaxStep> steps;  // none (nothing taxed), one, or two past 1,000,000 yen

  friend bool operator==(const WithholdingTax&, const WithholdingTax&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<WithholdingTax> withholding_tax(Via via, std::uint64_t payment_amount,
                                                     std::uint64_t separated_consumption_tax_amount,
                                                     Date date, WithholdingCategory category,
                                                     bool is_submission_prize) {
  return detail::run<TavroWithholdingTaxResult>(
      [&](TavroWithholdingTaxResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_withholding_tax, tavro_law_calc_withholding_tax, payment_amount,
                    separated_consumption_tax_amount, date.year, date.month, date.day,
                    static_cast<std::uint32_t>(category), is_submission_prize ? 1 : 0, &r, buffer, length);
      },
      [](const TavroWithholdingTaxResult& r) {
        return WithholdingTax{
            r.payment_amount,
            r.taxable_payment_amount,
            r.withholding_tax_amount,
            r.net_payment_amount,
            static_cast<WithholdingCategory>(r.category),
            r.submission_prize_exemption_applied != 0,
            detail::elements(r.steps, r.step_count,
                             [](const TavroWithholdingTaxStep& s) {
                               return WithholdingTaxStep{detail::label(s.label), s.taxable_amount,
                                                         Rate{s.rate_numer, s.rate_denom}, s.tax_amount};
                             }),
        };
      });
}
}  // namespace detail

// Income tax withheld from `payment_amount`, of which
// `separated_consumption_tax_amount` is consumption tax stated separately.
// A category the library does not know is an error reported before the date.
[[nodiscard]] inline Result<WithholdingTax> withholding_tax(std::uint64_t payment_amount,
                                                            std::uint64_t separated_consumption_tax_amount,
                                                            Date date, WithholdingCategory category,
                                                            bool is_submission_prize = false) {
  return detail::withholding_tax(detail::Stateless{}, payment_amount, separated_consumption_tax_amount, date,
                                 category, is_submission_prize);
}

/* ---- Income tax (所得税) ---- */

struct IncomeTaxStep {
  std::string label;                 // the bracket, such as "330万円超695万円以下"
  std::uint64_t taxable_income = 0;  // the income the bracket was applied to
  Rate rate;                         // the bracket's rate, as in the law data
  std::uint64_t deduction = 0;       // the bracket's quick-calculation deduction
  std::uint64_t tax_amount = 0;      // taxable_income * rate, rounded down, minus deduction

  friend bool operator==(const IncomeTaxStep&, const IncomeTaxStep&) = default;
};

struct IncomeTax {
  std::uint64_t base_tax_amount = 0;            // 基準所得税額
  std::uint64_t reconstruction_tax_amount = 0;  // 復興特別所得税, 0 when not levied
  std::uint64_t total_tax_amount = 0;           // the two summed, rounded down to 100 yen
  bool reconstruction_tax_applied = false;
  std::vector<IncomeTaxStep> steps;  // the bracket applied; empty for a taxable income of 0

  friend bool operator==(const IncomeTax&, const IncomeTax&) = default;
};

namespace detail {
[[nodiscard]] inline IncomeTaxStep income_tax_step(const TavroIncomeTaxStep& s) {
  return IncomeTaxStep{label(s.label), s.taxable_income, Rate{s.rate_numer, s.rate_denom}, s.deduction,
                       s.tax_amount};
}
}  // namespace detail

namespace detail {
template <class Via>
[[nodiscard]] Result<IncomeTax> income_tax(Via via, std::uint64_t taxable_income, Date date,
                                           bool apply_reconstruction_tax) {
  return detail::run<TavroIncomeTaxResult>(
      [&](TavroIncomeTaxResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_income_tax, tavro_law_calc_income_tax, taxable_income, date.year,
                    date.month, date.day, apply_reconstruction_tax ? 1 : 0, &r, buffer, length);
      },
      [](const TavroIncomeTaxResult& r) {
        return IncomeTax{r.base_tax_amount, r.reconstruction_tax_amount, r.total_tax_amount,
                         r.reconstruction_tax_applied != 0,
                         detail::elements(r.steps, r.step_count, detail::income_tax_step)};
      });
}
}  // namespace detail

// Income tax on `taxable_income` (used as given: round it down to 1,000 yen
// first), with the reconstruction tax when asked and the year is 2013-2037.
[[nodiscard]] inline Result<IncomeTax> income_tax(std::uint64_t taxable_income, Date date,
                                                  bool apply_reconstruction_tax = false) {
  return detail::income_tax(detail::Stateless{}, taxable_income, date, apply_reconstruction_tax);
}

/* ---- Real-estate brokerage fee ceiling (宅地建物取引の報酬) ---- */

struct BrokerageFeeStep {
  std::string label;              // "tier1", "tier2", "tier3"
  std::uint64_t base_amount = 0;  // part of the price falling in the tier
  Rate rate;                      // the tier's rate, as in the law data
  std::uint64_t fee_amount = 0;   // the tier's fee, fraction dropped

  friend bool operator==(const BrokerageFeeStep&, const BrokerageFeeStep&) = default;
};

struct BrokerageFee {
  std::uint64_t total_without_tax = 0;  // fee ceiling before consumption tax
  std::uint64_t total_with_tax = 0;     // fee ceiling including consumption tax
  std::uint64_t tax_amount = 0;         // consumption tax on the fee
  bool low_cost_special_applied = false;
  std::vector<BrokerageFeeStep> steps;  // the tiers holding part of the price

  friend bool operator==(const BrokerageFee&, const BrokerageFee&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<BrokerageFee> brokerage_fee(Via via, std::uint64_t price, Date date,
                                                 bool is_low_cost_vacant_house, bool is_seller) {
  return detail::run<TavroBrokerageFeeResult>(
      [&](TavroBrokerageFeeResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_brokerage_fee, tavro_law_calc_brokerage_fee, price, date.year, date.month,
                    date.day, is_low_cost_vacant_house ? 1 : 0, is_seller ? 1 : 0, &r, buffer, length);
      },
      [](const TavroBrokerageFeeResult& r) {
        return BrokerageFee{r.total_without_tax, r.total_with_tax, r.tax_amount,
                            r.low_cost_special_applied != 0,
                            detail::elements(r.steps, r.step_count, [](const TavroBrokerageFeeStep& s) {
                              return BrokerageFeeStep{detail::label(s.label), s.base_amount,
                                                      Rate{s.rate_numer, s.rate_denom}, s.fee_amount};
                            })};
      });
}
}  // namespace detail

// Ceiling of a broker's fee for a sale at `price` (before consumption tax).
[[nodiscard]] inline Result<BrokerageFee> brokerage_fee(std::uint64_t price, Date date,
                                                        bool is_low_cost_vacant_house = false,
                                                        bool is_seller = false) {
  return detail::brokerage_fee(detail::Stateless{}, price, date, is_low_cost_vacant_house, is_seller);
}

/* ---- Stamp tax (印紙税) ---- */

// The taxable documents of 印紙税法 別表第一, with their codes in tavro.h.
enum class StampTaxDocument : std::uint32_t {
  Article1RealEstateTransfer = TAVRO_STAMP_ARTICLE1_REAL_ESTATE_TRANSFER,
  Article1OtherTransfer = TAVRO_STAMP_ARTICLE1_OTHER_TRANSFER,
  Article1LandLeaseOrSurfaceRight = TAVRO_STAMP_ARTICLE1_LAND_LEASE_OR_SURFACE_RIGHT,
  Article1ConsumptionLoan = TAVRO_STAMP_ARTICLE1_CONSUMPTION_LOAN,
  Article1Transportation = TAVRO_STAMP_ARTICLE1_TRANSPORTATION,
  Article2ConstructionWork = TAVRO_STAMP_ARTICLE2_CONSTRUCTION_WORK,
  Article2GeneralContract = TAVRO_STAMP_ARTICLE2_GENERAL_CONTRACT,
  Article3BillAmountTable = TAVRO_STAMP_ARTICLE3_BILL_AMOUNT_TABLE,
  Article3BillSpecialFlat200 = TAVRO_STAMP_ARTICLE3_BILL_SPECIAL_FLAT_200,
  Article4SecurityCertificate = TAVRO_STAMP_ARTICLE4_SECURITY_CERTIFICATE,
  Article5MergerOrSplit = TAVRO_STAMP_ARTICLE5_MERGER_OR_SPLIT,
  Article6ArticlesOfIncorporation = TAVRO_STAMP_ARTICLE6_ARTICLES_OF_INCORPORATION,
  Article7ContinuingTransactionBasic = TAVRO_STAMP_ARTICLE7_CONTINUING_TRANSACTION_BASIC,
  Article8DepositCertificate = TAVRO_STAMP_ARTICLE8_DEPOSIT_CERTIFICATE,
  Article9TransportCertificate = TAVRO_STAMP_ARTICLE9_TRANSPORT_CERTIFICATE,
  Article10InsuranceCertificate = TAVRO_STAMP_ARTICLE10_INSURANCE_CERTIFICATE,
  Article11LetterOfCredit = TAVRO_STAMP_ARTICLE11_LETTER_OF_CREDIT,
  Article12TrustContract = TAVRO_STAMP_ARTICLE12_TRUST_CONTRACT,
  Article13DebtGuarantee = TAVRO_STAMP_ARTICLE13_DEBT_GUARANTEE,
  Article14DepositContract = TAVRO_STAMP_ARTICLE14_DEPOSIT_CONTRACT,
  Article15AssignmentOrAssumption = TAVRO_STAMP_ARTICLE15_ASSIGNMENT_OR_ASSUMPTION,
  Article16DividendReceipt = TAVRO_STAMP_ARTICLE16_DIVIDEND_RECEIPT,
  Article17SalesReceipt = TAVRO_STAMP_ARTICLE17_SALES_RECEIPT,
  Article17OtherReceipt = TAVRO_STAMP_ARTICLE17_OTHER_RECEIPT,
  Article18Passbook = TAVRO_STAMP_ARTICLE18_PASSBOOK,
  Article19MiscPassbook = TAVRO_STAMP_ARTICLE19_MISC_PASSBOOK,
  Article20SealBook = TAVRO_STAMP_ARTICLE20_SEAL_BOOK,
};

// The exemptions a caller may assert, one bit each; combine them with |.
// Each is valid only on the document it is listed under.
enum class StampTaxFlag : std::uint64_t {
  NoFlags = 0,  // not "None", which X11 headers define as a macro
  // on Article3BillAmountTable
  Article3CopyOrTranscriptExempt = TAVRO_STAMP_FLAG_ARTICLE3_COPY_OR_TRANSCRIPT_EXEMPT,
  // on Article4SecurityCertificate
  Article4SpecifiedIssuerExempt = TAVRO_STAMP_FLAG_ARTICLE4_SPECIFIED_ISSUER_EXEMPT,
  Article4RestrictedBeneficiaryCertificateExempt =
      TAVRO_STAMP_FLAG_ARTICLE4_RESTRICTED_BENEFICIARY_CERTIFICATE_EXEMPT,
  // on Article6ArticlesOfIncorporation
  Article6NotaryCopyExempt = TAVRO_STAMP_FLAG_ARTICLE6_NOTARY_COPY_EXEMPT,
  // on Article8DepositCertificate, with a stated amount
  Article8SmallDepositExempt = TAVRO_STAMP_FLAG_ARTICLE8_SMALL_DEPOSIT_EXEMPT,
  // on Article13DebtGuarantee
  Article13IdentityGuaranteeExempt = TAVRO_STAMP_FLAG_ARTICLE13_IDENTITY_GUARANTEE_EXEMPT,
  // on Article17SalesReceipt
  Article17NonBusinessExempt = TAVRO_STAMP_FLAG_ARTICLE17_NON_BUSINESS_EXEMPT,
  Article17AppendedReceiptExempt = TAVRO_STAMP_FLAG_ARTICLE17_APPENDED_RECEIPT_EXEMPT,
  // on Article18Passbook
  Article18SpecifiedFinancialInstitutionExempt =
      TAVRO_STAMP_FLAG_ARTICLE18_SPECIFIED_FINANCIAL_INSTITUTION_EXEMPT,
  Article18IncomeTaxExemptPassbook = TAVRO_STAMP_FLAG_ARTICLE18_INCOME_TAX_EXEMPT_PASSBOOK,
  Article18TaxReserveDepositPassbook = TAVRO_STAMP_FLAG_ARTICLE18_TAX_RESERVE_DEPOSIT_PASSBOOK,
};

[[nodiscard]] constexpr StampTaxFlag operator|(StampTaxFlag a, StampTaxFlag b) noexcept {
  return static_cast<StampTaxFlag>(static_cast<std::uint64_t>(a) | static_cast<std::uint64_t>(b));
}
[[nodiscard]] constexpr StampTaxFlag operator&(StampTaxFlag a, StampTaxFlag b) noexcept {
  return static_cast<StampTaxFlag>(static_cast<std::uint64_t>(a) & static_cast<std::uint64_t>(b));
}
constexpr StampTaxFlag& operator|=(StampTaxFlag& a, StampTaxFlag b) noexcept { return a = a | b; }

struct StampTax {
  std::uint64_t tax_amount = 0;           // the stamp tax, yen
  std::string rule_label;                 // what was charged: a bracket, the fixed amount or a special rule
  std::string applied_special_rule_code;  // the special rule that applied; empty when the document's own did

  friend bool operator==(const StampTax&, const StampTax&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<StampTax> stamp_tax(Via via, StampTaxDocument document,
                                         std::optional<std::uint64_t> stated_amount, Date date,
                                         StampTaxFlag flags) {
  return detail::run<TavroStampTaxResult>(
      [&](TavroStampTaxResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_stamp_tax, tavro_law_calc_stamp_tax, static_cast<std::uint32_t>(document),
                    stated_amount.value_or(0), stated_amount.has_value() ? 1 : 0, date.year, date.month,
                    date.day, static_cast<std::uint64_t>(flags), &r, buffer, length);
      },
      [](const TavroStampTaxResult& r) {
        return StampTax{r.tax_amount, detail::label(r.rule_label),
                        detail::label(r.applied_special_rule_code)};
      });
}
}  // namespace detail

// Stamp tax of one document. `stated_amount` is the amount written on it
// (記載金額): std::nullopt when none is written, which is not the same as 0.
[[nodiscard]] inline Result<StampTax> stamp_tax(StampTaxDocument document,
                                                std::optional<std::uint64_t> stated_amount, Date date,
                                                StampTaxFlag flags = StampTaxFlag::NoFlags) {
  return detail::stamp_tax(detail::Stateless{}, document, stated_amount, date, flags);
}

/* ---- Income deductions (所得控除) and the income tax assessment ---- */

struct Spouse {
  std::uint64_t total_income_amount = 0;  // the spouse's own total income, yen
  bool is_same_household = false;         // required for the spouse deduction
  bool is_elderly = false;                // selects the elderly amount
};

// Numbers of dependents; the library refuses a count above 65535.
struct Dependents {
  std::uint64_t general_count = 0;
  std::uint64_t specific_count = 0;            // 特定扶養親族
  std::uint64_t elderly_cohabiting_count = 0;  // 同居老親等
  std::uint64_t elderly_other_count = 0;
};

struct Medical {
  std::uint64_t paid_amount = 0;
  std::uint64_t reimbursed_amount = 0;  // 補填額: at most paid_amount
};

// Premiums paid in the year. A category paid under both kinds of contract is
// held to the mixed ceiling; to claim its old-style premiums alone, leave its
// new-style premium at 0.
struct LifeInsurance {
  std::uint64_t new_general_paid_amount = 0;  // new-style contracts (新契約)
  std::uint64_t new_pension_paid_amount = 0;
  std::uint64_t new_care_medical_paid_amount = 0;  // care and medical: new-style only
  std::uint64_t old_general_paid_amount = 0;       // old-style contracts (旧契約)
  std::uint64_t old_pension_paid_amount = 0;
};

// A taxpayer's facts. A part left empty is not claimed.
struct IncomeDeductionInput {
  std::uint64_t total_income_amount = 0;  // 総所得金額等, yen
  Date date;                              // chooses the law in force
  std::optional<Spouse> spouse;
  Dependents dependents;
  std::uint64_t social_insurance_paid_amount = 0;  // deducted in full
  std::optional<Medical> medical;
  std::optional<LifeInsurance> life_insurance;
  std::optional<std::uint64_t> donation_amount;
};

enum class DeductionKind : std::uint32_t {
  Basic = TAVRO_DEDUCTION_BASIC,                       // 基礎控除
  Spouse = TAVRO_DEDUCTION_SPOUSE,                     // 配偶者控除
  Dependent = TAVRO_DEDUCTION_DEPENDENT,               // 扶養控除
  SocialInsurance = TAVRO_DEDUCTION_SOCIAL_INSURANCE,  // 社会保険料控除
  Medical = TAVRO_DEDUCTION_MEDICAL,                   // 医療費控除
  LifeInsurance = TAVRO_DEDUCTION_LIFE_INSURANCE,      // 生命保険料控除
  Donation = TAVRO_DEDUCTION_DONATION,                 // 寄附金控除
};

struct DeductionLine {
  DeductionKind kind = DeductionKind::Basic;
  std::string label;         // the deduction's name, such as "基礎控除"
  std::uint64_t amount = 0;  // 0 when it does not apply

  friend bool operator==(const DeductionLine&, const DeductionLine&) = default;
};

struct IncomeDeductions {
  std::uint64_t total_income_amount = 0;            // the total income passed in
  std::uint64_t total_deduction_amount = 0;         // sum of the lines
  std::uint64_t taxable_income_amount = 0;          // total income minus deductions, at least 0
  std::uint64_t rounded_taxable_income_amount = 0;  // the same rounded down to 1000 yen
  std::vector<DeductionLine> lines;                 // all seven, in kind order

  friend bool operator==(const IncomeDeductions&, const IncomeDeductions&) = default;
};

struct IncomeTaxAssessment {
  std::uint64_t total_income_amount = 0;
  std::uint64_t total_deduction_amount = 0;
  std::uint64_t taxable_income_amount = 0;
  std::uint64_t rounded_taxable_income_amount = 0;  // the amount taxed
  std::uint64_t base_tax_amount = 0;
  std::uint64_t reconstruction_tax_amount = 0;
  std::uint64_t total_tax_amount = 0;  // rounded down to 100 yen
  bool reconstruction_tax_applied = false;
  std::vector<DeductionLine> deduction_lines;  // all seven, in kind order
  std::vector<IncomeTaxStep> tax_steps;        // the bracket applied; empty when nothing is taxed

  friend bool operator==(const IncomeTaxAssessment&, const IncomeTaxAssessment&) = default;
};

namespace detail {

[[nodiscard]] inline TavroIncomeDeductionInput to_c(const IncomeDeductionInput& in) noexcept {
  TavroIncomeDeductionInput c{};
  c.total_income_amount = in.total_income_amount;
  c.year = in.date.year;
  c.month = in.date.month;
  c.day = in.date.day;
  if (in.spouse) {
    c.has_spouse = 1;
    c.spouse_total_income_amount = in.spouse->total_income_amount;
    c.spouse_is_same_household = in.spouse->is_same_household ? 1 : 0;
    c.spouse_is_elderly = in.spouse->is_elderly ? 1 : 0;
  }
  c.dependent_general_count = in.dependents.general_count;
  c.dependent_specific_count = in.dependents.specific_count;
  c.dependent_elderly_cohabiting_count = in.dependents.elderly_cohabiting_count;
  c.dependent_elderly_other_count = in.dependents.elderly_other_count;
  c.social_insurance_paid_amount = in.social_insurance_paid_amount;
  if (in.medical) {
    c.has_medical = 1;
    c.medical_paid_amount = in.medical->paid_amount;
    c.medical_reimbursed_amount = in.medical->reimbursed_amount;
  }
  if (in.life_insurance) {
    c.has_life_insurance = 1;
    c.life_new_general_paid_amount = in.life_insurance->new_general_paid_amount;
    c.life_new_pension_paid_amount = in.life_insurance->new_pension_paid_amount;
    c.life_new_care_medical_paid_amount = in.life_insurance->new_care_medical_paid_amount;
    c.life_old_general_paid_amount = in.life_insurance->old_general_paid_amount;
    c.life_old_pension_paid_amount = in.life_insurance->old_pension_paid_amount;
  }
  if (in.donation_amount) {
    c.has_donation = 1;
    c.donation_amount = *in.donation_amount;
  }
  return c;
}

[[nodiscard]] inline DeductionLine deduction_line(const TavroIncomeDeductionLine& line) {
  return DeductionLine{static_cast<DeductionKind>(line.kind), label(line.label), line.amount};
}

}  // namespace detail

namespace detail {
template <class Via>
[[nodiscard]] Result<IncomeDeductions> income_deductions(Via via, const IncomeDeductionInput& input) {
  const TavroIncomeDeductionInput c_input = detail::to_c(input);
  return detail::run<TavroIncomeDeductionResult>(
      [&](TavroIncomeDeductionResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_income_deductions, tavro_law_calc_income_deductions, &c_input, &r, buffer,
                    length);
      },
      [](const TavroIncomeDeductionResult& r) {
        return IncomeDeductions{r.total_income_amount, r.total_deduction_amount, r.taxable_income_amount,
                                r.rounded_taxable_income_amount,
                                detail::elements(r.lines, r.line_count, detail::deduction_line)};
      });
}
}  // namespace detail

// The seven income deductions of a taxpayer and the taxable income they leave.
[[nodiscard]] inline Result<IncomeDeductions> income_deductions(const IncomeDeductionInput& input) {
  return detail::income_deductions(detail::Stateless{}, input);
}

namespace detail {
template <class Via>
[[nodiscard]] Result<IncomeTaxAssessment> income_tax_assessment(Via via, const IncomeDeductionInput& input,
                                                                bool apply_reconstruction_tax) {
  const TavroIncomeDeductionInput c_input = detail::to_c(input);
  return detail::run<TavroIncomeTaxAssessmentResult>(
      [&](TavroIncomeTaxAssessmentResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_income_tax_assessment, tavro_law_calc_income_tax_assessment, &c_input,
                    apply_reconstruction_tax ? 1 : 0, &r, buffer, length);
      },
      [](const TavroIncomeTaxAssessmentResult& r) {
        return IncomeTaxAssessment{
            r.total_income_amount,
            r.total_deduction_amount,
            r.taxable_income_amount,
            r.rounded_taxable_income_amount,
            r.base_tax_amount,
            r.reconstruction_tax_amount,
            r.total_tax_amount,
            r.reconstruction_tax_applied != 0,
            detail::elements(r.deduction_lines, r.deduction_line_count, detail::deduction_line),
            detail::elements(r.tax_steps, r.tax_step_count, detail::income_tax_step),
        };
      });
}
}  // namespace detail

// The deductions, then the income tax on the rounded taxable income they
// leave, on the input's date, in one call.
[[nodiscard]] inline Result<IncomeTaxAssessment> income_tax_assessment(
    const IncomeDeductionInput& input, bool apply_reconstruction_tax = false) {
  return detail::income_tax_assessment(detail::Stateless{}, input, apply_reconstruction_tax);
}

/* ---- Year-end adjustment (年末調整) ---- */

enum class Disability : std::uint32_t {
  None = TAVRO_DISABILITY_NONE,
  General = TAVRO_DISABILITY_GENERAL,                      // 障害者
  Special = TAVRO_DISABILITY_SPECIAL,                      // 特別障害者
  SpecialCohabiting = TAVRO_DISABILITY_SPECIAL_COHABITING  // 同居特別障害者: a spouse only
};

enum class FamilyStatus : std::uint32_t {
  None = TAVRO_FAMILY_STATUS_NONE,
  Widow = TAVRO_FAMILY_STATUS_WIDOW,                // 寡婦
  SingleParent = TAVRO_FAMILY_STATUS_SINGLE_PARENT  // ひとり親
};

// One employee's year, field for field as TavroYearEndAdjustmentInput, with
// the specific relatives' incomes as a list (its size is the count; the
// library refuses more than 8). Counts above 65535 are refused too.
struct YearEndAdjustmentInput {
  std::uint16_t year = 0;  // 2025 or 2026
  std::uint64_t salary_amount = 0;
  std::uint64_t withheld_tax_amount = 0;
  std::uint64_t other_income_amount = 0;  // only for the income limits
  std::uint64_t social_insurance_amount = 0;
  std::uint64_t small_enterprise_mutual_aid_amount = 0;
  std::uint64_t life_general_new_premium = 0;
  std::uint64_t life_general_old_premium = 0;
  std::uint64_t life_care_medical_premium = 0;
  std::uint64_t life_pension_new_premium = 0;
  std::uint64_t life_pension_old_premium = 0;
  std::uint64_t earthquake_premium = 0;
  std::uint64_t old_long_term_damage_premium = 0;
  bool has_spouse = false;  // the three spouse fields are used
  std::uint64_t spouse_total_income_amount = 0;
  bool spouse_is_elderly = false;
  Disability spouse_disability = Disability::None;
  std::uint32_t dependents_16_to_18_count = 0;
  std::uint32_t dependents_19_to_22_count = 0;
  std::uint32_t dependents_23_to_69_count = 0;
  std::uint32_t dependents_elderly_cohabiting_parent_count = 0;
  std::uint32_t dependents_elderly_other_count = 0;
  std::uint32_t dependents_under_16_count = 0;
  std::uint32_t other_dependents_under_23_count = 0;  // claimed by another person
  std::uint32_t disabled_general_count = 0;           // among the taxpayer's dependents
  std::uint32_t disabled_special_count = 0;
  std::uint32_t disabled_special_cohabiting_count = 0;
  Disability taxpayer_disability = Disability::None;  // never SpecialCohabiting
  FamilyStatus taxpayer_family_status = FamilyStatus::None;
  bool taxpayer_is_working_student = false;
  std::vector<std::uint64_t> specific_relative_income_amounts;
  std::uint64_t housing_loan_credit_amount = 0;
};

enum class YearEndDeductionKind : std::uint32_t {
  SocialInsurance = TAVRO_YEAR_END_DEDUCTION_SOCIAL_INSURANCE,  // 社会保険料控除
  SmallEnterpriseMutualAid =
      TAVRO_YEAR_END_DEDUCTION_SMALL_ENTERPRISE_MUTUAL_AID,  // 小規模企業共済等掛金控除
  LifeInsurance = TAVRO_YEAR_END_DEDUCTION_LIFE_INSURANCE,   // 生命保険料控除
  EarthquakeInsurance = TAVRO_YEAR_END_DEDUCTION_EARTHQUAKE_INSURANCE,  // 地震保険料控除
  Spouse = TAVRO_YEAR_END_DEDUCTION_SPOUSE,                             // 配偶者控除
  SpouseSpecial = TAVRO_YEAR_END_DEDUCTION_SPOUSE_SPECIAL,              // 配偶者特別控除
  SpecificRelative = TAVRO_YEAR_END_DEDUCTION_SPECIFIC_RELATIVE,        // 特定親族特別控除
  Dependent = TAVRO_YEAR_END_DEDUCTION_DEPENDENT,                       // 扶養控除
  Disability = TAVRO_YEAR_END_DEDUCTION_DISABILITY,                     // 障害者控除
  Widow = TAVRO_YEAR_END_DEDUCTION_WIDOW,                               // 寡婦控除
  SingleParent = TAVRO_YEAR_END_DEDUCTION_SINGLE_PARENT,                // ひとり親控除
  WorkingStudent = TAVRO_YEAR_END_DEDUCTION_WORKING_STUDENT,            // 勤労学生控除
  Basic = TAVRO_YEAR_END_DEDUCTION_BASIC,                               // 基礎控除
};

struct YearEndDeductionLine {
  YearEndDeductionKind kind = YearEndDeductionKind::SocialInsurance;
  std::string label;         // the deduction's name, such as "基礎控除"
  std::uint64_t amount = 0;  // 0 when it does not apply
  friend bool operator==(const YearEndDeductionLine&, const YearEndDeductionLine&) = default;
};

// The columns ⑨ to ㉗ of the withholding record, with the field names of
// TavroYearEndAdjustmentResult.
struct YearEndAdjustment {
  std::uint64_t salary_amount = 0;
  std::uint64_t withheld_tax_amount = 0;
  std::uint64_t employment_income_amount = 0;            // ⑨
  std::uint64_t income_adjustment_deduction_amount = 0;  // ⑩
  std::uint64_t adjusted_employment_income_amount = 0;   // ⑪
  std::uint64_t total_income_amount = 0;
  std::uint64_t social_insurance_deduction_amount = 0;             // ⑫⑬
  std::uint64_t small_enterprise_mutual_aid_deduction_amount = 0;  // ⑭
  std::uint64_t life_insurance_deduction_amount = 0;               // ⑮
  std::uint64_t earthquake_insurance_deduction_amount = 0;         // ⑯
  std::uint64_t spouse_deduction_amount = 0;                       // ⑰
  std::uint64_t specific_relative_deduction_amount = 0;            // ⑱
  std::uint64_t dependent_and_personal_deduction_amount = 0;       // ⑲
  std::uint64_t basic_deduction_amount = 0;                        // ⑳
  std::uint64_t total_deduction_amount = 0;                        // ㉑
  std::uint64_t taxable_income_amount = 0;                         // ㉒
  std::uint64_t computed_tax_amount = 0;                           // ㉓
  std::uint64_t housing_loan_credit_applied_amount = 0;            // ㉔
  std::uint64_t annual_income_tax_amount = 0;                      // ㉕
  std::uint64_t annual_tax_amount = 0;                             // ㉖
  std::uint64_t over_withheld_amount = 0;                          // ㉗ 超過額
  std::uint64_t under_withheld_amount = 0;                         // ㉗ 不足額
  std::vector<YearEndDeductionLine> lines;                         // all thirteen, in kind order
  std::vector<IncomeTaxStep> tax_steps;  // the quick-table row of ㉓; empty when ㉒ is 0
  friend bool operator==(const YearEndAdjustment&, const YearEndAdjustment&) = default;
};

namespace detail {

[[nodiscard]] inline TavroYearEndAdjustmentInput to_c(const YearEndAdjustmentInput& in) noexcept {
  TavroYearEndAdjustmentInput c{};
  c.year = in.year;
  c.salary_amount = in.salary_amount;
  c.withheld_tax_amount = in.withheld_tax_amount;
  c.other_income_amount = in.other_income_amount;
  c.social_insurance_amount = in.social_insurance_amount;
  c.small_enterprise_mutual_aid_amount = in.small_enterprise_mutual_aid_amount;
  c.life_general_new_premium = in.life_general_new_premium;
  c.life_general_old_premium = in.life_general_old_premium;
  c.life_care_medical_premium = in.life_care_medical_premium;
  c.life_pension_new_premium = in.life_pension_new_premium;
  c.life_pension_old_premium = in.life_pension_old_premium;
  c.earthquake_premium = in.earthquake_premium;
  c.old_long_term_damage_premium = in.old_long_term_damage_premium;
  c.has_spouse = in.has_spouse ? 1 : 0;
  c.spouse_total_income_amount = in.spouse_total_income_amount;
  c.spouse_is_elderly = in.spouse_is_elderly ? 1 : 0;
  c.spouse_disability = static_cast<std::uint32_t>(in.spouse_disability);
  c.dependents_16_to_18_count = in.dependents_16_to_18_count;
  c.dependents_19_to_22_count = in.dependents_19_to_22_count;
  c.dependents_23_to_69_count = in.dependents_23_to_69_count;
  c.dependents_elderly_cohabiting_parent_count = in.dependents_elderly_cohabiting_parent_count;
  c.dependents_elderly_other_count = in.dependents_elderly_other_count;
  c.dependents_under_16_count = in.dependents_under_16_count;
  c.other_dependents_under_23_count = in.other_dependents_under_23_count;
  c.disabled_general_count = in.disabled_general_count;
  c.disabled_special_count = in.disabled_special_count;
  c.disabled_special_cohabiting_count = in.disabled_special_cohabiting_count;
  c.taxpayer_disability = static_cast<std::uint32_t>(in.taxpayer_disability);
  c.taxpayer_family_status = static_cast<std::uint32_t>(in.taxpayer_family_status);
  c.taxpayer_is_working_student = in.taxpayer_is_working_student ? 1 : 0;
  // A longer list is passed on as its count, for the library to refuse.
  const std::size_t relatives = in.specific_relative_income_amounts.size();
  constexpr std::size_t kMaxCount = 0xFFFFFFFFU;
  c.specific_relative_count = static_cast<std::uint32_t>(relatives < kMaxCount ? relatives : kMaxCount);
  for (std::size_t i = 0; i < relatives && i < TAVRO_MAX_SPECIFIC_RELATIVES; ++i) {
    c.specific_relative_income_amounts[i] = in.specific_relative_income_amounts[i];
  }
  c.housing_loan_credit_amount = in.housing_loan_credit_amount;
  return c;
}

[[nodiscard]] inline YearEndDeductionLine year_end_deduction_line(const TavroYearEndAdjustmentLine& line) {
  return YearEndDeductionLine{static_cast<YearEndDeductionKind>(line.kind), label(line.label), line.amount};
}

}  // namespace detail

namespace detail {
template <class Via>
[[nodiscard]] Result<YearEndAdjustment> year_end_adjustment(Via via, const YearEndAdjustmentInput& input) {
  const TavroYearEndAdjustmentInput c_input = detail::to_c(input);
  return detail::run<TavroYearEndAdjustmentResult>(
      [&](TavroYearEndAdjustmentResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_year_end_adjustment, tavro_law_calc_year_end_adjustment, &c_input, &r,
                    buffer, length);
      },
      [](const TavroYearEndAdjustmentResult& r) {
        return YearEndAdjustment{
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
            detail::elements(r.lines, r.line_count, detail::year_end_deduction_line),
            detail::elements(r.tax_steps, r.tax_step_count, detail::income_tax_step),
        };
      });
}
}  // namespace detail

// The year-end adjustment of one employee for the input's year.
[[nodiscard]] inline Result<YearEndAdjustment> year_end_adjustment(const YearEndAdjustmentInput& input) {
  return detail::year_end_adjustment(detail::Stateless{}, input);
}

/* ---- Income tax withheld from salaries and bonuses (給与・賞与の源泉徴収税額) ---- */

enum class PayrollColumn : std::uint32_t {
  Ko = TAVRO_PAYROLL_COLUMN_KO,  // 甲欄: the employee filed the 扶養控除等申告書 with this payer
  Otsu = TAVRO_PAYROLL_COLUMN_OTSU,  // 乙欄: anyone else
};

enum class PayrollMethod : std::uint32_t {
  Table = TAVRO_PAYROLL_METHOD_TABLE,            // the monthly table (月額表)
  Electronic = TAVRO_PAYROLL_METHOD_ELECTRONIC,  // 電算機計算の特例, for 甲欄 only
};

struct SalaryWithholdingInput {
  Date date;                             // the payment date: it chooses the tables
  std::uint64_t taxable_pay_amount = 0;  // this month's pay after social insurance
  std::uint32_t dependents_count = 0;    // for 乙欄, those declared for 従たる給与
  PayrollColumn column = PayrollColumn::Ko;
  PayrollMethod method = PayrollMethod::Table;
};

struct SalaryWithholding {
  std::uint64_t tax_amount = 0;  // the tax to withhold
  PayrollColumn column = PayrollColumn::Ko;
  PayrollMethod method = PayrollMethod::Table;
  std::uint64_t taxable_pay_amount = 0;
  std::uint32_t dependents_count = 0;
  // The monthly table: the row as printed, its tax in the column and the
  // 1,610 yen a person taken off it ("" and 0 for the electronic rule).
  std::string row_label;
  std::uint64_t table_tax_amount = 0;
  std::uint64_t table_deduction_amount = 0;
  // The electronic rule's steps (0, none and "" for the monthly table).
  std::uint64_t employment_income_deduction_amount = 0;  // 給与所得控除
  std::uint64_t basic_deduction_amount = 0;              // 基礎控除
  std::uint64_t dependents_deduction_amount = 0;         // 扶養控除等
  std::uint64_t taxable_income_amount = 0;               // B
  std::optional<Rate> rate;                              // the bracket's rate, as written
  std::uint64_t rate_deduction_amount = 0;
  std::string rate_label;
  std::string period_label;  // the tables used: "令和8年分" and the like

  friend bool operator==(const SalaryWithholding&, const SalaryWithholding&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<SalaryWithholding> salary_withholding(Via via, const SalaryWithholdingInput& input) {
  TavroSalaryWithholdingInput c_input{};
  c_input.year = input.date.year;
  c_input.month = input.date.month;
  c_input.day = input.date.day;
  c_input.column = static_cast<std::uint32_t>(input.column);
  c_input.method = static_cast<std::uint32_t>(input.method);
  c_input.taxable_pay_amount = input.taxable_pay_amount;
  c_input.dependents_count = input.dependents_count;
  return detail::run<TavroSalaryWithholdingResult>(
      [&](TavroSalaryWithholdingResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_salary_withholding, tavro_law_calc_salary_withholding, &c_input, &r,
                    buffer, length);
      },
      [](const TavroSalaryWithholdingResult& r) {
        return SalaryWithholding{
            r.tax_amount,
            static_cast<PayrollColumn>(r.column),
            static_cast<PayrollMethod>(r.method),
            r.taxable_pay_amount,
            r.dependents_count,
            detail::label(r.row_label),
            r.table_tax_amount,
            r.table_deduction_amount,
            r.employment_income_deduction_amount,
            r.basic_deduction_amount,
            r.dependents_deduction_amount,
            r.taxable_income_amount,
            r.rate_denom == 0 ? std::nullopt : std::optional<Rate>(Rate{r.rate_numer, r.rate_denom}),
            r.rate_deduction_amount,
            detail::label(r.rate_label),
            detail::label(r.period_label),
        };
      });
}
}  // namespace detail

// Income tax withheld from one month's salary paid on the input's date, by
// the monthly table or, for 甲欄, the electronic computation rule.
[[nodiscard]] inline Result<SalaryWithholding> salary_withholding(const SalaryWithholdingInput& input) {
  return detail::salary_withholding(detail::Stateless{}, input);
}

struct BonusWithholdingInput {
  Date date;                       // the payment date: it chooses the tables
  std::uint64_t bonus_amount = 0;  // the bonus after social insurance
  std::uint64_t previous_month_taxable_pay_amount =
      0;  // last month's pay after social insurance; 0 when none
  std::uint32_t dependents_count = 0;
  PayrollColumn column = PayrollColumn::Ko;
  bool bonus_period_over_six_months = false;
};

struct BonusWithholding {
  std::uint64_t tax_amount = 0;      // the tax to withhold
  std::optional<Rate> applied_rate;  // the rate table's rate; none on the monthly table's route
  bool used_monthly_table = false;
  PayrollColumn column = PayrollColumn::Ko;
  std::uint64_t bonus_amount = 0;
  std::uint64_t previous_month_taxable_pay_amount = 0;
  std::uint32_t dependents_count = 0;
  std::string rate_label;  // the band of last month's pay: "143千円以上276千円未満"
  // The monthly table's route (0 and "" on the rate table's).
  std::uint32_t divisor = 0;                    // 6, or 12 for a bonus period over six months
  std::uint64_t bonus_share_amount = 0;         // the bonus divided by it, fraction dropped
  std::uint64_t monthly_table_amount = 0;       // the share plus last month's pay
  std::uint64_t monthly_tax_amount = 0;         // the monthly table's tax on it
  std::uint64_t previous_month_tax_amount = 0;  // and on last month's pay
  std::string monthly_row_label;
  std::string period_label;

  friend bool operator==(const BonusWithholding&, const BonusWithholding&) = default;
};

namespace detail {
template <class Via>
[[nodiscard]] Result<BonusWithholding> bonus_withholding(Via via, const BonusWithholdingInput& input) {
  TavroBonusWithholdingInput c_input{};
  c_input.year = input.date.year;
  c_input.month = input.date.month;
  c_input.day = input.date.day;
  c_input.column = static_cast<std::uint32_t>(input.column);
  c_input.bonus_amount = input.bonus_amount;
  c_input.previous_month_taxable_pay_amount = input.previous_month_taxable_pay_amount;
  c_input.dependents_count = input.dependents_count;
  c_input.bonus_period_over_six_months = input.bonus_period_over_six_months ? 1 : 0;
  return detail::run<TavroBonusWithholdingResult>(
      [&](TavroBonusWithholdingResult& r, char* buffer, std::int32_t length) {
        return call(via, tavro_calc_bonus_withholding, tavro_law_calc_bonus_withholding, &c_input, &r, buffer,
                    length);
      },
      [](const TavroBonusWithholdingResult& r) {
        return BonusWithholding{
            r.tax_amount,
            r.applied_rate_denom == 0 ? std::nullopt
                                      : std::optional<Rate>(Rate{r.applied_rate_numer, r.applied_rate_denom}),
            r.used_monthly_table != 0,
            static_cast<PayrollColumn>(r.column),
            r.bonus_amount,
            r.previous_month_taxable_pay_amount,
            r.dependents_count,
            detail::label(r.rate_label),
            r.divisor,
            r.bonus_share_amount,
            r.monthly_table_amount,
            r.monthly_tax_amount,
            r.previous_month_tax_amount,
            detail::label(r.monthly_row_label),
            detail::label(r.period_label),
        };
      });
}
}  // namespace detail

// Income tax withheld from a bonus paid on the input's date: by the bonus
// rate table, or through the monthly table when there was no pay last month
// or the bonus exceeds ten times it.
[[nodiscard]] inline Result<BonusWithholding> bonus_withholding(const BonusWithholdingInput& input) {
  return detail::bonus_withholding(detail::Stateless{}, input);
}

/* ---- Law handles ---- */

// The law documents read once, for many calls: every function above as a
// member, answering exactly what the function answers, without parsing the
// law again (see tavro_law_open in tavro.h). Open one with Law::open(); it
// is released when the Law is destroyed. Movable, not copyable; a moved-from
// Law answers every call with Status::UnusableArguments. Immutable once
// open: any number of threads may call one Law at once. It must outlive the
// calls that use it.
class Law {
 public:
  // Parses and checks every built-in law document; an error (memory
  // exhausted, or a faulty law document) carries the library's message.
  [[nodiscard]] static std::expected<Law, Error> open() {
    TavroLaw* law = nullptr;
    char buffer[detail::kErrorBufferSize] = {};
    const std::int32_t status =
        tavro_law_open(&law, buffer, static_cast<std::int32_t>(detail::kErrorBufferSize));
    if (status != static_cast<std::int32_t>(Status::Success)) {
      return std::unexpected(detail::error_of(status, buffer));
    }
    return Law(law);
  }

  Law(Law&& other) noexcept : law_(std::exchange(other.law_, nullptr)) {}
  Law& operator=(Law&& other) noexcept {
    if (this != &other) {
      tavro_law_close(law_);
      law_ = std::exchange(other.law_, nullptr);
    }
    return *this;
  }
  Law(const Law&) = delete;
  Law& operator=(const Law&) = delete;
  ~Law() { tavro_law_close(law_); }

  [[nodiscard]] Result<ConsumptionTax> consumption_tax(std::uint64_t amount, Date date,
                                                       bool apply_reduced_rate = false) const {
    return detail::consumption_tax(law_, amount, date, apply_reduced_rate);
  }
  [[nodiscard]] Result<WithholdingTax> withholding_tax(std::uint64_t payment_amount,
                                                       std::uint64_t separated_consumption_tax_amount,
                                                       Date date, WithholdingCategory category,
                                                       bool is_submission_prize = false) const {
    return detail::withholding_tax(law_, payment_amount, separated_consumption_tax_amount, date, category,
                                   is_submission_prize);
  }
  [[nodiscard]] Result<IncomeTax> income_tax(std::uint64_t taxable_income, Date date,
                                             bool apply_reconstruction_tax = false) const {
    return detail::income_tax(law_, taxable_income, date, apply_reconstruction_tax);
  }
  [[nodiscard]] Result<BrokerageFee> brokerage_fee(std::uint64_t price, Date date,
                                                   bool is_low_cost_vacant_house = false,
                                                   bool is_seller = false) const {
    return detail::brokerage_fee(law_, price, date, is_low_cost_vacant_house, is_seller);
  }
  [[nodiscard]] Result<StampTax> stamp_tax(StampTaxDocument document,
                                           std::optional<std::uint64_t> stated_amount, Date date,
                                           StampTaxFlag flags = StampTaxFlag::NoFlags) const {
    return detail::stamp_tax(law_, document, stated_amount, date, flags);
  }
  [[nodiscard]] Result<IncomeDeductions> income_deductions(const IncomeDeductionInput& input) const {
    return detail::income_deductions(law_, input);
  }
  [[nodiscard]] Result<IncomeTaxAssessment> income_tax_assessment(
      const IncomeDeductionInput& input, bool apply_reconstruction_tax = false) const {
    return detail::income_tax_assessment(law_, input, apply_reconstruction_tax);
  }
  [[nodiscard]] Result<YearEndAdjustment> year_end_adjustment(const YearEndAdjustmentInput& input) const {
    return detail::year_end_adjustment(law_, input);
  }
  [[nodiscard]] Result<SalaryWithholding> salary_withholding(const SalaryWithholdingInput& input) const {
    return detail::salary_withholding(law_, input);
  }
  [[nodiscard]] Result<BonusWithholding> bonus_withholding(const BonusWithholdingInput& input) const {
    return detail::bonus_withholding(law_, input);
  }

  // The C handle, for the C functions themselves; still owned by this Law.
  [[nodiscard]] const TavroLaw* handle() const noexcept { return law_; }

 private:
  explicit Law(TavroLaw* law) noexcept : law_(law) {}

  TavroLaw* law_ = nullptr;
};

}  // namespace tavro

#endif /* TAVRO_HPP */
