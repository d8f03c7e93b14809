#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/domains/income_tax/calculator.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

// The C codes are these values.
enum class Disability : std::uint8_t {
  None = 0,
  General = 1,            // 障害者
  Special = 2,            // 特別障害者
  SpecialCohabiting = 3,  // 同居特別障害者: a spouse or dependent only, never the taxpayer
};

enum class FamilyStatus : std::uint8_t {
  None = 0,
  Widow = 1,         // 寡婦
  SingleParent = 2,  // ひとり親
};

// A spouse in the taxpayer's household (生計を一にする配偶者).
struct YearEndSpouse {
  Amount total_income_amount = 0;
  bool is_elderly = false;                   // 70 or over at the year's end
  Disability disability = Disability::None;  // counts only while the spouse's income is within the limit
};

// Persons, by age at the year's end. The first six are the taxpayer's own
// dependents (扶養親族, within their income limit); `others_under_23` are
// dependents under 23 whose deduction another person claims, which count
// only for the income adjustment and the raised life insurance ceiling. The
// disabled are counted among the taxpayer's own dependents.
struct YearEndDependents {
  std::uint16_t aged_16_to_18 = 0;
  std::uint16_t aged_19_to_22 = 0;  // 特定扶養親族
  std::uint16_t aged_23_to_69 = 0;
  std::uint16_t elderly_cohabiting_parent = 0;  // 同居老親等
  std::uint16_t elderly_other = 0;
  std::uint16_t under_16 = 0;  // no dependent deduction, but a disability deduction and the under-23 rules
  std::uint16_t others_under_23 = 0;
  std::uint16_t disabled_general = 0;
  std::uint16_t disabled_special = 0;
  std::uint16_t disabled_special_cohabiting = 0;
};

struct EarthquakePremiums {
  Amount earthquake_amount = 0;
  Amount old_long_term_damage_amount = 0;  // 旧長期損害保険料
};

inline constexpr std::size_t kMaxSpecificRelatives = 8;

// One employee's year, as the employer settles it in December.
struct YearEndAdjustmentContext {
  std::uint16_t year = 0;
  Amount salary_amount = 0;        // 給与等の金額: every salary and bonus of the year
  Amount withheld_tax_amount = 0;  // tax withheld from them during the year
  Amount other_income_amount = 0;  // income besides the salary: counts only for the income limits
  Amount social_insurance_amount = 0;
  Amount small_enterprise_mutual_aid_amount = 0;
  LifeInsuranceDeductionInput life_insurance;
  EarthquakePremiums earthquake;
  std::optional<YearEndSpouse> spouse;
  YearEndDependents dependents;
  Disability taxpayer_disability = Disability::None;
  FamilyStatus family_status = FamilyStatus::None;
  bool is_working_student = false;
  std::array<Amount, kMaxSpecificRelatives> specific_relative_incomes{};  // 特定親族's total incomes
  std::size_t specific_relative_count = 0;
  Amount housing_loan_credit_amount = 0;  // 住宅借入金等特別控除 allowed for the year

  // The law of the year is the law in force on its last day.
  [[nodiscard]] LegalDate date() const noexcept { return LegalDate{year, 12, 31}; }
};

// The deductions of the adjustment, in the order every result lists them.
// The C interface reports the value plus 1.
enum class YearEndDeductionKind : std::uint8_t {
  SocialInsurance = 0,           // ⑫⑬
  SmallEnterpriseMutualAid = 1,  // ⑭
  LifeInsurance = 2,             // ⑮
  EarthquakeInsurance = 3,       // ⑯
  Spouse = 4,                    // ⑰ 配偶者控除
  SpouseSpecial = 5,             // ⑰ 配偶者特別控除
  SpecificRelative = 6,          // ⑱
  Dependent = 7,                 // ⑲ from here to WorkingStudent
  Disability = 8,
  Widow = 9,
  SingleParent = 10,
  WorkingStudent = 11,
  Basic = 12,  // ⑳
};

inline constexpr std::size_t kYearEndDeductionKindCount = 13;

struct YearEndDeductionLine {
  YearEndDeductionKind kind = YearEndDeductionKind::SocialInsurance;
  std::string_view label;  // fixed per kind, such as 基礎控除
  Amount amount = 0;       // 0 when the deduction does not apply
};

// The columns of the withholding record (源泉徴収簿) the adjustment fills.
struct YearEndAdjustmentResult {
  Amount salary_amount = 0;
  Amount withheld_tax_amount = 0;
  Amount employment_income_amount = 0;            // ⑨
  Amount income_adjustment_deduction_amount = 0;  // ⑩
  Amount adjusted_employment_income_amount = 0;   // ⑪
  Amount total_income_amount = 0;                 // ⑪ plus other income: decides the limits
  std::array<YearEndDeductionLine, kYearEndDeductionKindCount> lines{};  // every kind, in kind order
  Amount spouse_deduction_amount = 0;                  // ⑰: the spouse line and the special line
  Amount dependent_and_personal_deduction_amount = 0;  // ⑲: the dependent line to the working student line
  Amount total_deduction_amount = 0;                   // ㉑
  Amount taxable_income_amount = 0;                    // ㉒, rounded down to 1000 yen
  IncomeTaxResult computed_tax;                   // ㉓: the bracket and the tax, without reconstruction tax
  Amount housing_loan_credit_applied_amount = 0;  // ㉔
  Amount annual_income_tax_amount = 0;            // ㉕
  Amount annual_tax_amount = 0;                   // ㉖ with the reconstruction tax, down to 100 yen
  Amount over_withheld_amount = 0;                // ㉗ 超過額
  Amount under_withheld_amount = 0;               // ㉗ 不足額

  [[nodiscard]] Amount line_amount(YearEndDeductionKind kind) const noexcept {
    return lines[static_cast<std::size_t>(kind)].amount;
  }
};

// Facts the adjustment cannot be computed from; `field` names the fact as
// the C interface does (spouse_disability, specific_relative_income_amounts[2]).
[[nodiscard]] inline InputError invalid_year_end_adjustment_input(std::string field, std::string reason) {
  return InputError{InputError::InvalidYearEndAdjustmentInput{std::move(field), std::move(reason)}};
}

}  // namespace tavro::core
