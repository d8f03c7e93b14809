#include "c_ffi/income_deduction_input.hpp"

#include <limits>
#include <string>

#include "c_ffi/frame.hpp"

namespace tavro::c_ffi {

static_assert(std::extent_v<decltype(TavroIncomeTaxAssessmentResult::deduction_lines)> ==
                  kIncomeDeductionLineCapacity,
              "both results hold the same number of deduction lines");

core::Result<std::uint16_t> try_count_to_u16(std::uint64_t count, std::string_view field) {
  if (count > std::numeric_limits<std::uint16_t>::max()) {
    return core::fail(core::invalid_deduction_input(std::string(field), "u16 の上限を超えています"));
  }
  return static_cast<std::uint16_t>(count);
}

core::Result<core::IncomeDeductionContext> to_income_deduction_context(
    const TavroIncomeDeductionInput& input) {
  core::IncomeDeductionContext context;
  if (input.has_spouse != 0) {
    context.spouse = core::SpouseDeductionInput{
        .total_income_amount = input.spouse_total_income_amount,
        .is_same_household = input.spouse_is_same_household != 0,
        .is_elderly = input.spouse_is_elderly != 0,
    };
  }
  if (input.has_medical != 0) {
    context.medical = core::MedicalDeductionInput{
        .paid_amount = input.medical_paid_amount,
        .reimbursed_amount = input.medical_reimbursed_amount,
    };
  }
  if (input.has_life_insurance != 0) {
    context.life_insurance = core::LifeInsuranceDeductionInput{
        .new_general_paid_amount = input.life_new_general_paid_amount,
        .new_pension_paid_amount = input.life_new_pension_paid_amount,
        .new_care_medical_paid_amount = input.life_new_care_medical_paid_amount,
        .old_general_paid_amount = input.life_old_general_paid_amount,
        .old_pension_paid_amount = input.life_old_pension_paid_amount,
    };
  }
  if (input.has_donation != 0) {
    context.donation = core::DonationDeductionInput{.donation_amount = input.donation_amount};
  }
  context.total_income_amount = input.total_income_amount;
  context.social_insurance_paid_amount = input.social_insurance_paid_amount;
  context.date = core::LegalDate{input.year, input.month, input.day};

  const struct {
    std::uint64_t count;
    std::string_view field;
    std::uint16_t core::DependentDeductionInput::*target;
  } counts[] = {
      {input.dependent_general_count, "dependent.general_count",
       &core::DependentDeductionInput::general_count},
      {input.dependent_specific_count, "dependent.specific_count",
       &core::DependentDeductionInput::specific_count},
      {input.dependent_elderly_cohabiting_count, "dependent.elderly_cohabiting_count",
       &core::DependentDeductionInput::elderly_cohabiting_count},
      {input.dependent_elderly_other_count, "dependent.elderly_other_count",
       &core::DependentDeductionInput::elderly_other_count},
  };
  for (const auto& [count, field, target] : counts) {
    auto narrowed = try_count_to_u16(count, field);
    if (!narrowed) {
      return core::fail(std::move(narrowed));
    }
    context.dependent.*target = *narrowed;
  }
  return context;
}

std::uint32_t write_income_deduction_breakdown(
    std::span<const core::IncomeDeductionLine> lines,
    TavroIncomeDeductionLine (&target)[kIncomeDeductionLineCapacity]) noexcept {
  return write_steps(lines, target,
                     [](const core::IncomeDeductionLine& line, TavroIncomeDeductionLine& out) noexcept {
                       out.kind = static_cast<std::uint32_t>(line.kind) + 1U;
                       copy_label(line.label, out.label);
                       out.amount = line.amount;
                     });
}

}  // namespace tavro::c_ffi
