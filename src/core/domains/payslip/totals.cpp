#include "core/domains/payslip/totals.hpp"

#include <initializer_list>
#include <string_view>

#include "core/types/wide.hpp"

namespace tavro::core {

namespace {

Result<Amount> sum(std::initializer_list<Amount> amounts, std::string_view step) {
  Amount total = 0;
  for (const Amount a : amounts) {
    const auto next = checked_add(total, a);
    if (!next) {
      return overflow(std::string(step));
    }
    total = *next;
  }
  return total;
}

}  // namespace

Result<PayslipTotals> payslip_before_tax(const PayslipParts& parts) {
  auto gross = sum({parts.taxable_pay, parts.non_taxable_pay}, "gross_pay");
  if (!gross) {
    return fail(std::move(gross));
  }
  auto premiums = sum({parts.health_employee, parts.pension_employee, parts.employment_employee},
                      "social_insurance_total");
  if (!premiums) {
    return fail(std::move(premiums));
  }
  PayslipTotals totals;
  totals.gross_pay = *gross;
  totals.social_insurance_total = *premiums;
  totals.taxable_pay_after_social_insurance =
      parts.taxable_pay > *premiums ? parts.taxable_pay - *premiums : 0;
  return totals;
}

Result<PayslipTotals> total_payslip(const PayslipParts& parts) {
  auto totals = payslip_before_tax(parts);
  if (!totals) {
    return totals;
  }
  auto deductions =
      sum({totals->social_insurance_total, parts.income_tax, parts.resident_tax, parts.other_deduction},
          "total_deduction");
  if (!deductions) {
    return fail(std::move(deductions));
  }
  auto employer = sum(
      {parts.health_employer, parts.pension_employer, parts.employment_employer, parts.child_contribution},
      "employer_social_insurance");
  if (!employer) {
    return fail(std::move(employer));
  }
  auto cost = sum({totals->gross_pay, *employer}, "employer_cost");
  if (!cost) {
    return fail(std::move(cost));
  }
  totals->total_deduction = *deductions;
  totals->net_pay = totals->gross_pay > *deductions ? totals->gross_pay - *deductions : 0;
  totals->shortfall = *deductions > totals->gross_pay ? *deductions - totals->gross_pay : 0;
  totals->employer_social_insurance = *employer;
  totals->employer_cost = *cost;
  return totals;
}

Result<Amount> child_contribution(Amount pension_standard, const Rate& rate) {
  if (rate.denom == 0) {
    return not_applicable("子ども・子育て拠出金率の分母がゼロです");
  }
  const Wide product = Wide{pension_standard} * rate.numer;  // 64 x 64 bits fits in 128
  const Wide amount = product / rate.denom;
  if (amount > Wide{~Amount{0}}) {
    return overflow("child_contribution");
  }
  return static_cast<Amount>(amount);
}

}  // namespace tavro::core
