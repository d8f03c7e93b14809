// tavro year-end-adjustment: tavro_calc_year_end_adjustment or its law handle twin.

#include <algorithm>

#include "entries.hpp"
#include "income_tax_steps.hpp"

namespace tavro::cli {
namespace {

enum : std::size_t {
  kYear,
  kSalaryAmount,
  kWithheldTaxAmount,
  kOtherIncomeAmount,
  kSocialInsuranceAmount,
  kSmallEnterpriseMutualAidAmount,
  kLifeGeneralNewPremium,
  kLifeGeneralOldPremium,
  kLifeCareMedicalPremium,
  kLifePensionNewPremium,
  kLifePensionOldPremium,
  kEarthquakePremium,
  kOldLongTermDamagePremium,
  kHasSpouse,
  kSpouseTotalIncomeAmount,
  kSpouseIsElderly,
  kSpouseDisability,
  kDependents16To18Count,
  kDependents19To22Count,
  kDependents23To69Count,
  kDependentsElderlyCohabitingParentCount,
  kDependentsElderlyOtherCount,
  kDependentsUnder16Count,
  kOtherDependentsUnder23Count,
  kDisabledGeneralCount,
  kDisabledSpecialCount,
  kDisabledSpecialCohabitingCount,
  kTaxpayerDisability,
  kTaxpayerFamilyStatus,
  kTaxpayerIsWorkingStudent,
  kSpecificRelativeIncomeAmounts,
  kHousingLoanCreditAmount,
};

constexpr int kSpouse = kHasSpouse;

// The fields of TavroYearEndAdjustmentInput in their C order;
// specific_relative_count is the number of specific_relative_income_amounts.
constexpr InputField kFields[] = {
    {"year", FieldType::Year, true, "the year adjusted (2025 or 2026)"},
    {"salary_amount", FieldType::Yen, true, "every salary and bonus of the year (給与等の金額), yen"},
    {"withheld_tax_amount", FieldType::Yen, false, "the tax withheld from them during the year, yen"},
    {"other_income_amount", FieldType::Yen, false,
     "total income besides the salary (for the income limits), yen"},
    {"social_insurance_amount", FieldType::Yen, false, "social insurance premiums (社会保険料), yen"},
    {"small_enterprise_mutual_aid_amount", FieldType::Yen, false, "小規模企業共済等掛金, yen"},
    {"life_general_new_premium", FieldType::Yen, false,
     "一般の生命保険料, new-style contracts (新契約), yen"},
    {"life_general_old_premium", FieldType::Yen, false,
     "一般の生命保険料, old-style contracts (旧契約), yen"},
    {"life_care_medical_premium", FieldType::Yen, false, "介護医療保険料, yen"},
    {"life_pension_new_premium", FieldType::Yen, false, "個人年金保険料, new-style contracts, yen"},
    {"life_pension_old_premium", FieldType::Yen, false, "個人年金保険料, old-style contracts, yen"},
    {"earthquake_premium", FieldType::Yen, false, "地震保険料, yen"},
    {"old_long_term_damage_premium", FieldType::Yen, false, "旧長期損害保険料, yen"},
    {"has_spouse", FieldType::Flag, false, "a spouse in the household (set by any spouse option)"},
    {"spouse_total_income_amount",
     FieldType::Yen,
     false,
     "the spouse's total income (合計所得金額), yen",
     {},
     kSpouse},
    {"spouse_is_elderly", FieldType::Flag, false, "the spouse is 70 or over", {}, kSpouse},
    {"spouse_disability",
     FieldType::Code,
     false,
     "the spouse's disability: 0 none, 1 障害者, 2 特別障害者, 3 同居特別障害者",
     {},
     kSpouse},
    {"dependents_16_to_18_count", FieldType::SmallCount, false, "dependents (扶養親族) aged 16 to 18"},
    {"dependents_19_to_22_count", FieldType::SmallCount, false, "dependents aged 19 to 22 (特定扶養親族)"},
    {"dependents_23_to_69_count", FieldType::SmallCount, false, "dependents aged 23 to 69"},
    {"dependents_elderly_cohabiting_parent_count", FieldType::SmallCount, false,
     "dependents of 70 or over: parents living with you (同居老親等)"},
    {"dependents_elderly_other_count", FieldType::SmallCount, false, "dependents of 70 or over: the others"},
    {"dependents_under_16_count", FieldType::SmallCount, false,
     "children under 16 (no deduction, but counted)"},
    {"other_dependents_under_23_count", FieldType::SmallCount, false,
     "under 23, claimed by another person (counted as under 23 only)"},
    {"disabled_general_count", FieldType::SmallCount, false, "disabled (障害者) among your dependents"},
    {"disabled_special_count", FieldType::SmallCount, false, "specially disabled (特別障害者) among them"},
    {"disabled_special_cohabiting_count", FieldType::SmallCount, false,
     "specially disabled and living with you (同居特別障害者)"},
    {"taxpayer_disability", FieldType::Code, false, "your own disability: 0 none, 1 障害者, 2 特別障害者"},
    {"taxpayer_family_status", FieldType::Code, false, "0 none, 1 widow (寡婦), 2 single parent (ひとり親)"},
    {"taxpayer_is_working_student", FieldType::Flag, false, "you are a working student (勤労学生)"},
    {"specific_relative_income_amounts",
     FieldType::YenList,
     false,
     "each specific relative's (特定親族) total income, yen, up to 8 separated by commas",
     {},
     kNoPart,
     TAVRO_MAX_SPECIFIC_RELATIVES},
    {"housing_loan_credit_amount", FieldType::Yen, false, "住宅借入金等特別控除 allowed for the year, yen"},
};

TavroYearEndAdjustmentInput input_of(const Request& request) {
  TavroYearEndAdjustmentInput input{};
  input.year = static_cast<std::uint16_t>(request.number(kYear));
  input.salary_amount = request.number(kSalaryAmount);
  input.withheld_tax_amount = request.number(kWithheldTaxAmount);
  input.other_income_amount = request.number(kOtherIncomeAmount);
  input.social_insurance_amount = request.number(kSocialInsuranceAmount);
  input.small_enterprise_mutual_aid_amount = request.number(kSmallEnterpriseMutualAidAmount);
  input.life_general_new_premium = request.number(kLifeGeneralNewPremium);
  input.life_general_old_premium = request.number(kLifeGeneralOldPremium);
  input.life_care_medical_premium = request.number(kLifeCareMedicalPremium);
  input.life_pension_new_premium = request.number(kLifePensionNewPremium);
  input.life_pension_old_premium = request.number(kLifePensionOldPremium);
  input.earthquake_premium = request.number(kEarthquakePremium);
  input.old_long_term_damage_premium = request.number(kOldLongTermDamagePremium);
  input.has_spouse = request.flag(kHasSpouse);
  input.spouse_total_income_amount = request.number(kSpouseTotalIncomeAmount);
  input.spouse_is_elderly = request.flag(kSpouseIsElderly);
  input.spouse_disability = request.code(kSpouseDisability);
  input.dependents_16_to_18_count = request.code(kDependents16To18Count);
  input.dependents_19_to_22_count = request.code(kDependents19To22Count);
  input.dependents_23_to_69_count = request.code(kDependents23To69Count);
  input.dependents_elderly_cohabiting_parent_count = request.code(kDependentsElderlyCohabitingParentCount);
  input.dependents_elderly_other_count = request.code(kDependentsElderlyOtherCount);
  input.dependents_under_16_count = request.code(kDependentsUnder16Count);
  input.other_dependents_under_23_count = request.code(kOtherDependentsUnder23Count);
  input.disabled_general_count = request.code(kDisabledGeneralCount);
  input.disabled_special_count = request.code(kDisabledSpecialCount);
  input.disabled_special_cohabiting_count = request.code(kDisabledSpecialCohabitingCount);
  input.taxpayer_disability = request.code(kTaxpayerDisability);
  input.taxpayer_family_status = request.code(kTaxpayerFamilyStatus);
  input.taxpayer_is_working_student = request.flag(kTaxpayerIsWorkingStudent);
  // The reader holds at most the array's length (the field's capacity).
  const auto relatives = request.list(kSpecificRelativeIncomeAmounts);
  const std::size_t count = std::min(relatives.size(), std::size(input.specific_relative_income_amounts));
  std::copy_n(relatives.begin(), count, input.specific_relative_income_amounts);
  input.specific_relative_count = static_cast<std::uint32_t>(count);
  input.housing_loan_credit_amount = request.number(kHousingLoanCreditAmount);
  return input;
}

Table deduction_lines(const TavroYearEndAdjustmentResult& result) {
  Table table{"lines", "所得控除の内訳", {}};
  for (std::uint32_t i = 0; i < result.line_count && i < std::size(result.lines); ++i) {
    const TavroYearEndAdjustmentLine& line = result.lines[i];
    Record row;
    row.number("kind", {}, line.kind)
        .text("label", "所得控除", label_text(line.label))
        .yen("amount", "金額", line.amount);
    table.rows.push_back(std::move(row));
  }
  return table;
}

Outcome call(const Request& request, const Session& session) {
  const TavroYearEndAdjustmentInput input = input_of(request);
  TavroYearEndAdjustmentResult result{};
  char error[kErrorBufferLength];
  const std::int32_t status =
      calc(session, tavro_calc_year_end_adjustment, tavro_law_calc_year_end_adjustment, &input, &result,
           error, kErrorBufferLength);
  if (status != 0) {
    return refused(status, error);
  }
  Outcome outcome;
  outcome.record.yen("salary_amount", "給与等の金額", result.salary_amount)
      .yen("withheld_tax_amount", "徴収税額", result.withheld_tax_amount)
      .yen("employment_income_amount", "給与所得控除後の給与等の金額", result.employment_income_amount)
      .yen("income_adjustment_deduction_amount", "所得金額調整控除額",
           result.income_adjustment_deduction_amount)
      .yen("adjusted_employment_income_amount", "給与所得控除後の給与等の金額（調整控除後）",
           result.adjusted_employment_income_amount)
      .yen("total_income_amount", "合計所得金額", result.total_income_amount)
      .yen("social_insurance_deduction_amount", "社会保険料控除額", result.social_insurance_deduction_amount)
      .yen("small_enterprise_mutual_aid_deduction_amount", "小規模企業共済等掛金控除額",
           result.small_enterprise_mutual_aid_deduction_amount)
      .yen("life_insurance_deduction_amount", "生命保険料控除額", result.life_insurance_deduction_amount)
      .yen("earthquake_insurance_deduction_amount", "地震保険料控除額",
           result.earthquake_insurance_deduction_amount)
      .yen("spouse_deduction_amount", "配偶者（特別）控除額", result.spouse_deduction_amount)
      .yen("specific_relative_deduction_amount", "特定親族特別控除額",
           result.specific_relative_deduction_amount)
      .yen("dependent_and_personal_deduction_amount", "扶養控除額及び障害者等の控除額の合計額",
           result.dependent_and_personal_deduction_amount)
      .yen("basic_deduction_amount", "基礎控除額", result.basic_deduction_amount)
      .yen("total_deduction_amount", "所得控除額の合計額", result.total_deduction_amount)
      .yen("taxable_income_amount", "差引課税給与所得金額（千円未満切捨て）", result.taxable_income_amount)
      .yen("computed_tax_amount", "算出所得税額", result.computed_tax_amount)
      .yen("housing_loan_credit_applied_amount", "住宅借入金等特別控除額",
           result.housing_loan_credit_applied_amount)
      .yen("annual_income_tax_amount", "年調所得税額", result.annual_income_tax_amount)
      .yen("annual_tax_amount", "年調年税額（復興特別所得税を含む）", result.annual_tax_amount)
      .yen("over_withheld_amount", "超過額（還付する税額）", result.over_withheld_amount)
      .yen("under_withheld_amount", "不足額（徴収する税額）", result.under_withheld_amount)
      .table(deduction_lines(result))
      .number("line_count", {}, result.line_count)
      .table(income_tax_steps("tax_steps", result.tax_steps, result.tax_step_count))
      .number("tax_step_count", {}, result.tax_step_count);
  return outcome;
}

}  // namespace

const Entry kYearEndAdjustmentEntry{
    "year_end_adjustment",
    "年末調整",
    "an employee's year-end adjustment (年末調整): the year's tax against what was withheld",
    kFields,
    call,
    "--year 2026 --salary-amount 5000000 --withheld-tax-amount 120000 --social-insurance-amount 720000",
};

}  // namespace tavro::cli
