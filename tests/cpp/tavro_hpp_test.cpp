// The C++ wrapper over the shared library, as a C++ caller uses it: every
// entry's result in its C++ types (rates, enums, vectors), the optional parts
// of the taxpayer's facts routed to the right C fields, and the error text.
// The worked figures and refusals of the law are cases of tests/cases, which
// run through tavro.hpp too.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tavro.hpp"

namespace {

using tavro::Date;
using tavro::Rate;

constexpr Date kApril2024{2024, 4, 1};

void expect_error(const auto& result, const std::string& message) {
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().status, tavro::Status::Failed);
  EXPECT_EQ(result.error().message, message);
}

TEST(TavroHppTest, TheLoadedLibraryIsTheOneTheHeaderDescribes) {
  EXPECT_EQ(tavro::c_ffi_version(), tavro::kInterfaceVersion);
  EXPECT_EQ(tavro::kInterfaceVersion, 4U);
}

TEST(TavroHppTest, ConsumptionTax) {
  const auto reduced = tavro::consumption_tax(1000, {2024, 1, 1}, true);
  ASSERT_TRUE(reduced) << reduced.error().message;
  EXPECT_EQ(reduced->tax_amount, 80U);
  EXPECT_EQ(reduced->amount_with_tax, 1080U);
  EXPECT_EQ(reduced->amount_without_tax, 1000U);
  EXPECT_EQ(reduced->applied_rate, (Rate{8, 100}));
  EXPECT_TRUE(reduced->is_reduced_rate);

  const auto standard = tavro::consumption_tax(1000, {2024, 1, 1});
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->applied_rate, (Rate{10, 100}));
  EXPECT_FALSE(standard->is_reduced_rate);
}

// The lines are any contiguous run: a vector, an array, a part of either.
TEST(TavroHppTest, InvoiceConsumptionTaxTakesAnyRunOfLines) {
  using tavro::TaxRateKind;
  const std::vector<tavro::InvoiceLine> lines = {
      {1234, TaxRateKind::Standard}, {567, TaxRateKind::Standard}, {890, TaxRateKind::Reduced}};
  const tavro::InvoiceInput input{.date = {2024, 4, 1}};
  const auto invoice = tavro::invoice_consumption_tax(input, lines);
  ASSERT_TRUE(invoice) << invoice.error().message;
  EXPECT_EQ(invoice->standard, (tavro::InvoiceRateTotal{1801, 180, 1981, Rate{10, 100}, 2}));
  EXPECT_EQ(invoice->reduced, (tavro::InvoiceRateTotal{890, 71, 961, Rate{8, 100}, 1}));
  EXPECT_EQ(invoice->tax_amount, 251U);

  const std::array<tavro::InvoiceLine, 2> inclusive = {
      {{999, TaxRateKind::Standard}, {300, TaxRateKind::Exempt}}};
  const auto half_up = tavro::invoice_consumption_tax(
      {.date = {2024, 4, 1}, .prices_include_tax = true, .rounding = tavro::Rounding::HalfUp}, inclusive);
  ASSERT_TRUE(half_up);
  EXPECT_EQ(half_up->standard.tax_amount, 91U);
  EXPECT_EQ(half_up->exempt.net_amount, 300U);

  const auto first = tavro::invoice_consumption_tax(input, std::span(lines).first(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->standard.line_count, 1U);
  EXPECT_EQ(first->reduced.line_count, 0U);

  const auto refused = tavro::invoice_consumption_tax({.date = {2019, 9, 30}}, lines);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("lines[2].rate_kind"), std::string::npos) << refused.error().message;
}

