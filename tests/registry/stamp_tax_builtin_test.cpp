// The built-in stamp tax document: every value it holds, checked against the
// tables of 印紙税法 別表第一 written out here by hand, and the taxes it gives
// through the calculator. A single wrong digit in the document is a wrong tax.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domains/stamp_tax/calculator.hpp"
#include "core/domains/stamp_tax/params.hpp"
#include "core/domains/stamp_tax/policy.hpp"
#include "core/types/date.hpp"
#include "loader_test_support.hpp"
#include "registry/builtin.hpp"
#include "registry/stamp_tax/loader.hpp"

namespace {

using namespace tavro::core;
using tavro::registry::load_stamp_tax_document_params;
using tavro::registry::load_stamp_tax_params;
using tavro::registry::load_stamp_tax_params_from_text;
using Code = StampTaxDocumentCode;
using Flag = StampTaxFlag;
using Mode = StampTaxChargeMode;
using Usage = StampTaxAmountUsage;

constexpr std::nullopt_t kOpen = std::nullopt;

struct Row {
  std::string_view label;
  std::uint64_t from;
  std::optional<std::uint64_t> to;
  std::uint64_t tax;
};
using Table = std::vector<Row>;

// Article 1 documents.
const Table kTableA = {
    {"1万円未満のもの", 0, 9999, 0},
    {"10万円以下のもの", 10000, 100000, 200},
    {"10万円を超え50万円以下のもの", 100001, 500000, 400},
    {"50万円を超え100万円以下のもの", 500001, 1000000, 1000},
    {"100万円を超え500万円以下のもの", 1000001, 5000000, 2000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 10000},
    {"1千万円を超え5千万円以下のもの", 10000001, 50000000, 20000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 60000},
    {"1億円を超え5億円以下のもの", 100000001, 500000000, 100000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 200000},
    {"10億円を超え50億円以下のもの", 1000000001, 5000000000, 400000},
    {"50億円を超えるもの", 5000000001, kOpen, 600000},
};

// Article 2 documents.
const Table kTableB = {
    {"1万円未満のもの", 0, 9999, 0},
    {"100万円以下のもの", 10000, 1000000, 200},
    {"100万円を超え200万円以下のもの", 1000001, 2000000, 400},
    {"200万円を超え300万円以下のもの", 2000001, 3000000, 1000},
    {"300万円を超え500万円以下のもの", 3000001, 5000000, 2000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 10000},
    {"1千万円を超え5千万円以下のもの", 10000001, 50000000, 20000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 60000},
    {"1億円を超え5億円以下のもの", 100000001, 500000000, 100000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 200000},
    {"10億円を超え50億円以下のもの", 1000000001, 5000000000, 400000},
    {"50億円を超えるもの", 5000000001, kOpen, 600000},
};

// Bills of exchange and promissory notes.
const Table kTableC = {
    {"10万円未満のもの", 0, 99999, 0},
    {"10万円以上100万円以下のもの", 100000, 1000000, 200},
    {"100万円を超え200万円以下のもの", 1000001, 2000000, 400},
    {"200万円を超え300万円以下のもの", 2000001, 3000000, 600},
    {"300万円を超え500万円以下のもの", 3000001, 5000000, 1000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 2000},
    {"1千万円を超え2千万円以下のもの", 10000001, 20000000, 4000},
    {"2千万円を超え3千万円以下のもの", 20000001, 30000000, 6000},
    {"3千万円を超え5千万円以下のもの", 30000001, 50000000, 10000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 20000},
    {"1億円を超え2億円以下のもの", 100000001, 200000000, 40000},
    {"2億円を超え3億円以下のもの", 200000001, 300000000, 60000},
    {"3億円を超え5億円以下のもの", 300000001, 500000000, 100000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 150000},
    {"10億円を超えるもの", 1000000001, kOpen, 200000},
};

// Receipts for sales.
const Table kTableD = {
    {"5万円未満のもの", 0, 49999, 0},
    {"100万円以下のもの", 50000, 1000000, 200},
    {"100万円を超え200万円以下のもの", 1000001, 2000000, 400},
    {"200万円を超え300万円以下のもの", 2000001, 3000000, 600},
    {"300万円を超え500万円以下のもの", 3000001, 5000000, 1000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 2000},
    {"1千万円を超え2千万円以下のもの", 10000001, 20000000, 4000},
    {"2千万円を超え3千万円以下のもの", 20000001, 30000000, 6000},
    {"3千万円を超え5千万円以下のもの", 30000001, 50000000, 10000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 20000},
    {"1億円を超え2億円以下のもの", 100000001, 200000000, 40000},
    {"2億円を超え3億円以下のもの", 200000001, 300000000, 60000},
    {"3億円を超え5億円以下のもの", 300000001, 500000000, 100000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 150000},
    {"10億円を超えるもの", 1000000001, kOpen, 200000},
};

// Share and investment certificates.
const Table kTableE = {
    {"500万円以下のもの", 0, 5000000, 200},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 1000},
    {"1千万円を超え5千万円以下のもの", 10000001, 50000000, 2000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 10000},
    {"1億円を超えるもの", 100000001, kOpen, 20000},
};

