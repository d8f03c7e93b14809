#include "core/domains/income_tax/deduction/expense.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/types/bracket.hpp"

namespace tavro::core {

namespace {

constexpr std::string_view kNewContract = "新契約";
constexpr std::string_view kOldContract = "旧契約";

Result<Amount> medical_deduction(const IncomeDeductionContext& context,
                                 const MedicalDeductionParams& params) {
  if (!context.medical) {
    return Amount{0};
  }
  const MedicalDeductionInput& medical = *context.medical;
  if (medical.reimbursed_amount > medical.paid_amount) {
    return fail(invalid_deduction_input("medical.reimbursed_amount", "補填額が支払医療費を上回っています"));
  }
  const Amount net = medical.paid_amount - medical.reimbursed_amount;
  auto share = calculate_rate_amount(context.total_income_amount, params.income_threshold_rate,
                                     "medical_income_threshold");
  if (!share) {
    return fail(std::move(share));
  }
  const Amount threshold = std::min(*share, params.threshold_cap_amount);
  const Amount above = net > threshold ? net - threshold : 0;
  return std::min(above, params.deduction_cap_amount);
}

Result<Amount> donation_deduction(const IncomeDeductionContext& context,
                                  const DonationDeductionParams& params) {
  if (!context.donation) {
    return Amount{0};
  }
  auto cap =
      calculate_rate_amount(context.total_income_amount, params.income_cap_rate, "donation_income_cap");
  if (!cap) {
    return fail(std::move(cap));
  }
  const Amount counted = std::min(context.donation->donation_amount, *cap);
  return counted > params.non_deductible_amount ? counted - params.non_deductible_amount : 0;
}

}  // namespace

Result<Amount> calculate_rate_amount(Amount amount, const Rate& rate, std::string_view step,
                                     RoundingStrategy rounding) {
  const auto share = rate.share_of(amount, rounding);
  if (!share) {
    if (share.error() == RateFault::ZeroDenominator) {
      return fail(InputError{InputError::ZeroDenominator{}});
    }
    return overflow(std::string(step));
  }
  return *share;
}

Result<Amount> calculate_premium_bracket_amount(Amount premium,
                                                std::span<const LifeInsuranceDeductionBracket> brackets,
                                                RoundingStrategy rounding, const PremiumBracketNames& names) {
  if (premium == 0) {
    return Amount{0};
  }
  const LifeInsuranceDeductionBracket* bracket =
      first_bracket_covering(brackets, premium, &LifeInsuranceDeductionBracket::paid_from,
                             &LifeInsuranceDeductionBracket::paid_to_inclusive);
  if (bracket == nullptr) {
    return not_applicable(
        fmt::format("{}の{}ブラケットが見つかりません: {}円", names.premium, names.deduction, premium));
  }
  auto share = calculate_rate_amount(premium, bracket->rate, names.step, rounding);
  if (!share) {
    return fail(std::move(share));
  }
  const auto amount = checked_add(*share, bracket->addition_amount);
  if (!amount) {
    return overflow(std::string(names.step));
  }
  return std::min(*amount, bracket->deduction_cap_amount);
}

Result<Amount> calculate_life_insurance_amount(Amount premium,
                                               std::span<const LifeInsuranceDeductionBracket> brackets,
                                               std::string_view contract_label) {
  return calculate_premium_bracket_amount(premium, brackets, RoundingStrategy::Floor,
                                          {"生命保険料控除", contract_label, "life_insurance_bracket"});
}

Result<Amount> calculate_life_insurance_component(Amount new_paid, Amount old_paid,
                                                  const LifeInsuranceDeductionParams& params,
                                                  std::string_view step) {
  auto new_amount = calculate_life_insurance_amount(new_paid, params.new_contract_brackets, kNewContract);
  if (!new_amount) {
    return fail(std::move(new_amount));
  }
  auto old_amount = calculate_life_insurance_amount(old_paid, params.old_contract_brackets, kOldContract);
  if (!old_amount) {
    return fail(std::move(old_amount));
  }
  if (new_paid == 0) {
    return std::min(*old_amount, params.old_contract_cap_amount);
  }
  if (old_paid == 0) {
    return std::min(*new_amount, params.new_contract_cap_amount);
  }
  // Paid under both kinds of contract: the two amounts together, within the
  // mixed-contract ceiling, even where the old amount alone would be larger.
  const auto both = checked_add(*new_amount, *old_amount);
  if (!both) {
    return overflow(std::string(step));
  }
  return std::min(*both, params.mixed_contract_cap_amount);
}

Result<Amount> calculate_life_insurance_deduction(const LifeInsuranceDeductionInput& paid,
                                                  const LifeInsuranceDeductionParams& params) {
  auto general = calculate_life_insurance_component(
      paid.new_general_paid_amount, paid.old_general_paid_amount, params, "life_insurance_general");
  if (!general) {
    return fail(std::move(general));
  }
  auto pension = calculate_life_insurance_component(
      paid.new_pension_paid_amount, paid.old_pension_paid_amount, params, "life_insurance_pension");
  if (!pension) {
    return fail(std::move(pension));
  }
  // Care and medical insurance exists under new-style contracts only.
  auto care = calculate_life_insurance_amount(paid.new_care_medical_paid_amount, params.new_contract_brackets,
                                              kNewContract);
  if (!care) {
    return fail(std::move(care));
  }
  const Amount care_amount = std::min(*care, params.new_contract_cap_amount);

  const auto general_and_pension = checked_add(*general, *pension);
  if (!general_and_pension) {
    return overflow("life_insurance_total");
  }
  const auto total = checked_add(*general_and_pension, care_amount);
  if (!total) {
    return overflow("life_insurance_total");
  }
  return std::min(*total, params.combined_cap_amount);
}

Result<std::array<IncomeDeductionLine, 4>> calculate_expense_deductions(
    const IncomeDeductionContext& context, const ExpenseDeductionParams& params) {
  // Social insurance premiums are deducted in full: no ceiling, no check.
  const Amount social_insurance = context.social_insurance_paid_amount;

  auto medical = medical_deduction(context, params.medical);
  if (!medical) {
    return fail(std::move(medical));
  }
  Amount life_insurance = 0;
  if (context.life_insurance) {
    auto deduction = calculate_life_insurance_deduction(*context.life_insurance, params.life_insurance);
    if (!deduction) {
      return fail(std::move(deduction));
    }
    life_insurance = *deduction;
  }
  auto donation = donation_deduction(context, params.donation);
  if (!donation) {
    return fail(std::move(donation));
  }
  return std::array<IncomeDeductionLine, 4>{{
      {"社会保険料控除", social_insurance, IncomeDeductionKind::SocialInsurance},
      {"医療費控除", *medical, IncomeDeductionKind::Medical},
      {"生命保険料控除", life_insurance, IncomeDeductionKind::LifeInsurance},
      {"寄附金控除", *donation, IncomeDeductionKind::Donation},
  }};
}

}  // namespace tavro::core