TEST(TavroHppTest, WithholdingTax) {
  const auto two_tiers =
      tavro::withholding_tax(2000000, 0, {2024, 6, 1}, tavro::WithholdingCategory::ProfessionalFee);
  ASSERT_TRUE(two_tiers) << two_tiers.error().message;
  EXPECT_EQ(two_tiers->payment_amount, 2000000U);
  EXPECT_EQ(two_tiers->taxable_payment_amount, 2000000U);
  EXPECT_EQ(two_tiers->withholding_tax_amount, 306300U);
  EXPECT_EQ(two_tiers->net_payment_amount, 1693700U);
  EXPECT_EQ(two_tiers->category, tavro::WithholdingCategory::ProfessionalFee);
  EXPECT_FALSE(two_tiers->submission_prize_exemption_applied);
  ASSERT_EQ(two_tiers->steps.size(), 2U);
  EXPECT_EQ(two_tiers->steps[0].label, "1000000円以下の部分");
  EXPECT_EQ(two_tiers->steps[0].taxable_amount, 1000000U);
  EXPECT_EQ(two_tiers->steps[0].rate, (Rate{1021, 10000}));
  EXPECT_EQ(two_tiers->steps[0].tax_amount, 102100U);
  EXPECT_EQ(two_tiers->steps[1].label, "1000000円超の部分");
  EXPECT_EQ(two_tiers->steps[1].rate, (Rate{2042, 10000}));
  EXPECT_EQ(two_tiers->steps[1].tax_amount, 204200U);

  const auto prize =
      tavro::withholding_tax(50000, 0, kApril2024, tavro::WithholdingCategory::ManuscriptAndLecture, true);
  ASSERT_TRUE(prize);
  EXPECT_TRUE(prize->submission_prize_exemption_applied);
  EXPECT_EQ(prize->withholding_tax_amount, 0U);
  EXPECT_EQ(prize->net_payment_amount, 50000U);
  EXPECT_TRUE(prize->steps.empty());

  // A code outside the enum still reaches the library, which refuses it.
  expect_error(tavro::withholding_tax(1000, 0, {2023, 2, 30}, static_cast<tavro::WithholdingCategory>(0)),
               "源泉徴収入力が無効です: field=category, reason=未知のカテゴリコードです: 0");
}

TEST(TavroHppTest, IncomeTax) {
  const auto with_reconstruction = tavro::income_tax(5000000, kApril2024, true);
  ASSERT_TRUE(with_reconstruction) << with_reconstruction.error().message;
  EXPECT_EQ(with_reconstruction->base_tax_amount, 572500U);
  EXPECT_EQ(with_reconstruction->reconstruction_tax_amount, 12022U);
  EXPECT_EQ(with_reconstruction->total_tax_amount, 584500U);
  EXPECT_TRUE(with_reconstruction->reconstruction_tax_applied);
  ASSERT_EQ(with_reconstruction->steps.size(), 1U);
  const auto& step = with_reconstruction->steps[0];
  EXPECT_EQ(step.label, "330万円超695万円以下");
  EXPECT_EQ(step.taxable_income, 5000000U);
  EXPECT_EQ(step.rate, (Rate{20, 100}));
  EXPECT_EQ(step.deduction, 427500U);
  EXPECT_EQ(step.tax_amount, 572500U);

  const auto nothing = tavro::income_tax(0, kApril2024, true);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->total_tax_amount, 0U);
  EXPECT_FALSE(nothing->reconstruction_tax_applied);
  EXPECT_TRUE(nothing->steps.empty());
}

TEST(TavroHppTest, BrokerageFee) {
  const auto special = tavro::brokerage_fee(5000000, {2024, 7, 1}, true);
  ASSERT_TRUE(special) << special.error().message;
  // The tiers give 210000 yen; the special raises it to 300000 before tax.
  EXPECT_EQ(special->total_without_tax, 300000U);
  EXPECT_EQ(special->total_with_tax, 330000U);
  EXPECT_EQ(special->tax_amount, 30000U);
  EXPECT_TRUE(special->low_cost_special_applied);
  const std::vector<std::string> labels{"tier1", "tier2", "tier3"};
  const std::uint64_t bases[] = {2000000, 2000000, 1000000};
  const Rate rates[] = {{5, 100}, {4, 100}, {3, 100}};
  const std::uint64_t fees[] = {100000, 80000, 30000};
  ASSERT_EQ(special->steps.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(special->steps[i].label, labels[i]);
    EXPECT_EQ(special->steps[i].base_amount, bases[i]);
    EXPECT_EQ(special->steps[i].rate, rates[i]);
    EXPECT_EQ(special->steps[i].fee_amount, fees[i]);
  }

  // The seller flag reaches the library: the 2018 special is the seller's only.
  const auto buyer = tavro::brokerage_fee(4000000, {2020, 1, 1}, true, false);
  const auto seller = tavro::brokerage_fee(4000000, {2020, 1, 1}, true, true);
  ASSERT_TRUE(buyer && seller);
  EXPECT_EQ(buyer->total_without_tax, 180000U);  // 100000 + 80000 by the tiers
  EXPECT_FALSE(buyer->low_cost_special_applied);
  EXPECT_TRUE(seller->low_cost_special_applied);

  const auto one_tier = tavro::brokerage_fee(1000000, {2024, 7, 1});
  ASSERT_TRUE(one_tier);
  EXPECT_EQ(one_tier->steps.size(), 1U);

  expect_error(tavro::brokerage_fee(1000000, {1970, 11, 30}),
               "指定した日付は法令の適用期間外です: date=1970-11-30");
}