// Assignment of claims, assumption of debts.
const Table kTableF = {
    {"1万円未満のもの", 0, 9999, 0},
    {"1万円以上のもの", 10000, kOpen, 200},
};

// Dividend receipts.
const Table kTableG = {
    {"3千円未満のもの", 0, 2999, 0},
    {"3千円以上のもの", 3000, kOpen, 200},
};

// Reduced rate for real-estate transfer contracts.
const Table kTableR1 = {
    {"50万円以下のもの", 100001, 500000, 200},
    {"50万円を超え100万円以下のもの", 500001, 1000000, 500},
    {"100万円を超え500万円以下のもの", 1000001, 5000000, 1000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 5000},
    {"1千万円を超え5千万円以下のもの", 10000001, 50000000, 10000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 30000},
    {"1億円を超え5億円以下のもの", 100000001, 500000000, 60000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 160000},
    {"10億円を超え50億円以下のもの", 1000000001, 5000000000, 320000},
    {"50億円を超えるもの", 5000000001, kOpen, 480000},
};

// Reduced rate for construction contracts.
const Table kTableR2 = {
    {"200万円以下のもの", 1000001, 2000000, 200},
    {"200万円を超え300万円以下のもの", 2000001, 3000000, 500},
    {"300万円を超え500万円以下のもの", 3000001, 5000000, 1000},
    {"500万円を超え1千万円以下のもの", 5000001, 10000000, 5000},
    {"1千万円を超え5千万円以下のもの", 10000001, 50000000, 10000},
    {"5千万円を超え1億円以下のもの", 50000001, 100000000, 30000},
    {"1億円を超え5億円以下のもの", 100000001, 500000000, 60000},
    {"5億円を超え10億円以下のもの", 500000001, 1000000000, 160000},
    {"10億円を超え50億円以下のもの", 1000000001, 5000000000, 320000},
    {"50億円を超えるもの", 5000000001, kOpen, 480000},
};

// Small deposits at specified financial institutions.
const Table kTableS = {
    {"預入額1万円未満のもの", 0, 9999, 0},
};

const Table kNone = {};

struct Rule {
  std::string_view code;
  std::string_view label;
  std::uint16_t priority;
  std::optional<std::string_view> from;
  std::optional<std::string_view> until;
  std::vector<Flag> flags;
  std::optional<std::uint64_t> tax;
  std::optional<std::string_view> rule_label;
  const Table* brackets;
};

// The reduced rates, then the exemptions: each of those requires the one
// flag whose key is its code.
const Rule kRealEstateReduced{"article1_real_estate_transfer_reduced",
                              "不動産譲渡契約書軽減措置",
                              1,
                              "2014-04-01",
                              "2027-03-31",
                              {},
                              std::nullopt,
                              std::nullopt,
                              &kTableR1};
const Rule kConstructionReduced{"article2_construction_work_reduced",
                                "建設工事請負契約書軽減措置",
                                1,
                                "2014-04-01",
                                "2027-03-31",
                                {},
                                std::nullopt,
                                std::nullopt,
                                &kTableR2};

Rule exemption(std::string_view code, std::string_view label, std::uint16_t priority, Flag flag,
               std::optional<std::uint64_t> tax, std::optional<std::string_view> rule_label,
               const Table* brackets = &kNone) {
  return Rule{code, label, priority, std::nullopt, std::nullopt, {flag}, tax, rule_label, brackets};
}

struct Document {
  Code code;
  std::string_view key;
  std::string_view label;
  std::string_view article;
  Mode mode;
  Usage usage;
  std::string_view base_rule_label;
  std::optional<std::uint64_t> base_tax;
  const Table* brackets;
  std::optional<std::uint64_t> no_amount_tax;
  std::optional<std::string_view> no_amount_label;
  std::vector<Rule> rules;
};

