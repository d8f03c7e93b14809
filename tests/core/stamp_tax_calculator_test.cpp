// The stamp tax calculator on small hand-made parameters, so that each rule
// of the calculation, its policy and its guards against other data shows on
// its own. The built-in law document is computed in the registry tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/domains/stamp_tax/calculator.hpp"
#include "core/domains/stamp_tax/policy.hpp"
#include "support.hpp"

namespace {

using namespace tavro::core;
using Code = StampTaxDocumentCode;
using Flag = StampTaxFlag;
using tavro::core_test::failure;
using tavro::core_test::kMax;
using tavro::core_test::not_applicable_message;
using tavro::core_test::stamp_tax_input_message;

constexpr LegalDate kDate{2024, 4, 1};

StampTaxBracket bracket(std::string label, Amount from, std::optional<Amount> to, Amount tax) {
  return StampTaxBracket{std::move(label), from, to, tax};
}

StampTaxDocumentParams amount_document(Code code, std::vector<StampTaxBracket> brackets,
                                       StampTaxAmountUsage usage = StampTaxAmountUsage::Optional) {
  StampTaxDocumentParams d;
  d.code = code;
  d.label = "label";
  d.charge_mode = StampTaxChargeMode::AmountBrackets;
  d.amount_usage = usage;
  d.base_rule_label = "通常税率";
  d.brackets = std::move(brackets);
  return d;
}

StampTaxDocumentParams fixed_document(Code code, std::optional<Amount> base,
                                      StampTaxAmountUsage usage = StampTaxAmountUsage::Unsupported,
                                      StampTaxChargeMode mode = StampTaxChargeMode::FixedPerDocument) {
  StampTaxDocumentParams d;
  d.code = code;
  d.label = "label";
  d.charge_mode = mode;
  d.amount_usage = usage;
  d.base_rule_label = "固定";
  d.base_tax_amount = base;
  return d;
}

StampTaxSpecialRule rule(std::string code, std::uint16_t priority) {
  StampTaxSpecialRule r;
  r.code = std::move(code);
  r.label = r.code + " label";
  r.priority = priority;
  return r;
}

StampTaxParams params_of(std::vector<StampTaxDocumentParams> documents) {
  StampTaxParams params;
  for (auto& d : documents) {
    params.documents.insert_or_assign(std::move(d));
  }
  return params;
}

StampTaxContext context(
    Code code, std::optional<Amount> amount, StampTaxFlags flags = {}, LegalDate date = kDate,
    std::unique_ptr<const StampTaxPolicy> policy = std::make_unique<StandardNtaPolicy>()) {
  return StampTaxContext{.document_code = code,
                         .stated_amount = amount,
                         .flags = flags,
                         .date = date,
                         .policy = std::move(policy)};
}

// One table, one reduced table starting above its lowest bracket, and a
// fixed document: the shapes every kind of document takes.
const std::vector<StampTaxBracket> kTable = {
    bracket("少額", 0, 9999, 0),
    bracket("中", 10000, 100000, 200),
    bracket("大", 100001, std::nullopt, 400),
};

StampTaxParams sample() {
  auto transfer = amount_document(Code::Article1RealEstateTransfer, kTable);
  transfer.no_amount_tax_amount = 200;
  transfer.no_amount_rule_label = "契約金額の記載のないもの";
  auto reduced = rule("reduced", 1);
  reduced.effective_from = "2014-04-01";
  reduced.effective_until = "2027-03-31";
  reduced.brackets = {bracket("軽減", 100001, std::nullopt, 100)};
  transfer.special_rules.push_back(reduced);

  auto passbook = fixed_document(Code::Article18Passbook, 200, StampTaxAmountUsage::Unsupported,
                                 StampTaxChargeMode::FixedPerYear);
  for (const auto& [code, flag, priority] :
       {std::tuple{"third", Flag::Article18TaxReserveDepositPassbook, 3},
        std::tuple{"first", Flag::Article18SpecifiedFinancialInstitutionExempt, 1},
        std::tuple{"second", Flag::Article18IncomeTaxExemptPassbook, 2}}) {
    auto exempt = rule(code, static_cast<std::uint16_t>(priority));
    exempt.required_flags = {flag};
    exempt.tax_amount = 0;
    passbook.special_rules.push_back(exempt);
  }

  auto deposit = fixed_document(Code::Article8DepositCertificate, 200, StampTaxAmountUsage::Optional);
  auto small = rule("small", 1);
  small.required_flags = {Flag::Article8SmallDepositExempt};
  small.brackets = {bracket("預入額1万円未満のもの", 0, 9999, 0)};
  deposit.special_rules.push_back(small);

  return params_of({transfer, passbook, deposit,
                    amount_document(Code::Article4SecurityCertificate, kTable, StampTaxAmountUsage::Required),
                    fixed_document(Code::Article5MergerOrSplit, 40000)});
}

struct Expected {
  Amount tax;
  std::string label;
  std::optional<std::string> rule;
};

void expect_result(const Result<StampTaxResult>& result, const Expected& expected, const std::string& name) {
  ASSERT_TRUE(result) << name << ": " << result.error().render();
  EXPECT_EQ(result->tax_amount, expected.tax) << name;
  EXPECT_EQ(result->rule_label, expected.label) << name;
  EXPECT_EQ(result->applied_special_rule_code, expected.rule) << name;
  ASSERT_EQ(result->breakdown.size(), 1U) << name;
  EXPECT_EQ(result->breakdown[0].rule_code, expected.rule.value_or("base")) << name;
  EXPECT_EQ(result->breakdown[0].label, expected.label) << name;
  EXPECT_EQ(result->breakdown[0].tax_amount, expected.tax) << name;
}

TEST(StampTaxCalculatorTest, ChargesTheTableTheFixedAmountOrTheRuleThePolicyPicks) {
  struct Case {
    const char* name;
    Code code;
    std::optional<Amount> amount;
    StampTaxFlags flags;
    LegalDate date;
    Expected expected;
  };
  const Case cases[] = {
      {"lowest bracket, zero stated",
       Code::Article1RealEstateTransfer,
       0,
       {},
       kDate,
       {0, "少額", std::nullopt}},
      {"bracket upper bound inclusive",
       Code::Article1RealEstateTransfer,
       100000,
       {},
       kDate,
       {200, "中", std::nullopt}},
      {"reduced rule from its first bracket",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       kDate,
       {100, "軽減", "reduced"}},
      {"reduced rule up to the largest amount",
       Code::Article1RealEstateTransfer,
       kMax,
       {},
       kDate,
       {100, "軽減", "reduced"}},
      {"reduced rule on its first day",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       {2014, 4, 1},
       {100, "軽減", "reduced"}},
      {"reduced rule on its last day",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       {2027, 3, 31},
       {100, "軽減", "reduced"}},
      {"reduced rule over",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       {2027, 4, 1},
       {400, "大", std::nullopt}},
      {"reduced rule not yet",
       Code::Article1RealEstateTransfer,
       100001,
       {},
       {2014, 3, 31},
       {400, "大", std::nullopt}},
      // The reduced rule has no no-amount tax, so the document's own serves.
      {"no amount",
       Code::Article1RealEstateTransfer,
       std::nullopt,
       {},
       kDate,
       {200, "契約金額の記載のないもの", std::nullopt}},
      {"fixed", Code::Article5MergerOrSplit, std::nullopt, {}, kDate, {40000, "固定", std::nullopt}},
      {"fixed per year", Code::Article18Passbook, std::nullopt, {}, kDate, {200, "固定", std::nullopt}},
      // The label of a fixed rule is its rule label, or its label without one.
      {"one exemption",
       Code::Article18Passbook,
       std::nullopt,
       {Flag::Article18IncomeTaxExemptPassbook},
       kDate,
       {0, "second label", "second"}},
      {"lowest priority wins wherever it is listed",
       Code::Article18Passbook,
       std::nullopt,
       {Flag::Article18TaxReserveDepositPassbook, Flag::Article18SpecifiedFinancialInstitutionExempt,
        Flag::Article18IncomeTaxExemptPassbook},
       kDate,
       {0, "first label", "first"}},
      {"priority 2 over 3",
       Code::Article18Passbook,
       std::nullopt,
       {Flag::Article18TaxReserveDepositPassbook, Flag::Article18IncomeTaxExemptPassbook},
       kDate,
       {0, "second label", "second"}},
      // A rule applies only where its brackets cover the amount.
      {"small deposit",
       Code::Article8DepositCertificate,
       9999,
       {Flag::Article8SmallDepositExempt},
       kDate,
       {0, "預入額1万円未満のもの", "small"}},
      {"deposit above the rule's table",
       Code::Article8DepositCertificate,
       10000,
       {Flag::Article8SmallDepositExempt},
       kDate,
       {200, "固定", std::nullopt}},
      // An amount on an optional fixed document plays no part.
      {"deposit without the flag",
       Code::Article8DepositCertificate,
       5000,
       {},
       kDate,
       {200, "固定", std::nullopt}},
      {"deposit without an amount",
       Code::Article8DepositCertificate,
       std::nullopt,
       {},
       kDate,
       {200, "固定", std::nullopt}},
  };
  const StampTaxParams params = sample();
  for (const auto& c : cases) {
    expect_result(calculate_stamp_tax(context(c.code, c.amount, c.flags, c.date), params), c.expected,
                  c.name);
  }
}

TEST(StampTaxCalculatorTest, InputFaultsInTheirOrder) {
  struct Case {
    const char* name;
    Code code;
    std::optional<Amount> amount;
    StampTaxFlags flags;
    LegalDate date;
    std::string message;
  };
  const Case cases[] = {
      {"the date before anything",
       Code::Article9TransportCertificate,
       1,
       {Flag::Article3CopyOrTranscriptExempt},
       {2023, 2, 29},
       "無効な日付です: date=2023-02-29, reason=指定された月の日数を超えています: max_day=28"},
      {"a document the period leaves out",
       Code::Article9TransportCertificate,
       1,
       {Flag::Article3CopyOrTranscriptExempt},
       kDate,
       stamp_tax_input_message("document_code",
                               "対象文書コードのパラメータが存在しません: article9_transport_certificate")},
      {"amount required",
       Code::Article4SecurityCertificate,
       std::nullopt,
       {},
       kDate,
       stamp_tax_input_message("stated_amount",
                               "article4_security_certificate には記載金額の指定が必要です")},
      {"zero is an amount where none may be stated",
       Code::Article5MergerOrSplit,
       0,
       {},
       kDate,
       stamp_tax_input_message("stated_amount", "article5_merger_or_split では記載金額を指定できません")},
      {"the amount before the flags",
       Code::Article5MergerOrSplit,
       1,
       {Flag::Article3CopyOrTranscriptExempt},
       kDate,
       stamp_tax_input_message("stated_amount", "article5_merger_or_split では記載金額を指定できません")},
      {"a flag of another document",
       Code::Article5MergerOrSplit,
       std::nullopt,
       {Flag::Article3CopyOrTranscriptExempt},
       kDate,
       stamp_tax_input_message(
           "flags", "article3_copy_or_transcript_exempt は article5_merger_or_split には指定できません")},
      // Flags are examined lowest ordinal first, each fully before the next.
      {"the lowest foreign flag",
       Code::Article8DepositCertificate,
       1,
       {Flag::Article18TaxReserveDepositPassbook, Flag::Article13IdentityGuaranteeExempt,
        Flag::Article8SmallDepositExempt},
       kDate,
       stamp_tax_input_message(
           "flags",
           "article13_identity_guarantee_exempt は article8_deposit_certificate には指定できません")},
      {"small deposit without an amount before a later foreign flag",
       Code::Article8DepositCertificate,
       std::nullopt,
       {Flag::Article13IdentityGuaranteeExempt, Flag::Article8SmallDepositExempt},
       kDate,
       stamp_tax_input_message("stated_amount",
                               "article8_small_deposit_exempt を指定する場合は記載金額が必要です")},
      {"an earlier foreign flag before small deposit without an amount",
       Code::Article8DepositCertificate,
       std::nullopt,
       {Flag::Article6NotaryCopyExempt, Flag::Article8SmallDepositExempt},
       kDate,
       stamp_tax_input_message(
           "flags", "article6_notary_copy_exempt は article8_deposit_certificate には指定できません")},
  };
  const StampTaxParams params = sample();
  for (const auto& c : cases) {
    EXPECT_EQ(failure(calculate_stamp_tax(context(c.code, c.amount, c.flags, c.date), params)), c.message)
        << c.name;
  }
}

TEST(StampTaxCalculatorTest, GuardsAgainstDataThatChargesNothing) {
  auto gap = amount_document(Code::Article15AssignmentOrAssumption, {bracket("a", 10, 20, 1)});
  auto overlapping = amount_document(Code::Article16DividendReceipt,
                                     {bracket("first", 0, 100, 1), bracket("second", 50, std::nullopt, 2)});
  overlapping.no_amount_tax_amount = 7;  // no label: the default one
  const StampTaxParams params =
      params_of({gap, overlapping, fixed_document(Code::Article9TransportCertificate, std::nullopt)});

  EXPECT_EQ(failure(calculate_stamp_tax(context(Code::Article15AssignmentOrAssumption, 9), params)),
            not_applicable_message(
                "article15_assignment_or_assumption の記載金額 9円 に対応する税額区分が見つかりません"));
  EXPECT_EQ(failure(calculate_stamp_tax(context(Code::Article15AssignmentOrAssumption, kMax), params)),
            not_applicable_message("article15_assignment_or_assumption の記載金額 18446744073709551615円 "
                                   "に対応する税額区分が見つかりません"));
  EXPECT_EQ(
      failure(calculate_stamp_tax(context(Code::Article15AssignmentOrAssumption, std::nullopt), params)),
      stamp_tax_input_message("stated_amount",
                              "article15_assignment_or_assumption には記載金額の指定が必要です"));
  EXPECT_EQ(failure(calculate_stamp_tax(context(Code::Article9TransportCertificate, std::nullopt), params)),
            not_applicable_message("固定税額が未設定です: article9_transport_certificate"));
  // The first bracket in list order that covers the amount.
  expect_result(calculate_stamp_tax(context(Code::Article16DividendReceipt, 60), params),
                {1, "first", std::nullopt}, "first covering bracket");
  expect_result(calculate_stamp_tax(context(Code::Article16DividendReceipt, std::nullopt), params),
                {7, "記載金額の記載のないもの", std::nullopt}, "default no-amount label");
}

// Picks a given rule of the document whatever the facts, as a policy other
// than the standard one may.
class Picks final : public StampTaxPolicy {
 public:
  explicit Picks(std::size_t index) : index_(index) {}
  std::string_view describe() const override { return "Picks"; }
  const StampTaxSpecialRule* select_special_rule(const StampTaxContext&,
                                                 const StampTaxDocumentParams& document) const override {
    return &document.special_rules.at(index_);
  }

