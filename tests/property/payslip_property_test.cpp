// A payslip is exactly the entries it composes: over random payslips (built
// from the declared fields, as the fuzzer builds them), each nested result is
// byte for byte what its own entry answers for the inputs the payslip derives,
// every total is the sum it names, and a refused payslip answers the refusing
// entry's message after that entry's name.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_table.hpp"
#include "tavro.h"

namespace {

namespace calls = tavro::calls;

template <class Record>
bool same_bytes(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The status and message of one entry, its record zeroed first as the
// payslip's own records are.
template <class Input, class Output>
std::string run(std::int32_t (*entry)(const Input*, Output*, char*, std::int32_t), const Input& input,
                Output& output) {
  output = Output{};
  char message[1024];
  if (entry(&input, &output, message, sizeof message) == 0) {
    return {};
  }
  return message;
}

template <class Input>
void copy_insured(const TavroPayslipInput& from, Input& to) {
  to.birth_year = from.birth_year;
  to.birth_month = from.birth_month;
  to.birth_day = from.birth_day;
  to.insurer = from.insurer;
  to.prefecture = from.prefecture;
  to.rounding = from.rounding;
  to.health_rate_numer = from.health_rate_numer;
  to.health_rate_denom = from.health_rate_denom;
  to.health_employee_rate_numer = from.health_employee_rate_numer;
  to.health_employee_rate_denom = from.health_employee_rate_denom;
  to.care_rate_numer = from.care_rate_numer;
  to.care_rate_denom = from.care_rate_denom;
  to.care_employee_rate_numer = from.care_employee_rate_numer;
  to.care_employee_rate_denom = from.care_employee_rate_denom;
}

TEST(PayslipPropertyTest, APayslipIsTheEntriesItComposes) {
  const calls::Entry& entry = *calls::find_entry("payslip");
  calls::Seeded source(0x7A5F'2026'1218'0032);
  int successes = 0;
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    std::vector<unsigned char> args = calls::build(entry, source);
    TavroPayslipInput in;
    std::memcpy(&in, args.data(), sizeof in);
    // Mostly a payslip that gets through: a recent payday and premium month.
    if (source.chance(70)) {
      in.year = 2026;
      in.month = static_cast<std::uint8_t>(1 + source.below(12));
      in.day = 25;
      in.premium_year = 2026;
      in.premium_month = static_cast<std::uint8_t>(source.below(13));
      in.birth_year = static_cast<std::uint16_t>(1945 + source.below(60));
      in.wage_closing_year = 0;
      in.wage_closing_month = 0;
      in.wage_closing_day = 0;
      in.column = static_cast<std::uint32_t>(1 + source.below(2));
    }
    TavroPayslipResult slip{};
    char message[1024];
    const std::int32_t status = tavro_calc_payslip(&in, &slip, message, sizeof message);
    ASSERT_TRUE(status == 0 || status == 1);

    // The parts, as the payslip runs them.
    std::string refused;
    std::string part;
    TavroSocialInsuranceResult premiums{};
    if (in.premium_year != 0 || in.premium_month != 0) {
      TavroSocialInsuranceInput p{};
      p.premium_year = in.premium_year;
      p.premium_month = in.premium_month;
      p.standard_monthly_remuneration = in.standard_monthly_remuneration;
      copy_insured(in, p);
      refused = run(tavro_calc_social_insurance, p, premiums);
      part = "social_insurance";
    }
    const std::uint64_t employee_premiums =
        premiums.health_employee_amount + premiums.pension_employee_amount;
    TavroEmploymentInsuranceResult employment{};
    const bool gross_fits = in.taxable_pay_amount <= UINT64_MAX - in.non_taxable_pay_amount;
    if (refused.empty() && in.employment_industry != 0 && gross_fits) {
      const bool closing =
          in.wage_closing_year != 0 || in.wage_closing_month != 0 || in.wage_closing_day != 0;
      TavroEmploymentInsuranceInput w{};
      w.year = closing ? in.wage_closing_year : in.year;
      w.month = closing ? in.wage_closing_month : in.month;
      w.day = closing ? in.wage_closing_day : in.day;
      w.industry = in.employment_industry;
      w.rounding = in.rounding;
      w.wage_amount = in.taxable_pay_amount + in.non_taxable_pay_amount;
      refused = run(tavro_calc_employment_insurance, w, employment);
      part = "employment_insurance";
    }
    const std::uint64_t social = employee_premiums + employment.employee_amount;
    TavroSalaryWithholdingResult tax{};
    if (refused.empty() && gross_fits) {
      TavroSalaryWithholdingInput s{};
      s.year = in.year;
      s.month = in.month;
      s.day = in.day;
      s.column = in.column;
      s.method = in.method;
      s.taxable_pay_amount = in.taxable_pay_amount > social ? in.taxable_pay_amount - social : 0;
      s.dependents_count = in.dependents_count;
      refused = run(tavro_calc_salary_withholding, s, tax);
      part = "salary_withholding";
    }
    if (!refused.empty()) {
      ASSERT_EQ(status, 1);
      EXPECT_EQ(std::string(message), part + ": " + refused);
      continue;
    }
    if (!gross_fits) {
      ASSERT_EQ(status, 1);
      continue;
    }
    if (status != 0) {
      // Only a sum beyond 64 bits is left to refuse.
      EXPECT_NE(std::string(message).find("オーバーフロー"), std::string::npos) << message;
      continue;
    }
    ++successes;
    EXPECT_TRUE(same_bytes(slip.social_insurance, premiums));
    EXPECT_TRUE(same_bytes(slip.employment_insurance, employment));
    EXPECT_TRUE(same_bytes(slip.withholding, tax));
    const std::uint64_t gross = in.taxable_pay_amount + in.non_taxable_pay_amount;
    EXPECT_EQ(slip.gross_pay_amount, gross);
    EXPECT_EQ(slip.social_insurance_total_amount, social);
    EXPECT_EQ(slip.income_tax_amount, tax.tax_amount);
    const std::uint64_t deductions =
        social + tax.tax_amount + in.resident_tax_amount + in.other_deduction_amount;
    EXPECT_EQ(slip.total_deduction_amount, deductions);
    EXPECT_EQ(slip.net_pay_amount + deductions, gross + slip.shortfall_amount);
    EXPECT_TRUE(slip.net_pay_amount == 0 || slip.shortfall_amount == 0);
    EXPECT_EQ(slip.employer_social_insurance_amount,
              premiums.health_employer_amount + premiums.pension_employer_amount +
                  employment.employer_amount + slip.child_contribution_amount);
    EXPECT_EQ(slip.employer_cost_amount, gross + slip.employer_social_insurance_amount);
    if (premiums.pension_applied != 0) {
      // 0.36 % of the pension's standard amount, the fraction dropped.
      EXPECT_EQ(slip.child_contribution_amount, premiums.pension_standard_amount * 36 / 10000);
    } else {
      EXPECT_EQ(slip.child_contribution_amount, 0U);
    }
  }
  EXPECT_GT(successes, 300);
}

}  // namespace