const std::vector<Document>& documents() {
  static const std::vector<Document> all = {
      {Code::Article1RealEstateTransfer,
       "article1_real_estate_transfer",
       "第1号文書1 不動産の譲渡に関する契約書",
       "別表第一 第1号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableA,
       200,
       "契約金額の記載のないもの",
       {kRealEstateReduced}},
      {Code::Article1OtherTransfer,
       "article1_other_transfer",
       "第1号文書1 不動産以外の譲渡契約書",
       "別表第一 第1号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableA,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article1LandLeaseOrSurfaceRight,
       "article1_land_lease_or_surface_right",
       "第1号文書2 地上権又は土地賃借権の設定又は譲渡",
       "別表第一 第1号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableA,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article1ConsumptionLoan,
       "article1_consumption_loan",
       "第1号文書3 消費貸借に関する契約書",
       "別表第一 第1号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableA,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article1Transportation,
       "article1_transportation",
       "第1号文書4 運送に関する契約書",
       "別表第一 第1号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableA,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article2ConstructionWork,
       "article2_construction_work",
       "第2号文書 建設工事の請負に関する契約書",
       "別表第一 第2号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableB,
       200,
       "契約金額の記載のないもの",
       {kConstructionReduced}},
      {Code::Article2GeneralContract,
       "article2_general_contract",
       "第2号文書 一般の請負に関する契約書",
       "別表第一 第2号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableB,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article3BillAmountTable,
       "article3_bill_amount_table",
       "第3号文書 約束手形・為替手形",
       "別表第一 第3号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableC,
       0,
       "手形金額の記載のないもの",
       {exemption("article3_copy_or_transcript_exempt", "手形の複本又は謄本", 1,
                  Flag::Article3CopyOrTranscriptExempt, 0, "手形の複本又は謄本")}},
      {Code::Article3BillSpecialFlat200,
       "article3_bill_special_flat_200",
       "第3号文書 一覧払等の手形",
       "別表第一 第3号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article4SecurityCertificate,
       "article4_security_certificate",
       "第4号文書 株券・出資証券等",
       "別表第一 第4号文書",
       Mode::AmountBrackets,
       Usage::Required,
       "通常税率",
       std::nullopt,
       &kTableE,
       std::nullopt,
       std::nullopt,
       {exemption("article4_specified_issuer_exempt", "特定法人の作成する出資証券", 1,
                  Flag::Article4SpecifiedIssuerExempt, 0, "日本銀行その他特定の法人の作成する出資証券"),
        exemption("article4_restricted_beneficiary_certificate_exempt", "譲渡禁止の特定受益証券", 2,
                  Flag::Article4RestrictedBeneficiaryCertificateExempt, 0,
                  "譲渡が禁止されている特定の受益証券")}},
      {Code::Article5MergerOrSplit,
       "article5_merger_or_split",
       "第5号文書 合併契約書等",
       "別表第一 第5号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "4万円",
       40000,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article6ArticlesOfIncorporation,
       "article6_articles_of_incorporation",
       "第6号文書 定款",
       "別表第一 第6号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "4万円",
       40000,
       &kNone,
       std::nullopt,
       std::nullopt,
       {exemption("article6_notary_copy_exempt", "公証人保存対象外の定款", 1, Flag::Article6NotaryCopyExempt,
                  0, "公証人の保存するもの以外の定款")}},
      {Code::Article7ContinuingTransactionBasic,
       "article7_continuing_transaction_basic",
       "第7号文書 継続的取引の基本となる契約書",
       "別表第一 第7号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "4千円",
       4000,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article8DepositCertificate,
       "article8_deposit_certificate",
       "第8号文書 預金証書・貯金証書",
       "別表第一 第8号文書",
       Mode::FixedPerDocument,
       Usage::Optional,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {exemption("article8_small_deposit_exempt", "特定金融機関の1万円未満預入", 1,
                  Flag::Article8SmallDepositExempt, std::nullopt, std::nullopt, &kTableS)}},
      {Code::Article9TransportCertificate,
       "article9_transport_certificate",
       "第9号文書 倉荷証券等",
       "別表第一 第9号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article10InsuranceCertificate,
       "article10_insurance_certificate",
       "第10号文書 保険証券",
       "別表第一 第10号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article11LetterOfCredit,
       "article11_letter_of_credit",
       "第11号文書 信用状",
       "別表第一 第11号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article12TrustContract,
       "article12_trust_contract",
       "第12号文書 信託行為に関する契約書",
       "別表第一 第12号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article13DebtGuarantee,
       "article13_debt_guarantee",
       "第13号文書 債務の保証に関する契約書",
       "別表第一 第13号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {exemption("article13_identity_guarantee_exempt", "身元保証", 1,
                  Flag::Article13IdentityGuaranteeExempt, 0, "身元保証ニ関スル法律に定める身元保証")}},
      {Code::Article14DepositContract,
       "article14_deposit_contract",
       "第14号文書 金銭又は有価証券の寄託に関する契約書",
       "別表第一 第14号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article15AssignmentOrAssumption,
       "article15_assignment_or_assumption",
       "第15号文書 債権譲渡又は債務引受けに関する契約書",
       "別表第一 第15号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableF,
       200,
       "契約金額の記載のないもの",
       {}},
      {Code::Article16DividendReceipt,
       "article16_dividend_receipt",
       "第16号文書 配当金領収証・配当金振込通知書",
       "別表第一 第16号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableG,
       200,
       "配当金額の記載のないもの",
       {}},
      {Code::Article17SalesReceipt,
       "article17_sales_receipt",
       "第17号文書1 売上代金に係る受取書",
       "別表第一 第17号文書",
       Mode::AmountBrackets,
       Usage::Optional,
       "通常税率",
       std::nullopt,
       &kTableD,
       200,
       "受取金額の記載のないもの",
       {exemption("article17_non_business_exempt", "営業に関しない受取書", 1,
                  Flag::Article17NonBusinessExempt, 0, "営業に関しないもの"),
        exemption("article17_appended_receipt_exempt", "追記した受取書", 2,
                  Flag::Article17AppendedReceiptExempt, 0, "特定の文書に追記した受取書")}},
      {Code::Article17OtherReceipt,
       "article17_other_receipt",
       "第17号文書2 売上代金以外の受取書",
       "別表第一 第17号文書",
       Mode::FixedPerDocument,
       Usage::Unsupported,
       "200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article18Passbook,
       "article18_passbook",
       "第18号文書 預金通帳等",
       "別表第一 第18号文書",
       Mode::FixedPerYear,
       Usage::Unsupported,
       "1年ごとに200円",
       200,
       &kNone,
       std::nullopt,
       std::nullopt,
       {exemption("article18_specified_financial_institution_exempt", "特定金融機関の預貯金通帳", 1,
                  Flag::Article18SpecifiedFinancialInstitutionExempt, 0, "特定金融機関の預貯金通帳"),
        exemption("article18_income_tax_exempt_passbook", "所得税非課税通帳", 2,
                  Flag::Article18IncomeTaxExemptPassbook, 0, "所得税が非課税となる普通預金通帳など"),
        exemption("article18_tax_reserve_deposit_passbook", "納税準備預金通帳", 3,
                  Flag::Article18TaxReserveDepositPassbook, 0, "納税準備預金通帳")}},
      {Code::Article19MiscPassbook,
       "article19_misc_passbook",
       "第19号文書 消費貸借通帳等",
       "別表第一 第19号文書",
       Mode::FixedPerYear,
       Usage::Unsupported,
       "1年ごとに400円",
       400,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
      {Code::Article20SealBook,
       "article20_seal_book",
       "第20号文書 判取帳",
       "別表第一 第20号文書",
       Mode::FixedPerYear,
       Usage::Unsupported,
       "1年ごとに4千円",
       4000,
       &kNone,
       std::nullopt,
       std::nullopt,
       {}},
  };
  return all;
}

