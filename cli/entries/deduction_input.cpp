#include "deduction_input.hpp"

namespace tavro::cli {

TavroIncomeDeductionInput deduction_input(const Request& request) {
  const Date date = request.date(kDeductionDate);
  TavroIncomeDeductionInput input{};
  input.total_income_amount = request.number(kTotalIncomeAmount);
  input.year = date.year;
  input.month = date.month;
  input.day = date.day;
  input.has_spouse = request.flag(kHasSpouse);
  input.spouse_total_income_amount = request.number(kSpouseTotalIncomeAmount);
  input.spouse_is_same_household = request.flag(kSpouseIsSameHousehold);
  input.spouse_is_elderly = request.flag(kSpouseIsElderly);
  input.dependent_general_count = request.number(kDependentGeneralCount);
  input.dependent_specific_count = request.number(kDependentSpecificCount);
  input.dependent_elderly_cohabiting_count = request.number(kDependentElderlyCohabitingCount);
  input.dependent_elderly_other_count = request.number(kDependentElderlyOtherCount);
  input.social_insurance_paid_amount = request.number(kSocialInsurancePaidAmount);
  input.has_medical = request.flag(kHasMedical);
  input.medical_paid_amount = request.number(kMedicalPaidAmount);
  input.medical_reimbursed_amount = request.number(kMedicalReimbursedAmount);
  input.has_life_insurance = request.flag(kHasLifeInsurance);
  input.life_new_general_paid_amount = request.number(kLifeNewGeneralPaidAmount);
  input.life_new_pension_paid_amount = request.number(kLifeNewPensionPaidAmount);
  input.life_new_care_medical_paid_amount = request.number(kLifeNewCareMedicalPaidAmount);
  input.life_old_general_paid_amount = request.number(kLifeOldGeneralPaidAmount);
  input.life_old_pension_paid_amount = request.number(kLifeOldPensionPaidAmount);
  input.has_donation = request.flag(kHasDonation);
  input.donation_amount = request.number(kDonationAmount);
  return input;
}

Table deduction_lines(std::string_view key, const TavroIncomeDeductionLine (&lines)[8], std::uint32_t count) {
  Table table{key, "所得控除の内訳", {}};
  for (std::uint32_t i = 0; i < count && i < 8; ++i) {
    const TavroIncomeDeductionLine& line = lines[i];
    Record row;
    row.number("kind", {}, line.kind)
        .text("label", "所得控除", label_text(line.label))
        .yen("amount", "金額", line.amount);
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace tavro::cli