 private:
  std::size_t index_;
};

TEST(StampTaxCalculatorTest, ARuleAnotherPolicyPicksMustChargeSomething) {
  auto document = amount_document(Code::Article17SalesReceipt, kTable);
  document.special_rules.push_back(rule("empty", 1));
  auto narrow = rule("narrow", 1);
  narrow.brackets = {bracket("narrow bracket", 5, 5, 3)};
  document.special_rules.push_back(narrow);
  auto no_amount = rule("no_amount", 1);
  no_amount.no_amount_tax_amount = 9;
  no_amount.no_amount_rule_label = "rule without amount";
  document.special_rules.push_back(no_amount);
  auto fixed = rule("fixed", 1);
  fixed.tax_amount = 4;
  fixed.brackets = narrow.brackets;  // a fixed tax wins over the rule's table
  document.special_rules.push_back(fixed);
  const StampTaxParams params = params_of({document});

  auto run = [&](std::size_t index, std::optional<Amount> amount) {
    return calculate_stamp_tax(
        context(Code::Article17SalesReceipt, amount, {}, kDate, std::make_unique<Picks>(index)), params);
  };
  EXPECT_EQ(failure(run(0, 1)), not_applicable_message("特例ルールの税額定義が不正です: empty"));
  EXPECT_EQ(
      failure(run(1, 6)),
      not_applicable_message("article17_sales_receipt の記載金額 6円 に対応する税額区分が見つかりません"));
  EXPECT_EQ(failure(run(1, std::nullopt)),
            stamp_tax_input_message("stated_amount", "article17_sales_receipt には記載金額の指定が必要です"));
  expect_result(run(1, 5), {3, "narrow bracket", "narrow"}, "rule's bracket");
  expect_result(run(2, std::nullopt), {9, "rule without amount", "no_amount"}, "rule's no-amount tax");
  EXPECT_EQ(
      failure(run(2, 1)),
      not_applicable_message("article17_sales_receipt の記載金額 1円 に対応する税額区分が見つかりません"));
  expect_result(run(3, 6), {4, "fixed label", "fixed"}, "rule's fixed tax");
}

TEST(StampTaxCalculatorTest, StandardPolicySelection) {
  EXPECT_EQ(StandardNtaPolicy().describe(), "StandardNtaPolicy");

  auto document = amount_document(Code::Article17SalesReceipt, kTable);
  auto both = rule("both flags", 5);
  both.required_flags = {Flag::Article17NonBusinessExempt, Flag::Article17AppendedReceiptExempt};
  both.tax_amount = 1;
  auto tie_first = rule("tie first", 2);
  tie_first.required_flags = {Flag::Article17AppendedReceiptExempt};
  tie_first.tax_amount = 2;
  auto tie_second = rule("tie second", 2);
  tie_second.tax_amount = 3;
  tie_second.required_flags = {Flag::Article17AppendedReceiptExempt, Flag::Article17AppendedReceiptExempt};
  auto no_amount_only = rule("no amount only", 0);
  no_amount_only.no_amount_tax_amount = 4;
  auto dated = rule("dated", 0);
  dated.effective_from = "2030-01-01";
  dated.tax_amount = 5;
  document.special_rules = {both, tie_first, tie_second, no_amount_only, dated};
  const StampTaxParams params = params_of({document});

  struct Case {
    const char* name;
    std::optional<Amount> amount;
    StampTaxFlags flags;
    LegalDate date;
    std::optional<std::string> rule;
  };
  const Case cases[] = {
      {"no flags, an amount: none applies", 1, {}, kDate, std::nullopt},
      {"no amount: the rule with a no-amount tax", std::nullopt, {}, kDate, "no amount only"},
      {"one of two required flags is not enough", 1, {Flag::Article17NonBusinessExempt}, kDate, std::nullopt},
      {"equal priorities: the first listed", 1, {Flag::Article17AppendedReceiptExempt}, kDate, "tie first"},
      {"all flags",
       1,
       {Flag::Article17NonBusinessExempt, Flag::Article17AppendedReceiptExempt},
       kDate,
       "tie first"},
      {"from its first day", 1, {}, {2030, 1, 1}, "dated"},
      {"not the day before", 1, {}, {2029, 12, 31}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto ctx = context(Code::Article17SalesReceipt, c.amount, c.flags, c.date);
    const StampTaxSpecialRule* chosen =
        StandardNtaPolicy().select_special_rule(ctx, *params.documents.find(ctx.document_code));
    EXPECT_EQ(chosen ? std::optional<std::string>(chosen->code) : std::nullopt, c.rule) << c.name;
  }
}

// A result copies no text: its labels are the parameters' own, so it must not
// outlive them (a law handle keeps them for as long as it is open).
TEST(StampTaxCalculatorTest, TheResultBorrowsItsTextsFromTheParameters) {
  const StampTaxParams params = sample();
  const auto result = calculate_stamp_tax(context(Code::Article1RealEstateTransfer, 200000), params);
  expect_result(result, {100, "軽減", "reduced"}, "borrowed texts");
  const StampTaxSpecialRule& rule = params.documents.find(Code::Article1RealEstateTransfer)->special_rules[0];
  EXPECT_EQ(result->rule_label.data(), rule.brackets[0].label.data());
  EXPECT_EQ(result->applied_special_rule_code->data(), rule.code.data());
}

}  // namespace