std::optional<std::string> text(const std::optional<std::string_view>& view) {
  return view ? std::optional<std::string>(std::string(*view)) : std::nullopt;
}

void expect_table(const std::vector<StampTaxBracket>& loaded, const Table& expected,
                  const std::string& where) {
  ASSERT_EQ(loaded.size(), expected.size()) << where;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string at = where + " bracket " + std::to_string(i);
    EXPECT_EQ(loaded[i].label, expected[i].label) << at;
    EXPECT_EQ(loaded[i].amount_from, expected[i].from) << at;
    EXPECT_EQ(loaded[i].amount_to_inclusive, expected[i].to) << at;
    EXPECT_EQ(loaded[i].tax_amount, expected[i].tax) << at;
  }
}

void expect_document(const StampTaxDocumentParams& loaded, const Document& expected) {
  const std::string where(expected.key);
  EXPECT_EQ(loaded.code, expected.code) << where;
  EXPECT_EQ(text_key(loaded.code), expected.key) << where;
  EXPECT_EQ(loaded.label, expected.label) << where;
  EXPECT_EQ(loaded.citation.law_name, "印紙税法") << where;
  EXPECT_EQ(loaded.citation.article, expected.article) << where;
  EXPECT_EQ(loaded.charge_mode, expected.mode) << where;
  EXPECT_EQ(loaded.amount_usage, expected.usage) << where;
  EXPECT_EQ(loaded.base_rule_label, expected.base_rule_label) << where;
  EXPECT_EQ(loaded.base_tax_amount, expected.base_tax) << where;
  expect_table(loaded.brackets, *expected.brackets, where);
  EXPECT_EQ(loaded.no_amount_tax_amount, expected.no_amount_tax) << where;
  EXPECT_EQ(loaded.no_amount_rule_label, text(expected.no_amount_label)) << where;
  ASSERT_EQ(loaded.special_rules.size(), expected.rules.size()) << where;
  for (std::size_t i = 0; i < expected.rules.size(); ++i) {
    const StampTaxSpecialRule& rule = loaded.special_rules[i];
    const Rule& want = expected.rules[i];
    const std::string at = where + " rule " + std::string(want.code);
    EXPECT_EQ(rule.code, want.code) << at;
    EXPECT_EQ(rule.label, want.label) << at;
    EXPECT_EQ(rule.priority, want.priority) << at;
    EXPECT_EQ(rule.effective_from, text(want.from)) << at;
    EXPECT_EQ(rule.effective_until, text(want.until)) << at;
    EXPECT_EQ(rule.required_flags, want.flags) << at;
    EXPECT_EQ(rule.tax_amount, want.tax) << at;
    EXPECT_EQ(rule.rule_label, text(want.rule_label)) << at;
    expect_table(rule.brackets, *want.brackets, at);
    EXPECT_EQ(rule.no_amount_tax_amount, std::nullopt) << at;
    EXPECT_EQ(rule.no_amount_rule_label, std::nullopt) << at;
  }
}