TEST(TavroHppTest, StampTax) {
  using tavro::StampTaxDocument;
  using tavro::StampTaxFlag;
  struct Case {
    StampTaxDocument document;
    std::optional<std::uint64_t> stated_amount;
    StampTaxFlag flags;
    std::uint64_t tax;
    const char* rule_label;
    const char* special_rule;
  };
  const Case cases[] = {
      {StampTaxDocument::Article1RealEstateTransfer, 5000000, StampTaxFlag::NoFlags, 1000,
       "100万円を超え500万円以下のもの", "article1_real_estate_transfer_reduced"},
      {StampTaxDocument::Article1RealEstateTransfer, std::nullopt, StampTaxFlag::NoFlags, 200,
       "契約金額の記載のないもの", ""},
      {StampTaxDocument::Article4SecurityCertificate, 1000,
       StampTaxFlag::Article4SpecifiedIssuerExempt |
           StampTaxFlag::Article4RestrictedBeneficiaryCertificateExempt,
       0, "日本銀行その他特定の法人の作成する出資証券", "article4_specified_issuer_exempt"},
      {StampTaxDocument::Article17SalesReceipt, 50000, StampTaxFlag::Article17NonBusinessExempt, 0,
       "営業に関しないもの", "article17_non_business_exempt"},
      {StampTaxDocument::Article5MergerOrSplit, std::nullopt, StampTaxFlag::NoFlags, 40000, "4万円", ""},
  };
  for (const auto& c : cases) {
    const auto stamp = tavro::stamp_tax(c.document, c.stated_amount, kApril2024, c.flags);
    ASSERT_TRUE(stamp) << stamp.error().message;
    EXPECT_EQ(stamp->tax_amount, c.tax);
    EXPECT_EQ(stamp->rule_label, c.rule_label);
    EXPECT_EQ(stamp->applied_special_rule_code, c.special_rule);
  }

  expect_error(tavro::stamp_tax(static_cast<StampTaxDocument>(28), std::nullopt, kApril2024),
               "unsupported stamp tax document code: "
               "印紙税入力が無効です: field=document_code, reason=未知の印紙税文書コードです: 28");
  expect_error(tavro::stamp_tax(StampTaxDocument::Article17SalesReceipt, 50000, kApril2024,
                                StampTaxFlag::Article3CopyOrTranscriptExempt),
               "印紙税入力が無効です: field=flags, reason=article3_copy_or_transcript_exempt は "
               "article17_sales_receipt には指定できません");
  expect_error(tavro::stamp_tax(StampTaxDocument::Article5MergerOrSplit, 0, kApril2024),
               "印紙税入力が無効です: field=stated_amount, reason=article5_merger_or_split "
               "では記載金額を指定できません");
}

// Every optional part claimed, with amounts that give each field its own
// figure, so a fact routed to the wrong C field changes a line.
tavro::IncomeDeductionInput every_part_claimed() {
  tavro::IncomeDeductionInput input;
  input.total_income_amount = 8000000;
  input.date = kApril2024;
  input.spouse = tavro::Spouse{.total_income_amount = 0, .is_same_household = true, .is_elderly = true};
  input.dependents = {
      .general_count = 1, .specific_count = 2, .elderly_cohabiting_count = 3, .elderly_other_count = 4};
  input.social_insurance_paid_amount = 1000000;
  input.medical = tavro::Medical{.paid_amount = 300000, .reimbursed_amount = 50000};
  input.life_insurance = tavro::LifeInsurance{.new_general_paid_amount = 30000,
                                              .new_pension_paid_amount = 0,
                                              .new_care_medical_paid_amount = 60000,
                                              .old_general_paid_amount = 0,
                                              .old_pension_paid_amount = 40000};
  input.donation_amount = 100000;
  return input;
}

struct ExpectedLine {
  tavro::DeductionKind kind;
  const char* label;
  std::uint64_t amount;
};

