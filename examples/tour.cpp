// A tour of the library from C++ through tavro.hpp: a taxpayer's income tax
// with its deduction lines and bracket, a professional fee's withholding, a
// contract's stamp tax, and one refusal with the library's message.
#include <cstdio>
#include <string>

#include "tavro.hpp"

namespace {

constexpr tavro::Date kDate{2024, 4, 1};
// The year-end adjustment of 2026, under the basic deduction of that year.
constexpr tavro::Date kAssessmentDate{2026, 12, 1};

bool assessment() {
  tavro::IncomeDeductionInput taxpayer;
  taxpayer.total_income_amount = 6000000;  // 総所得金額等
  taxpayer.date = kAssessmentDate;
  taxpayer.spouse = tavro::Spouse{.total_income_amount = 0, .is_same_household = true};
  taxpayer.dependents.specific_count = 1;
  taxpayer.social_insurance_paid_amount = 850000;
  taxpayer.life_insurance = tavro::LifeInsurance{.new_general_paid_amount = 60000};

  const auto result = tavro::income_tax_assessment(taxpayer, true);
  if (!result) {
    std::printf("  %s\n", result.error().message.c_str());
    return false;
  }
  std::printf("所得税の計算  total income %llu yen on 2026-12-01\n",
              static_cast<unsigned long long>(result->total_income_amount));
  for (const auto& line : result->deduction_lines) {
    std::printf("  %10llu  %s\n", static_cast<unsigned long long>(line.amount), line.label.c_str());
  }
  std::printf("  taxable income %llu yen (rounded %llu)\n",
              static_cast<unsigned long long>(result->taxable_income_amount),
              static_cast<unsigned long long>(result->rounded_taxable_income_amount));
  for (const auto& step : result->tax_steps) {
    std::printf(
        "  bracket %s: %llu x %llu/%llu - %llu = %llu\n", step.label.c_str(),
        static_cast<unsigned long long>(step.taxable_income),
        static_cast<unsigned long long>(step.rate.numer), static_cast<unsigned long long>(step.rate.denom),
        static_cast<unsigned long long>(step.deduction), static_cast<unsigned long long>(step.tax_amount));
  }
  std::printf("  income tax %llu + reconstruction tax %llu -> %llu yen\n\n",
              static_cast<unsigned long long>(result->base_tax_amount),
              static_cast<unsigned long long>(result->reconstruction_tax_amount),
              static_cast<unsigned long long>(result->total_tax_amount));
  return true;
}

bool withholding() {
  const auto result =
      tavro::withholding_tax(1650000, 150000, kDate, tavro::WithholdingCategory::ProfessionalFee);
  if (!result) {
    std::printf("  %s\n", result.error().message.c_str());
    return false;
  }
  std::printf("源泉徴収  1650000 yen paid, of which 150000 consumption tax\n");
  for (const auto& step : result->steps) {
    std::printf("  %s: %llu x %llu/%llu = %llu\n", step.label.c_str(),
                static_cast<unsigned long long>(step.taxable_amount),
                static_cast<unsigned long long>(step.rate.numer),
                static_cast<unsigned long long>(step.rate.denom),
                static_cast<unsigned long long>(step.tax_amount));
  }
  std::printf("  withheld %llu yen, paid out %llu yen\n\n",
              static_cast<unsigned long long>(result->withholding_tax_amount),
              static_cast<unsigned long long>(result->net_payment_amount));
  return true;
}

bool stamp() {
  const auto result = tavro::stamp_tax(tavro::StampTaxDocument::Article2ConstructionWork, 30000000, kDate);
  if (!result) {
    std::printf("  %s\n", result.error().message.c_str());
    return false;
  }
  std::printf("印紙税  construction contract of 30000000 yen\n  %llu yen: %s (%s)\n\n",
              static_cast<unsigned long long>(result->tax_amount), result->rule_label.c_str(),
              result->applied_special_rule_code.empty() ? "the document's own table"
                                                        : result->applied_special_rule_code.c_str());
  return true;
}

bool payroll() {
  const auto salary = tavro::salary_withholding({.date = {2027, 1, 25},
                                                 .taxable_pay_amount = 300000,
                                                 .dependents_count = 2,
                                                 .method = tavro::PayrollMethod::Electronic});
  if (!salary) {
    std::printf("  %s\n", salary.error().message.c_str());
    return false;
  }
  std::printf("給与  300000 yen after social insurance, two dependents, %s, electronic rule\n",
              salary->period_label.c_str());
  std::printf("  B = %llu yen; %s: %llu yen\n\n",
              static_cast<unsigned long long>(salary->taxable_income_amount), salary->rate_label.c_str(),
              static_cast<unsigned long long>(salary->tax_amount));
  return true;
}

bool refusal() {
  const auto result = tavro::consumption_tax(1000, {2019, 9, 30}, true);
  std::printf("消費税  the reduced rate asked on 2019-09-30\n");
  if (result) {
    std::printf("  unexpectedly computed\n");
    return false;
  }
  std::printf("  refused: %s\n", result.error().message.c_str());
  return true;
}

}  // namespace

int main() {
  if (tavro::c_ffi_version() != tavro::kInterfaceVersion) {
    std::printf("libtavro answers interface %u; this program was built for %u\n", tavro::c_ffi_version(),
                tavro::kInterfaceVersion);
    return 1;
  }
  const bool ok = assessment() && withholding() && stamp() && payroll() && refusal();
  return ok ? 0 : 1;
}