TEST(StampTaxBuiltinTest, HoldsEveryValueOfTheLaw) {
  ASSERT_EQ(documents().size(), kStampTaxDocumentCodeCount);
  for (const LegalDate date : {LegalDate{2014, 4, 1}, LegalDate{2027, 3, 31}, LegalDate{2027, 4, 1},
                               LegalDate{2024, 2, 29}, LegalDate{9999, 12, 31}}) {
    SCOPED_TRACE(date.to_date_str());
    const auto params = load_stamp_tax_params(date);
    ASSERT_TRUE(params) << params.error().render();
    EXPECT_EQ(params->documents.size(), kStampTaxDocumentCodeCount);
    for (const Document& expected : documents()) {
      const StampTaxDocumentParams* loaded = params->documents.find(expected.code);
      ASSERT_NE(loaded, nullptr) << expected.key;
      expect_document(*loaded, expected);
    }
  }
}

TEST(StampTaxBuiltinTest, DocumentTextIsOneNewlineTerminatedTextInOrdinalOrder) {
  const std::string_view text = tavro::registry::data::stamp_tax_json;
  ASSERT_NO_FATAL_FAILURE(registry_test::expect_one_final_newline(text));
  // The documents are written in ordinal order.
  std::size_t previous = 0;
  for (const Document& d : documents()) {
    // Built by appending: GCC 12 at -O3 misreads `"literal" + std::string` here
    // as an overlapping copy (-Wrestrict).
    std::string member = "\"";
    member.append(d.key).append("\": {");
    const std::size_t at = text.find(member);
    ASSERT_NE(at, std::string_view::npos) << d.key;
    EXPECT_GT(at, previous) << d.key;
    previous = at;
  }
}

TEST(StampTaxBuiltinTest, LoadsTheSameInPlaceAndFromText) {
  const std::string copy(tavro::registry::data::stamp_tax_json);
  for (const LegalDate date : {LegalDate{2014, 4, 1}, LegalDate{2030, 1, 1}}) {
    const auto in_place = load_stamp_tax_params(date);
    const auto from_text = load_stamp_tax_params_from_text(copy, date);
    ASSERT_TRUE(in_place && from_text);
    for (const Document& d : documents()) {
      EXPECT_EQ(*in_place->documents.find(d.code), *from_text->documents.find(d.code)) << d.key;
    }
  }
}

// What a call loads: each document alone, as the whole period has it.
TEST(StampTaxBuiltinTest, EachDocumentAloneLoadsAsInItsPeriod) {
  for (const LegalDate date : {LegalDate{2014, 4, 1}, LegalDate{2027, 4, 1}, LegalDate{2014, 3, 31}}) {
    const auto whole = load_stamp_tax_params(date);
    for (const Document& d : documents()) {
      const auto one = load_stamp_tax_document_params(date, d.code);
      ASSERT_EQ(registry_test::failure(one), registry_test::failure(whole)) << d.key;
      if (one) {
        ASSERT_EQ(one->documents.size(), 1U) << d.key;
        EXPECT_EQ(*one->documents.find(d.code), *whole->documents.find(d.code)) << d.key;
      }
    }
  }
}