void expect_lines(const std::vector<tavro::DeductionLine>& lines, const std::vector<ExpectedLine>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].kind, expected[i].kind) << i;
    EXPECT_EQ(lines[i].label, expected[i].label) << i;
    EXPECT_EQ(lines[i].amount, expected[i].amount) << expected[i].label;
  }
}

TEST(TavroHppTest, IncomeDeductionsReadEveryClaimedPart) {
  using K = tavro::DeductionKind;
  const auto deductions = tavro::income_deductions(every_part_claimed());
  ASSERT_TRUE(deductions) << deductions.error().message;
  EXPECT_EQ(deductions->total_income_amount, 8000000U);
  EXPECT_EQ(deductions->total_deduction_amount, 7600500U);
  EXPECT_EQ(deductions->taxable_income_amount, 399500U);
  EXPECT_EQ(deductions->rounded_taxable_income_amount, 399000U);
  expect_lines(deductions->lines, {
                                      {K::Basic, "基礎控除", 480000},
                                      {K::Spouse, "配偶者控除", 480000},  // elderly spouse
                                      {K::Dependent, "扶養控除", 5300000},
                                      {K::SocialInsurance, "社会保険料控除", 1000000},
                                      {K::Medical, "医療費控除", 150000},
                                      {K::LifeInsurance, "生命保険料控除", 92500},
                                      {K::Donation, "寄附金控除", 98000},
                                  });
}

TEST(TavroHppTest, IncomeDeductionsLeaveOutThePartsNotClaimed) {
  auto input = every_part_claimed();
  input.spouse.reset();
  input.medical.reset();
  input.life_insurance.reset();
  input.donation_amount.reset();
  const auto deductions = tavro::income_deductions(input);
  ASSERT_TRUE(deductions) << deductions.error().message;
  for (const auto& line : deductions->lines) {
    if (line.kind == tavro::DeductionKind::Spouse || line.kind == tavro::DeductionKind::Medical ||
        line.kind == tavro::DeductionKind::LifeInsurance || line.kind == tavro::DeductionKind::Donation) {
      EXPECT_EQ(line.amount, 0U) << line.label;
    }
  }
  EXPECT_EQ(deductions->total_deduction_amount, 480000U + 5300000U + 1000000U);
}

TEST(TavroHppTest, IncomeDeductionErrors) {
  auto counts = every_part_claimed();
  counts.dependents.specific_count = 65536;
  counts.date = {2017, 12, 31};
  expect_error(tavro::income_deductions(counts),
               "所得控除の入力が無効です: field=dependent.specific_count, reason=u16 の上限を超えています");

  auto medical = every_part_claimed();
  medical.medical = tavro::Medical{.paid_amount = 100, .reimbursed_amount = 101};
  const auto refused = tavro::income_deductions(medical);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(
      refused.error().message.starts_with("所得控除の入力が無効です: field=medical.reimbursed_amount, "))
      << refused.error().message;
}

TEST(TavroHppTest, IncomeTaxAssessment) {
  using K = tavro::DeductionKind;
  tavro::IncomeDeductionInput input;
  input.total_income_amount = 5000000;
  input.date = kApril2024;
  input.social_insurance_paid_amount = 700000;
  const auto assessment = tavro::income_tax_assessment(input, true);
  ASSERT_TRUE(assessment) << assessment.error().message;
  EXPECT_EQ(assessment->total_income_amount, 5000000U);
  EXPECT_EQ(assessment->total_deduction_amount, 1180000U);
  EXPECT_EQ(assessment->taxable_income_amount, 3820000U);
  EXPECT_EQ(assessment->rounded_taxable_income_amount, 3820000U);
  EXPECT_EQ(assessment->base_tax_amount, 336500U);
  EXPECT_EQ(assessment->reconstruction_tax_amount, 7066U);
  EXPECT_EQ(assessment->total_tax_amount, 343500U);
  EXPECT_TRUE(assessment->reconstruction_tax_applied);
  expect_lines(assessment->deduction_lines, {
                                                {K::Basic, "基礎控除", 480000},
                                                {K::Spouse, "配偶者控除", 0},
                                                {K::Dependent, "扶養控除", 0},
                                                {K::SocialInsurance, "社会保険料控除", 700000},
                                                {K::Medical, "医療費控除", 0},
                                                {K::LifeInsurance, "生命保険料控除", 0},
                                                {K::Donation, "寄附金控除", 0},
                                            });
  ASSERT_EQ(assessment->tax_steps.size(), 1U);
  EXPECT_EQ(assessment->tax_steps[0].label, "330万円超695万円以下");
  EXPECT_EQ(assessment->tax_steps[0].taxable_income, 3820000U);
  EXPECT_EQ(assessment->tax_steps[0].rate, (Rate{20, 100}));
  EXPECT_EQ(assessment->tax_steps[0].deduction, 427500U);
  EXPECT_EQ(assessment->tax_steps[0].tax_amount, 336500U);

  const auto every_part = tavro::income_tax_assessment(every_part_claimed(), true);
  ASSERT_TRUE(every_part);
  EXPECT_EQ(every_part->base_tax_amount, 19950U);
  EXPECT_EQ(every_part->reconstruction_tax_amount, 418U);
  EXPECT_EQ(every_part->total_tax_amount, 20300U);

  input.total_income_amount = 1180999;  // the deductions leave 999 yen, rounded down to 0
  const auto untaxed = tavro::income_tax_assessment(input, true);
  ASSERT_TRUE(untaxed);
  EXPECT_EQ(untaxed->rounded_taxable_income_amount, 0U);
  EXPECT_EQ(untaxed->total_tax_amount, 0U);
  EXPECT_TRUE(untaxed->tax_steps.empty());
  EXPECT_EQ(untaxed->deduction_lines.size(), 7U);

  input.date = {2017, 6, 1};
  expect_error(tavro::income_tax_assessment(input), "指定した日付は法令の適用期間外です: date=2017-06-01");
}

