#pragma once

// What the income deductions and the assessment share: the taxpayer's facts
// of TavroIncomeDeductionInput as fields (the first kDeductionFieldCount of
// both entries), that record built from a request, and the deduction lines.

#include <array>

#include "entries.hpp"

namespace tavro::cli {

enum : std::size_t {
  kTotalIncomeAmount,
  kDeductionDate,
  kHasSpouse,
  kSpouseTotalIncomeAmount,
  kSpouseIsSameHousehold,
  kSpouseIsElderly,
  kDependentGeneralCount,
  kDependentSpecificCount,
  kDependentElderlyCohabitingCount,
  kDependentElderlyOtherCount,
  kSocialInsurancePaidAmount,
  kHasMedical,
  kMedicalPaidAmount,
  kMedicalReimbursedAmount,
  kHasLifeInsurance,
  kLifeNewGeneralPaidAmount,
  kLifeNewPensionPaidAmount,
  kLifeNewCareMedicalPaidAmount,
  kLifeOldGeneralPaidAmount,
  kLifeOldPensionPaidAmount,
  kHasDonation,
  kDonationAmount,
  kDeductionFieldCount,
};

inline constexpr int kSpouse = kHasSpouse;
inline constexpr int kMedical = kHasMedical;
inline constexpr int kLife = kHasLifeInsurance;
inline constexpr int kDonation = kHasDonation;

inline constexpr std::array<InputField, kDeductionFieldCount> kDeductionFields = {{
    {"total_income_amount", FieldType::Yen, true, "total income (総所得金額等), yen"},
    {"date", FieldType::Date, true, "the calculation date, YYYY-MM-DD (from 2018-01-01)"},
    {"has_spouse", FieldType::Flag, false, "claim for a spouse (set by any spouse option)"},
    {"spouse_total_income_amount", FieldType::Yen, false, "the spouse's own total income, yen", {}, kSpouse},
    {"spouse_is_same_household",
     FieldType::Flag,
     false,
     "the spouse lives in the same household",
     {},
     kSpouse},
    {"spouse_is_elderly", FieldType::Flag, false, "the spouse is elderly (老人控除対象配偶者)", {}, kSpouse},
    {"dependent_general_count", FieldType::Count, false, "general dependents (一般の控除対象扶養親族)"},
    {"dependent_specific_count", FieldType::Count, false, "specific dependents (特定扶養親族)"},
    {"dependent_elderly_cohabiting_count", FieldType::Count, false,
     "elderly parents living with you (同居老親等)"},
    {"dependent_elderly_other_count", FieldType::Count, false, "other elderly dependents (同居老親等以外)"},
    {"social_insurance_paid_amount", FieldType::Yen, false, "social insurance premiums paid, yen"},
    {"has_medical", FieldType::Flag, false, "claim medical expenses (set by any medical option)"},
    {"medical_paid_amount", FieldType::Yen, false, "medical expenses paid, yen", {}, kMedical},
    {"medical_reimbursed_amount",
     FieldType::Yen,
     false,
     "reimbursed by insurance (補填額), yen",
     {},
     kMedical},
    {"has_life_insurance", FieldType::Flag, false, "claim life insurance premiums (set by any life option)"},
    {"life_new_general_paid_amount",
     FieldType::Yen,
     false,
     "general, new-style contracts (新契約), yen",
     {},
     kLife},
    {"life_new_pension_paid_amount", FieldType::Yen, false, "pension, new-style contracts, yen", {}, kLife},
    {"life_new_care_medical_paid_amount",
     FieldType::Yen,
     false,
     "care and medical (介護医療), yen",
     {},
     kLife},
    {"life_old_general_paid_amount",
     FieldType::Yen,
     false,
     "general, old-style contracts (旧契約), yen",
     {},
     kLife},
    {"life_old_pension_paid_amount", FieldType::Yen, false, "pension, old-style contracts, yen", {}, kLife},
    {"has_donation", FieldType::Flag, false, "claim donations (set by --donation-amount)"},
    {"donation_amount", FieldType::Yen, false, "donations (特定寄附金), yen", {}, kDonation},
}};

[[nodiscard]] TavroIncomeDeductionInput deduction_input(const Request& request);

[[nodiscard]] Table deduction_lines(std::string_view key, const TavroIncomeDeductionLine (&lines)[8],
                                    std::uint32_t count);

}  // namespace tavro::cli