TEST(StampTaxBuiltinTest, DatesOutsideTheLaw) {
  const auto render = [](const LegalDate& date) {
    return registry_test::failure(load_stamp_tax_params(date));
  };
  EXPECT_EQ(render({2014, 3, 31}), "指定した日付は法令の適用期間外です: date=2014-03-31");
  EXPECT_EQ(render({1, 1, 1}), "指定した日付は法令の適用期間外です: date=0001-01-01");
  // A five-digit year sorts below 2014-04-01 as text.
  EXPECT_EQ(render({10000, 1, 1}), "指定した日付は法令の適用期間外です: date=10000-01-01");
  EXPECT_EQ(render({2023, 2, 29}),
            "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28");
}

// Every label and rule code reaches the caller in a 64-byte C buffer whole.
TEST(StampTaxBuiltinTest, EveryLabelFitsTheCLabelBuffer) {
  const auto params = load_stamp_tax_params(LegalDate{2024, 4, 1});
  ASSERT_TRUE(params);
  std::vector<std::string> too_long;
  std::size_t longest = 0;
  auto check = [&](const std::string& label) {
    longest = std::max(longest, label.size());
    if (label.size() > 63) {
      too_long.push_back(label);
    }
  };
  params->documents.for_each([&](const StampTaxDocumentParams& d) {
    check(d.base_rule_label);
    check(d.no_amount_rule_label.value_or(std::string(kStampTaxNoAmountLabel)));
    for (const auto& b : d.brackets) {
      check(b.label);
    }
    for (const auto& r : d.special_rules) {
      check(r.code);
      check(r.label);
      check(r.rule_label.value_or(""));
      for (const auto& b : r.brackets) {
        check(b.label);
      }
    }
  });
  EXPECT_TRUE(too_long.empty()) << too_long.size()
                                << " labels longer than 63 bytes, first: " << too_long.front();
  EXPECT_EQ(longest, 63U);
  EXPECT_EQ(std::string_view("日本銀行その他特定の法人の作成する出資証券").size(), 63U);
}

// The taxes the built-in document gives, through the calculator.
struct Calculation {
  const char* name;
  Code code;
  std::optional<std::uint64_t> amount;
  StampTaxFlags flags;
  LegalDate date;
  std::uint64_t tax;
  std::string_view label;
  std::optional<std::string_view> rule;
};

// The result's texts borrow from `params`.
Result<StampTaxResult> calculate(const StampTaxParams& params, Code code, std::optional<std::uint64_t> amount,
                                 StampTaxFlags flags, LegalDate date) {
  const StampTaxContext context{.document_code = code,
                                .stated_amount = amount,
                                .flags = flags,
                                .date = date,
                                .policy = std::make_unique<StandardNtaPolicy>()};
  return calculate_stamp_tax(context, params);
}