// The booklet's example of settling the difference (「令和8年分 年末調整のしかた」,
// 鈴木一郎), then the codes and the specific relatives routed to their fields.
TEST(TavroHppTest, YearEndAdjustment) {
  tavro::YearEndAdjustmentInput input;
  input.year = 2026;
  input.salary_amount = 4390000;
  input.withheld_tax_amount = 51845;
  input.social_insurance_amount = 641525;
  input.life_general_old_premium = 50200;
  input.life_pension_new_premium = 56000;
  input.earthquake_premium = 45000;
  input.has_spouse = true;
  input.dependents_23_to_69_count = 1;
  const auto settled = tavro::year_end_adjustment(input);
  ASSERT_TRUE(settled) << settled.error().message;
  EXPECT_EQ(settled->employment_income_amount, 3070400U);
  EXPECT_EQ(settled->life_insurance_deduction_amount, 71550U);
  EXPECT_EQ(settled->spouse_deduction_amount, 380000U);
  EXPECT_EQ(settled->basic_deduction_amount, 1040000U);
  EXPECT_EQ(settled->total_deduction_amount, 2558075U);
  EXPECT_EQ(settled->taxable_income_amount, 512000U);
  EXPECT_EQ(settled->computed_tax_amount, 25600U);
  EXPECT_EQ(settled->annual_tax_amount, 26100U);
  EXPECT_EQ(settled->over_withheld_amount, 25745U);
  EXPECT_EQ(settled->under_withheld_amount, 0U);
  ASSERT_EQ(settled->lines.size(), 13U);
  EXPECT_EQ(settled->lines[4].kind, tavro::YearEndDeductionKind::Spouse);
  EXPECT_EQ(settled->lines[4].label, "配偶者控除");
  EXPECT_EQ(settled->lines[12].kind, tavro::YearEndDeductionKind::Basic);
  ASSERT_EQ(settled->tax_steps.size(), 1U);
  EXPECT_EQ(settled->tax_steps[0].label, "195万円以下");
  EXPECT_EQ(settled->tax_steps[0].rate, (Rate{5, 100}));

  using K = tavro::YearEndDeductionKind;
  input.has_spouse.reset();
  input.taxpayer_disability = tavro::Disability::Special;
  input.taxpayer_family_status = tavro::FamilyStatus::Widow;
  input.dependents_under_16_count = 1;
  input.disabled_special_cohabiting_count = 1;
  input.specific_relative_income_amounts = {700000, 1230000};
  const auto routed = tavro::year_end_adjustment(input);
  ASSERT_TRUE(routed) << routed.error().message;
  const auto amount = [&](K kind) { return routed->lines[static_cast<std::size_t>(kind) - 1].amount; };
  EXPECT_EQ(amount(K::Spouse), 0U);
  EXPECT_EQ(amount(K::Disability), 400000U + 750000U);
  EXPECT_EQ(amount(K::Widow), 270000U);
  EXPECT_EQ(amount(K::SpecificRelative), 630000U + 30000U);

  input.specific_relative_income_amounts.assign(9, 700000);
  expect_error(
      tavro::year_end_adjustment(input),
      "年末調整の入力が無効です: field=specific_relative_count, reason=特定親族は8人まで指定できます: 9");
  input.specific_relative_income_amounts.clear();
  input.year = 2024;
  expect_error(tavro::year_end_adjustment(input), "指定した日付は法令の適用期間外です: date=2024-12-31");
}