TEST(StampTaxBuiltinTest, TaxesOfTheLaw) {
  constexpr LegalDate kToday{2024, 4, 1};
  const Calculation cases[] = {
      // Real-estate transfer: the reduced table from 100001 yen until 2027-03-31.
      {"transfer, reduced",
       Code::Article1RealEstateTransfer,
       5000000,
       {},
       kToday,
       1000,
       "100万円を超え500万円以下のもの",
       "article1_real_estate_transfer_reduced"},
      {"transfer, last reduced day",
       Code::Article1RealEstateTransfer,
       5000000,
       {},
       {2027, 3, 31},
       1000,
       "100万円を超え500万円以下のもの",
       "article1_real_estate_transfer_reduced"},
      {"transfer, after the reduction",
       Code::Article1RealEstateTransfer,
       5000000,
       {},
       {2027, 4, 1},
       2000,
       "100万円を超え500万円以下のもの",
       std::nullopt},
      {"transfer, below the reduced table",
       Code::Article1RealEstateTransfer,
       100000,
       {},
       kToday,
       200,
       "10万円以下のもの",
       std::nullopt},
      {"transfer, first reduced yen",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       kToday,
       200,
       "50万円以下のもの",
       "article1_real_estate_transfer_reduced"},
      {"transfer, first reduced yen after the reduction",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       {2027, 4, 1},
       400,
       "10万円を超え50万円以下のもの",
       std::nullopt},
      {"transfer, top bracket",
       Code::Article1RealEstateTransfer,
       18446744073709551615U,
       {},
       kToday,
       480000,
       "50億円を超えるもの",
       "article1_real_estate_transfer_reduced"},
      {"transfer, no amount",
       Code::Article1RealEstateTransfer,
       std::nullopt,
       {},
       kToday,
       200,
       "契約金額の記載のないもの",
       std::nullopt},
      {"transfer, zero stated",
       Code::Article1RealEstateTransfer,
       0,
       {},
       kToday,
       0,
       "1万円未満のもの",
       std::nullopt},
      // Other article 1 documents have no reduction.
      {"other transfer",
       Code::Article1OtherTransfer,
       5000000,
       {},
       kToday,
       2000,
       "100万円を超え500万円以下のもの",
       std::nullopt},
      // Construction: the reduced table from 1000001 yen.
      {"construction, below the reduced table",
       Code::Article2ConstructionWork,
       1000000,
       {},
       kToday,
       200,
       "100万円以下のもの",
       std::nullopt},
      {"construction, first reduced yen",
       Code::Article2ConstructionWork,
       1000001,
       {},
       kToday,
       200,
       "200万円以下のもの",
       "article2_construction_work_reduced"},
      {"construction, after the reduction",
       Code::Article2ConstructionWork,
       1000001,
       {},
       {2027, 4, 1},
       400,
       "100万円を超え200万円以下のもの",
       std::nullopt},
      {"general contract",
       Code::Article2GeneralContract,
       1000001,
       {},
       kToday,
       400,
       "100万円を超え200万円以下のもの",
       std::nullopt},
      // Bills.
      {"bill, no amount",
       Code::Article3BillAmountTable,
       std::nullopt,
       {},
       kToday,
       0,
       "手形金額の記載のないもの",
       std::nullopt},
      {"bill",
       Code::Article3BillAmountTable,
       5000000,
       {},
       kToday,
       1000,
       "300万円を超え500万円以下のもの",
       std::nullopt},
      {"bill, copy",
       Code::Article3BillAmountTable,
       5000000,
       {Flag::Article3CopyOrTranscriptExempt},
       kToday,
       0,
       "手形の複本又は謄本",
       "article3_copy_or_transcript_exempt"},
      {"bill at sight",
       Code::Article3BillSpecialFlat200,
       std::nullopt,
       {},
       kToday,
       200,
       "200円",
       std::nullopt},
      // Certificates: two exemptions, priority 1 over 2.
      {"certificate",
       Code::Article4SecurityCertificate,
       1000,
       {},
       kToday,
       200,
       "500万円以下のもの",
       std::nullopt},
      {"certificate, both exemptions",
       Code::Article4SecurityCertificate,
       1000,
       {Flag::Article4SpecifiedIssuerExempt, Flag::Article4RestrictedBeneficiaryCertificateExempt},
       kToday,
       0,
       "日本銀行その他特定の法人の作成する出資証券",
       "article4_specified_issuer_exempt"},
      {"certificate, restricted only",
       Code::Article4SecurityCertificate,
       1000,
       {Flag::Article4RestrictedBeneficiaryCertificateExempt},
       kToday,
       0,
       "譲渡が禁止されている特定の受益証券",
       "article4_restricted_beneficiary_certificate_exempt"},
      {"merger", Code::Article5MergerOrSplit, std::nullopt, {}, kToday, 40000, "4万円", std::nullopt},
      {"articles, notary copy",
       Code::Article6ArticlesOfIncorporation,
       std::nullopt,
       {Flag::Article6NotaryCopyExempt},
       kToday,
       0,
       "公証人の保存するもの以外の定款",
       "article6_notary_copy_exempt"},
      // Deposit certificates: the exemption depends on the amount.
      {"deposit, no amount",
       Code::Article8DepositCertificate,
       std::nullopt,
       {},
       kToday,
       200,
       "200円",
       std::nullopt},
      {"deposit, small",
       Code::Article8DepositCertificate,
       5000,
       {Flag::Article8SmallDepositExempt},
       kToday,
       0,
       "預入額1万円未満のもの",
       "article8_small_deposit_exempt"},
      {"deposit, not small",
       Code::Article8DepositCertificate,
       20000,
       {Flag::Article8SmallDepositExempt},
       kToday,
       200,
       "200円",
       std::nullopt},
      {"guarantee, identity",
       Code::Article13DebtGuarantee,
       std::nullopt,
       {Flag::Article13IdentityGuaranteeExempt},
       kToday,
       0,
       "身元保証ニ関スル法律に定める身元保証",
       "article13_identity_guarantee_exempt"},
      {"assignment",
       Code::Article15AssignmentOrAssumption,
       10000,
       {},
       kToday,
       200,
       "1万円以上のもの",
       std::nullopt},
      {"dividend", Code::Article16DividendReceipt, 2999, {}, kToday, 0, "3千円未満のもの", std::nullopt},
      {"dividend, no amount",
       Code::Article16DividendReceipt,
       std::nullopt,
       {},
       kToday,
       200,
       "配当金額の記載のないもの",
       std::nullopt},
      // Sales receipts.
      {"receipt below 50000",
       Code::Article17SalesReceipt,
       49999,
       {},
       kToday,
       0,
       "5万円未満のもの",
       std::nullopt},
      {"receipt from 50000",
       Code::Article17SalesReceipt,
       50000,
       {},
       kToday,
       200,
       "100万円以下のもの",
       std::nullopt},
      {"receipt, both exemptions",
       Code::Article17SalesReceipt,
       50000,
       {Flag::Article17NonBusinessExempt, Flag::Article17AppendedReceiptExempt},
       kToday,
       0,
       "営業に関しないもの",
       "article17_non_business_exempt"},
      {"receipt, appended",
       Code::Article17SalesReceipt,
       std::nullopt,
       {Flag::Article17AppendedReceiptExempt},
       kToday,
       0,
       "特定の文書に追記した受取書",
       "article17_appended_receipt_exempt"},
      {"other receipt", Code::Article17OtherReceipt, std::nullopt, {}, kToday, 200, "200円", std::nullopt},
      // Passbooks: three exemptions, by priority.
      {"passbook", Code::Article18Passbook, std::nullopt, {}, kToday, 200, "1年ごとに200円", std::nullopt},
      {"passbook, all exemptions",
       Code::Article18Passbook,
       std::nullopt,
       {Flag::Article18SpecifiedFinancialInstitutionExempt, Flag::Article18IncomeTaxExemptPassbook,
        Flag::Article18TaxReserveDepositPassbook},
       kToday,
       0,
       "特定金融機関の預貯金通帳",
       "article18_specified_financial_institution_exempt"},
      {"passbook, two lower exemptions",
       Code::Article18Passbook,
       std::nullopt,
       {Flag::Article18IncomeTaxExemptPassbook, Flag::Article18TaxReserveDepositPassbook},
       kToday,
       0,
       "所得税が非課税となる普通預金通帳など",
       "article18_income_tax_exempt_passbook"},
      {"misc passbook",
       Code::Article19MiscPassbook,
       std::nullopt,
       {},
       kToday,
       400,
       "1年ごとに400円",
       std::nullopt},
      {"seal book",
       Code::Article20SealBook,
       std::nullopt,
       {},
       {2014, 4, 1},
       4000,
       "1年ごとに4千円",
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto params = load_stamp_tax_params(c.date);
    ASSERT_TRUE(params) << c.name << ": " << params.error().render();
    const auto result = calculate(*params, c.code, c.amount, c.flags, c.date);
    ASSERT_TRUE(result) << c.name << ": " << result.error().render();
    EXPECT_EQ(result->tax_amount, c.tax) << c.name;
    EXPECT_EQ(result->rule_label, c.label) << c.name;
    EXPECT_EQ(result->applied_special_rule_code, text(c.rule)) << c.name;
    ASSERT_EQ(result->breakdown.size(), 1U) << c.name;
    EXPECT_EQ(result->breakdown[0].rule_code, c.rule.value_or("base")) << c.name;
  }
}

TEST(StampTaxBuiltinTest, FaultsOfTheCallerAgainstTheLaw) {
  constexpr LegalDate kToday{2024, 4, 1};
  struct Failure {
    Code code;
    std::optional<std::uint64_t> amount;
    StampTaxFlags flags;
    std::string_view message;
  };
  const Failure cases[] = {
      {Code::Article4SecurityCertificate,
       std::nullopt,
       {},
       "印紙税入力が無効です: field=stated_amount, reason=article4_security_certificate "
       "には記載金額の指定が必要です"},
      {Code::Article5MergerOrSplit,
       0,
       {},
       "印紙税入力が無効です: field=stated_amount, reason=article5_merger_or_split "
       "では記載金額を指定できません"},
      {Code::Article8DepositCertificate,
       std::nullopt,
       {Flag::Article8SmallDepositExempt},
       "印紙税入力が無効です: field=stated_amount, reason=article8_small_deposit_exempt "
       "を指定する場合は記載金額が必要です"},
      {Code::Article5MergerOrSplit,
       std::nullopt,
       {Flag::Article3CopyOrTranscriptExempt},
       "印紙税入力が無効です: field=flags, reason=article3_copy_or_transcript_exempt は "
       "article5_merger_or_split "
       "には指定できません"},
  };
  const auto params = load_stamp_tax_params(kToday);
  ASSERT_TRUE(params);
  for (const auto& c : cases) {
    const auto result = calculate(*params, c.code, c.amount, c.flags, kToday);
    ASSERT_FALSE(result) << c.message;
    EXPECT_EQ(result.error().render(), c.message);
  }
}

}  // namespace