// A spouse field given claims the spouse, as on the command line; has_spouse
// given false beside one is refused before the call.
TEST(TavroHppTest, YearEndAdjustmentSpouseFields) {
  tavro::YearEndAdjustmentInput input;
  input.year = 2026;
  input.salary_amount = 6'000'000;
  input.social_insurance_amount = 870'000;
  const auto deduction = [&] {
    const auto settled = tavro::year_end_adjustment(input);
    EXPECT_TRUE(settled) << settled.error().message;
    return settled ? settled->spouse_deduction_amount : 1U;
  };
  EXPECT_EQ(deduction(), 0U);
  input.spouse_total_income_amount = 0;
  EXPECT_EQ(deduction(), 380'000U);
  input.has_spouse = true;
  EXPECT_EQ(deduction(), 380'000U);
  input.spouse_total_income_amount.reset();
  EXPECT_EQ(deduction(), 380'000U);  // a spouse with no income
  input.has_spouse.reset();
  input.spouse_is_elderly = true;
  EXPECT_EQ(deduction(), 480'000U);  // 老人控除対象配偶者

  input.has_spouse = false;
  for (const auto& [field, set] :
       std::initializer_list<std::pair<const char*, void (*)(tavro::YearEndAdjustmentInput&)>>{
           {"spouse_total_income_amount", [](auto& in) { in.spouse_total_income_amount = 0; }},
           {"spouse_is_elderly", [](auto& in) { in.spouse_is_elderly = false; }},
           {"spouse_disability", [](auto& in) { in.spouse_disability = tavro::Disability::None; }},
       }) {
    input.spouse_total_income_amount.reset();
    input.spouse_is_elderly.reset();
    input.spouse_disability.reset();
    set(input);
    const auto refused = tavro::year_end_adjustment(input);
    ASSERT_FALSE(refused) << field;
    EXPECT_EQ(refused.error().status, tavro::Status::Failed);
    EXPECT_EQ(refused.error().message,
              std::string("has_spouse=false と矛盾する項目が指定されています: ") + field);
    const auto law = tavro::Law::open();
    ASSERT_TRUE(law);
    EXPECT_EQ(law->year_end_adjustment(input), refused);
  }
}

TEST(TavroHppTest, SalaryWithholding) {
  // The NTA's example of 令和9年分: 775,200 yen with three dependents.
  tavro::SalaryWithholdingInput input{
      .date = {2027, 1, 25}, .taxable_pay_amount = 775200, .dependents_count = 3};
  const auto table = tavro::salary_withholding(input);
  ASSERT_TRUE(table) << table.error().message;
  EXPECT_EQ(table->tax_amount, 58787U);
  EXPECT_EQ(table->row_label, "740,000円を超え790,000円に満たない金額");
  EXPECT_EQ(table->method, tavro::PayrollMethod::Table);
  EXPECT_FALSE(table->rate);
  EXPECT_EQ(table->period_label, "令和9年分以降");

  input.method = tavro::PayrollMethod::Electronic;
  const auto electronic = tavro::salary_withholding(input);
  ASSERT_TRUE(electronic);
  EXPECT_EQ(electronic->tax_amount, 58790U);
  EXPECT_EQ(electronic->taxable_income_amount, 466032U);
  EXPECT_EQ(electronic->rate, (tavro::Rate{2042, 10000}));
  EXPECT_EQ(electronic->rate_label, "275,000円超579,166円以下: B×20.42%−36,374円");

  input.column = tavro::PayrollColumn::Otsu;
  expect_error(tavro::salary_withholding(input),
               "源泉徴収入力が無効です: field=method, reason=電算機計算の特例は甲欄の給与にだけ使えます");
}

TEST(TavroHppTest, BonusWithholding) {
  const auto rate = tavro::bonus_withholding({.date = {2026, 7, 10},
                                              .bonus_amount = 468407,
                                              .previous_month_taxable_pay_amount = 196616,
                                              .dependents_count = 2});
  ASSERT_TRUE(rate) << rate.error().message;
  EXPECT_EQ(rate->tax_amount, 9564U);
  EXPECT_EQ(rate->applied_rate, (tavro::Rate{2042, 100000}));
  EXPECT_FALSE(rate->used_monthly_table);
  EXPECT_EQ(rate->rate_label, "143千円以上276千円未満");

  const auto monthly = tavro::bonus_withholding({.date = {2025, 7, 10},
                                                 .bonus_amount = 1668062,
                                                 .previous_month_taxable_pay_amount = 166531,
                                                 .dependents_count = 1});
  ASSERT_TRUE(monthly);
  EXPECT_EQ(monthly->tax_amount, 90120U);
  EXPECT_FALSE(monthly->applied_rate);
  EXPECT_TRUE(monthly->used_monthly_table);
  EXPECT_EQ(monthly->divisor, 6U);
  EXPECT_EQ(monthly->monthly_row_label, "443,000円以上446,000円未満");

  expect_error(tavro::bonus_withholding({.date = {2019, 12, 31}, .bonus_amount = 1}),
               "指定した日付は法令の適用期間外です: date=2019-12-31");
}

// The declaration is filed unless the caller says otherwise, although the C
// record's zero means not filed; no bracket is no rate.
TEST(TavroHppTest, RetirementAllowanceDeclarationFiledByDefault) {
  tavro::RetirementIncomeInput input{.date = {2026, 2, 10},
                                     .service_start_date = {1990, 4, 1},
                                     .retirement_date = {2026, 1, 31},
                                     .retirement_allowance_amount = 25000000};
  const auto filed = tavro::retirement_income_withholding(input);
  ASSERT_TRUE(filed) << filed.error().message;
  EXPECT_EQ(filed->income_tax_amount, 196542U);
  EXPECT_EQ(filed->rule, tavro::RetirementIncomeRule::General);
  EXPECT_EQ(filed->bracket_rate, (tavro::Rate{10, 100}));

  input.declaration_filed = false;
  const auto not_filed = tavro::retirement_income_withholding(input);
  ASSERT_TRUE(not_filed);
  EXPECT_EQ(not_filed->income_tax_amount, 5105000U);
  EXPECT_EQ(not_filed->rule, tavro::RetirementIncomeRule::NoDeclaration);
  EXPECT_FALSE(not_filed->bracket_rate);
}

TEST(TavroHppTest, ACutMessageLosesOnlyItsPartialCharacter) {
  using tavro::detail::without_partial_character;
  const std::string kanji = "日本";  // two three-byte characters
  EXPECT_EQ(without_partial_character("ab" + kanji), "ab" + kanji);
  EXPECT_EQ(without_partial_character("ab" + kanji.substr(0, 4)), "ab日");
  EXPECT_EQ(without_partial_character("ab" + kanji.substr(0, 5)), "ab日");
  EXPECT_EQ(without_partial_character("abc"), "abc");
  EXPECT_EQ(without_partial_character(""), "");
}

// A Law answers every function as the function does, successes and
// failures alike; it moves, and a moved-from Law refuses every call.
TEST(TavroHppTest, LawAnswersAsTheFunctions) {
  auto opened = tavro::Law::open();
  ASSERT_TRUE(opened) << opened.error().message;
  const tavro::Law law = std::move(*opened);
  EXPECT_EQ(opened->income_tax(1000, kApril2024).error().status, tavro::Status::UnusableArguments);
  ASSERT_NE(law.handle(), nullptr);

  tavro::IncomeDeductionInput taxpayer;
  taxpayer.total_income_amount = 8'000'000;
  taxpayer.date = kApril2024;
  taxpayer.spouse = tavro::Spouse{500'000, true, false};
  taxpayer.medical = tavro::Medical{300'000, 20'000};
  tavro::IncomeDeductionInput too_early = taxpayer;
  too_early.date = {2017, 4, 1};

  for (const Date date : {kApril2024, Date{2019, 9, 30}, Date{1988, 12, 31}, Date{2023, 2, 29}}) {
    SCOPED_TRACE(date.year);
    EXPECT_EQ(law.consumption_tax(1080, date, true), tavro::consumption_tax(1080, date, true));
    EXPECT_EQ(law.withholding_tax(1'500'000, 100'000, date, tavro::WithholdingCategory::ProfessionalFee),
              tavro::withholding_tax(1'500'000, 100'000, date, tavro::WithholdingCategory::ProfessionalFee));
    EXPECT_EQ(law.income_tax(7'000'000, date, true), tavro::income_tax(7'000'000, date, true));
    EXPECT_EQ(law.brokerage_fee(5'000'000, date, true), tavro::brokerage_fee(5'000'000, date, true));
    EXPECT_EQ(law.stamp_tax(tavro::StampTaxDocument::Article1RealEstateTransfer, 5'000'000, date),
              tavro::stamp_tax(tavro::StampTaxDocument::Article1RealEstateTransfer, 5'000'000, date));
    taxpayer.date = date;
    EXPECT_EQ(law.income_deductions(taxpayer), tavro::income_deductions(taxpayer));
    EXPECT_EQ(law.income_tax_assessment(taxpayer, true), tavro::income_tax_assessment(taxpayer, true));
  }
  EXPECT_EQ(law.income_tax_assessment(too_early), tavro::income_tax_assessment(too_early));
  // The year-end adjustment of each year around the two it knows.
  tavro::YearEndAdjustmentInput employee;
  employee.salary_amount = 8'970'000;
  employee.withheld_tax_amount = 156'670;
  employee.social_insurance_amount = 1'386'102;
  employee.has_spouse = true;
  employee.spouse_total_income_amount = 500'000;
  employee.specific_relative_income_amounts = {1'000'000};
  for (const std::uint16_t year :
       {std::uint16_t{2024}, std::uint16_t{2025}, std::uint16_t{2026}, std::uint16_t{2027}}) {
    employee.year = year;
    EXPECT_EQ(law.year_end_adjustment(employee), tavro::year_end_adjustment(employee)) << year;
  }
  // The payroll entries before their tables, in each year of them and after.
  for (const Date date : {Date{2019, 12, 31}, Date{2025, 6, 25}, Date{2026, 1, 1}, Date{2023, 2, 29}}) {
    SCOPED_TRACE(date.year);
    tavro::SalaryWithholdingInput salary;
    salary.date = date;
    salary.taxable_pay_amount = 446'000;
    salary.dependents_count = 2;
    EXPECT_EQ(law.salary_withholding(salary), tavro::salary_withholding(salary));
    salary.method = tavro::PayrollMethod::Electronic;
    EXPECT_EQ(law.salary_withholding(salary), tavro::salary_withholding(salary));
    tavro::BonusWithholdingInput bonus;
    bonus.date = date;
    bonus.bonus_amount = 600'000;
    bonus.previous_month_taxable_pay_amount = 300'000;
    EXPECT_EQ(law.bonus_withholding(bonus), tavro::bonus_withholding(bonus));
    bonus.previous_month_taxable_pay_amount = 0;
    EXPECT_EQ(law.bonus_withholding(bonus), tavro::bonus_withholding(bonus));
  }
  employee.year = 2026;
  ASSERT_TRUE(law.year_end_adjustment(employee));
  ASSERT_TRUE(law.income_tax(7'000'000, kApril2024));
  EXPECT_EQ(law.income_tax(7'000'000, kApril2024)->steps.at(0).label, "695万円超900万円以下");
}

}  // namespace

// An other insurer's rates are optional members: left out, C receives 0/0,
// which the library refuses only where the rate is read.
TEST(TavroHppTest, SocialInsuranceOfAnOtherInsurer) {
  tavro::SocialInsuranceInput input;
  input.premium_year = 2026;
  input.premium_month = 4;
  input.standard_monthly_remuneration = 300000;
  input.birth_date = {1996, 5, 10};
  input.insurer = tavro::HealthInsurer::Other;
  input.health_rate = Rate{92, 1000};
  input.health_employee_rate = Rate{40, 1000};
  const auto young = tavro::social_insurance(input);
  ASSERT_TRUE(young) << young.error().message;
  EXPECT_FALSE(young->care_applied);
  EXPECT_EQ(young->health_employee_amount, 12000U + 345U);
  EXPECT_EQ(young->health_rate, (Rate{92, 1000}));

  input.birth_date = {1981, 5, 10};
  const auto forties = tavro::social_insurance(input);
  ASSERT_FALSE(forties);
  EXPECT_NE(forties.error().message.find("care_rate_denom"), std::string::npos) << forties.error().message;
}
