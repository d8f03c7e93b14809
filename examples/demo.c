/* A tour of the library through its C interface: a few calculations with
 * readable inputs, their breakdowns, and one error. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "tavro.h"

static void consumption_tax(const char* title, uint64_t amount, uint16_t year, uint8_t month, uint8_t day,
                            int32_t reduced) {
  TavroConsumptionTaxResult result;
  char error[256];
  printf("%s\n", title);
  printf("  消費税  amount=%" PRIu64 "  date=%04u-%02u-%02u  reduced=%d\n", amount, year, month, day,
         reduced);
  const int32_t status =
      tavro_calc_consumption_tax(amount, year, month, day, reduced, &result, error, (int32_t)sizeof error);
  if (status == 0) {
    printf("  rate %" PRIu64 "/%" PRIu64 "%s\n", result.applied_rate_numer, result.applied_rate_denom,
           result.is_reduced_rate ? " (軽減税率)" : "");
    printf("  tax %" PRIu64 " yen, total %" PRIu64 " yen\n\n", result.tax_amount, result.amount_with_tax);
  } else {
    printf("  status %d: %s\n\n", status, error);
  }
}

static void withholding_tax(const char* title, uint64_t payment, uint64_t separated, uint16_t year,
                            uint8_t month, uint8_t day, uint32_t category, int32_t prize) {
  TavroWithholdingTaxResult result;
  char error[256];
  printf("%s\n", title);
  printf("  源泉徴収  payment=%" PRIu64 "  consumption tax=%" PRIu64
         "  date=%04u-%02u-%02u  category=%u  prize=%d\n",
         payment, separated, year, month, day, category, prize);
  const int32_t status = tavro_calc_withholding_tax(payment, separated, year, month, day, category, prize,
                                                    &result, error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  for (uint32_t i = 0; i < result.step_count; ++i) {
    const TavroWithholdingTaxStep* step = &result.steps[i];
    printf("  %s: %" PRIu64 " x %" PRIu64 "/%" PRIu64 " = %" PRIu64 "\n", step->label, step->taxable_amount,
           step->rate_numer, step->rate_denom, step->tax_amount);
  }
  if (result.submission_prize_exemption_applied) {
    printf("  懸賞の賞金: exempt\n");
  }
  printf("  taxable %" PRIu64 " yen, tax %" PRIu64 " yen, paid out %" PRIu64 " yen\n\n",
         result.taxable_payment_amount, result.withholding_tax_amount, result.net_payment_amount);
}

static void income_tax(const char* title, uint64_t taxable_income, uint16_t year, uint8_t month, uint8_t day,
                       int32_t reconstruction) {
  TavroIncomeTaxResult result;
  char error[256];
  printf("%s\n", title);
  printf("  所得税  taxable_income=%" PRIu64 "  date=%04u-%02u-%02u  reconstruction=%d\n", taxable_income,
         year, month, day, reconstruction);
  const int32_t status = tavro_calc_income_tax(taxable_income, year, month, day, reconstruction, &result,
                                               error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  for (uint32_t i = 0; i < result.step_count; ++i) {
    const TavroIncomeTaxStep* step = &result.steps[i];
    printf("  bracket %s: %" PRIu64 " x %" PRIu64 "/%" PRIu64 " - %" PRIu64 " = %" PRIu64 " yen\n",
           step->label, step->taxable_income, step->rate_numer, step->rate_denom, step->deduction,
           step->tax_amount);
  }
  printf("  income tax %" PRIu64 " yen, reconstruction tax %" PRIu64 " yen%s\n", result.base_tax_amount,
         result.reconstruction_tax_amount, result.reconstruction_tax_applied ? " (復興特別所得税)" : "");
  printf("  total %" PRIu64 " yen (rounded down to 100 yen)\n\n", result.total_tax_amount);
}

static void brokerage_fee(const char* title, uint64_t price, uint16_t year, uint8_t month, uint8_t day,
                          int32_t low_cost, int32_t seller) {
  TavroBrokerageFeeResult result;
  char error[256];
  printf("%s\n", title);
  printf("  媒介報酬  price=%" PRIu64 "  date=%04u-%02u-%02u  low_cost=%d  seller=%d\n", price, year, month,
         day, low_cost, seller);
  const int32_t status = tavro_calc_brokerage_fee(price, year, month, day, low_cost, seller, &result, error,
                                                  (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  for (uint32_t i = 0; i < result.step_count; ++i) {
    const TavroBrokerageFeeStep* step = &result.steps[i];
    printf("  %-6s %" PRIu64 " yen x %" PRIu64 "/%" PRIu64 " = %" PRIu64 " yen\n", step->label,
           step->base_amount, step->rate_numer, step->rate_denom, step->fee_amount);
  }
  printf("  fee %" PRIu64 " yen%s, tax %" PRIu64 " yen, total %" PRIu64 " yen\n\n", result.total_without_tax,
         result.low_cost_special_applied ? " (低廉な空家等の特例)" : "", result.tax_amount,
         result.total_with_tax);
}

static void stamp_tax(const char* title, uint32_t document_code, uint64_t stated_amount,
                      int32_t has_stated_amount, uint16_t year, uint8_t month, uint8_t day, uint64_t flags) {
  TavroStampTaxResult result;
  char error[256];
  printf("%s\n", title);
  if (has_stated_amount) {
    printf("  印紙税  document=%u  amount=%" PRIu64 "  date=%04u-%02u-%02u  flags=0x%" PRIx64 "\n",
           document_code, stated_amount, year, month, day, flags);
  } else {
    printf("  印紙税  document=%u  no amount  date=%04u-%02u-%02u  flags=0x%" PRIx64 "\n", document_code,
           year, month, day, flags);
  }
  const int32_t status = tavro_calc_stamp_tax(document_code, stated_amount, has_stated_amount, year, month,
                                              day, flags, &result, error, (int32_t)sizeof error);
  if (status == 0) {
    printf("  tax %" PRIu64 " yen: %s%s%s\n\n", result.tax_amount, result.rule_label,
           result.applied_special_rule_code[0] != '\0' ? "  special rule " : "",
           result.applied_special_rule_code);
  } else {
    printf("  status %d: %s\n\n", status, error);
  }
}

static void income_tax_assessment(const char* title, const TavroIncomeDeductionInput* input,
                                  int32_t reconstruction) {
  TavroIncomeTaxAssessmentResult result;
  char error[256];
  printf("%s\n", title);
  printf("  所得税の計算  total_income=%" PRIu64 "  date=%04u-%02u-%02u  reconstruction=%d\n",
         input->total_income_amount, input->year, input->month, input->day, reconstruction);
  const int32_t status =
      tavro_calc_income_tax_assessment(input, reconstruction, &result, error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  for (uint32_t i = 0; i < result.deduction_line_count; ++i) {
    printf("  %10" PRIu64 " yen  %s\n", result.deduction_lines[i].amount, result.deduction_lines[i].label);
  }
  printf("  deductions %" PRIu64 " yen, taxable income %" PRIu64 " yen, rounded to 1000 yen %" PRIu64 "\n",
         result.total_deduction_amount, result.taxable_income_amount, result.rounded_taxable_income_amount);
  for (uint32_t i = 0; i < result.tax_step_count; ++i) {
    const TavroIncomeTaxStep* step = &result.tax_steps[i];
    printf("  bracket %s: %" PRIu64 " x %" PRIu64 "/%" PRIu64 " - %" PRIu64 " = %" PRIu64 " yen\n",
           step->label, step->taxable_income, step->rate_numer, step->rate_denom, step->deduction,
           step->tax_amount);
  }
  printf("  income tax %" PRIu64 " yen, reconstruction tax %" PRIu64 " yen, total %" PRIu64 " yen\n\n",
         result.base_tax_amount, result.reconstruction_tax_amount, result.total_tax_amount);
}

/* A year-end adjustment printed as the columns of the NTA's withholding
 * record (源泉徴収簿), ⑨ to ㉗. */
static void year_end_adjustment(const char* title, const TavroYearEndAdjustmentInput* input) {
  TavroYearEndAdjustmentResult r;
  char error[256];
  printf("%s\n", title);
  printf("  年末調整  year=%u  salary=%" PRIu64 "  withheld=%" PRIu64 "\n", input->year, input->salary_amount,
         input->withheld_tax_amount);
  const int32_t status = tavro_calc_year_end_adjustment(input, &r, error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  printf("  %10" PRIu64 " yen  ⑨ 給与所得控除後の給与等の金額\n", r.employment_income_amount);
  printf("  %10" PRIu64 " yen  ⑩ 所得金額調整控除\n", r.income_adjustment_deduction_amount);
  printf("  %10" PRIu64 " yen  ⑪ 差引\n", r.adjusted_employment_income_amount);
  for (uint32_t i = 0; i < r.line_count; ++i) {
    if (r.lines[i].amount != 0) {
      printf("  %10" PRIu64 " yen     %s\n", r.lines[i].amount, r.lines[i].label);
    }
  }
  printf("  %10" PRIu64 " yen  ㉑ 所得控除の合計\n", r.total_deduction_amount);
  printf("  %10" PRIu64 " yen  ㉒ 課税給与所得金額\n", r.taxable_income_amount);
  printf("  %10" PRIu64 " yen  ㉓ 算出所得税額", r.computed_tax_amount);
  if (r.tax_step_count > 0) {
    const TavroIncomeTaxStep* step = &r.tax_steps[0];
    printf(" (%s: x %" PRIu64 "/%" PRIu64 " - %" PRIu64 ")", step->label, step->rate_numer, step->rate_denom,
           step->deduction);
  }
  printf("\n");
  printf("  %10" PRIu64 " yen  ㉔ 住宅借入金等特別控除\n", r.housing_loan_credit_applied_amount);
  printf("  %10" PRIu64 " yen  ㉕ 年調所得税額\n", r.annual_income_tax_amount);
  printf("  %10" PRIu64 " yen  ㉖ 年調年税額 (x 102.1%%, down to 100 yen)\n", r.annual_tax_amount);
  if (r.under_withheld_amount != 0) {
    printf("  %10" PRIu64 " yen  ㉗ 不足額: to collect\n\n", r.under_withheld_amount);
  } else {
    printf("  %10" PRIu64 " yen  ㉗ 超過額: to refund\n\n", r.over_withheld_amount);
  }
}

static void salary_withholding(const char* title, uint16_t year, uint8_t month, uint8_t day, uint32_t column,
                               uint32_t method, uint64_t pay, uint32_t dependents) {
  TavroSalaryWithholdingInput input;
  TavroSalaryWithholdingResult result;
  char error[256];
  memset(&input, 0, sizeof input);
  input.year = year;
  input.month = month;
  input.day = day;
  input.column = column;
  input.method = method;
  input.taxable_pay_amount = pay;
  input.dependents_count = dependents;
  printf("%s\n", title);
  printf("  給与の源泉徴収  pay=%" PRIu64 "  dependents=%u  paid %04u-%02u-%02u  %s  %s\n", pay, dependents,
         year, month, day, column == TAVRO_PAYROLL_COLUMN_KO ? "甲欄" : "乙欄",
         method == TAVRO_PAYROLL_METHOD_TABLE ? "月額表" : "電算機計算の特例");
  const int32_t status = tavro_calc_salary_withholding(&input, &result, error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  if (method == TAVRO_PAYROLL_METHOD_TABLE) {
    printf("  %s: row %s, %" PRIu64 " yen", result.period_label, result.row_label, result.table_tax_amount);
    if (result.table_deduction_amount != 0) {
      printf(" less %" PRIu64 " yen for dependents", result.table_deduction_amount);
    }
    printf("\n");
  } else {
    printf("  %s: %" PRIu64 " - %" PRIu64 " (給与所得控除) - %" PRIu64 " (基礎控除) - %" PRIu64
           " (扶養控除等)"
           " = B %" PRIu64 "\n",
           result.period_label, pay, result.employment_income_deduction_amount, result.basic_deduction_amount,
           result.dependents_deduction_amount, result.taxable_income_amount);
    printf("  %s, to the nearest 10 yen\n", result.rate_label);
  }
  printf("  tax %" PRIu64 " yen\n\n", result.tax_amount);
}

static void bonus_withholding(const char* title, uint16_t year, uint8_t month, uint8_t day, uint64_t bonus,
                              uint64_t previous, uint32_t dependents) {
  TavroBonusWithholdingInput input;
  TavroBonusWithholdingResult result;
  char error[256];
  memset(&input, 0, sizeof input);
  input.year = year;
  input.month = month;
  input.day = day;
  input.column = TAVRO_PAYROLL_COLUMN_KO;
  input.bonus_amount = bonus;
  input.previous_month_taxable_pay_amount = previous;
  input.dependents_count = dependents;
  printf("%s\n", title);
  printf("  賞与の源泉徴収  bonus=%" PRIu64 "  last month's pay=%" PRIu64
         "  dependents=%u  paid %04u-%02u-%02u\n",
         bonus, previous, dependents, year, month, day);
  const int32_t status = tavro_calc_bonus_withholding(&input, &result, error, (int32_t)sizeof error);
  if (status != 0) {
    printf("  status %d: %s\n\n", status, error);
    return;
  }
  if (result.used_monthly_table) {
    printf("  %s: through the monthly table: (%" PRIu64 " - %" PRIu64 ") x %u\n", result.period_label,
           result.monthly_tax_amount, result.previous_month_tax_amount, result.divisor);
  } else {
    printf("  %s: %s, rate %" PRIu64 "/%" PRIu64 "\n", result.period_label, result.rate_label,
           result.applied_rate_numer, result.applied_rate_denom);
  }
  printf("  tax %" PRIu64 " yen\n\n", result.tax_amount);
}

int main(void) {
  printf("tavro C interface version %u\n\n", tavro_c_ffi_version());
  consumption_tax("Standard rate today", 12345, 2024, 4, 1, 0);
  consumption_tax("Reduced rate (food and drink) today", 12345, 2024, 4, 1, 1);
  consumption_tax("Before the 2019 rise", 12345, 2019, 9, 30, 0);
  consumption_tax("Reduced rate asked before it existed (an error)", 12345, 2019, 9, 30, 1);
  withholding_tax("Professional fee above 1,000,000 yen: two tiers", 2200000, 200000, 2024, 6, 1,
                  TAVRO_WITHHOLDING_PROFESSIONAL_FEE, 0);
  withholding_tax("Lecture fee", 123456, 0, 2024, 6, 1, TAVRO_WITHHOLDING_MANUSCRIPT_AND_LECTURE, 0);
  withholding_tax("Prize money for a submitted work, up to 50,000 yen", 50000, 0, 2024, 6, 1,
                  TAVRO_WITHHOLDING_MANUSCRIPT_AND_LECTURE, 1);
  withholding_tax("Unknown category code (an error)", 50000, 0, 2024, 6, 1, 9, 0);
  income_tax("Income tax with the reconstruction tax", 5000000, 2024, 4, 1, 1);
  income_tax("Income tax alone", 5000000, 2024, 4, 1, 0);
  income_tax("Income tax before the first table (an error)", 5000000, 1988, 12, 31, 0);
  brokerage_fee("Brokerage fee ceiling for a 5,000,000 yen sale", 5000000, 2024, 7, 1, 0, 0);
  brokerage_fee("The same sale of a low-cost vacant house", 5000000, 2024, 7, 1, 1, 0);
  brokerage_fee("Low-cost vacant house in 2019, seller's side", 3000000, 2019, 5, 1, 1, 1);
  brokerage_fee("Before the law's first period (an error)", 5000000, 1970, 11, 30, 0, 0);
  stamp_tax("Real-estate sale contract of 50,000,000 yen, reduced rate", 1, 50000000, 1, 2024, 4, 1, 0);
  stamp_tax("The same contract after the reduction ends", 1, 50000000, 1, 2027, 4, 1, 0);
  stamp_tax("Sales receipt of 49,999 yen", 23, 49999, 1, 2024, 4, 1, 0);
  stamp_tax("Sales receipt not issued in business (exempt)", 23, 300000, 1, 2024, 4, 1, 0x40);
  stamp_tax("Articles of incorporation", 12, 0, 0, 2024, 4, 1, 0);
  stamp_tax("Merger contract with an amount (an error)", 11, 1000000, 1, 2024, 4, 1, 0);
  {
    TavroIncomeDeductionInput input;
    memset(&input, 0, sizeof input);
    input.total_income_amount = 5000000;
    input.year = 2024;
    input.month = 4;
    input.day = 1;
    input.social_insurance_paid_amount = 700000;
    income_tax_assessment("Income tax assessment: salaried, social insurance only", &input, 1);
    input.has_spouse = 1;
    input.spouse_total_income_amount = 300000;
    input.spouse_is_same_household = 1;
    input.dependent_specific_count = 1;
    input.has_medical = 1;
    input.medical_paid_amount = 250000;
    input.medical_reimbursed_amount = 50000;
    input.has_life_insurance = 1;
    input.life_new_general_paid_amount = 100000;
    input.life_old_pension_paid_amount = 120000;
    input.has_donation = 1;
    input.donation_amount = 30000;
    income_tax_assessment(
        "The same taxpayer with a spouse, a child at university, medical bills, insurance, "
        "a donation",
        &input, 1);
    input.year = 2017;
    income_tax_assessment("Before the deductions' law (an error)", &input, 1);
  }
  {
    /* The year-end adjustment of 2026: the basic deduction of the 2026 law
       (1,040,000 yen up to 4,890,000 of total income) and a spouse with
       600,000 yen of total income, within the limit of 620,000 that applies
       from 2026. */
    TavroIncomeDeductionInput input;
    memset(&input, 0, sizeof input);
    input.total_income_amount = 3000000;
    input.year = 2026;
    input.month = 12;
    input.day = 1;
    input.social_insurance_paid_amount = 450000;
    input.has_spouse = 1;
    input.spouse_total_income_amount = 600000;
    input.spouse_is_same_household = 1;
    income_tax_assessment("Income tax assessment of 2026: the raised basic deduction, a spouse with 600,000",
                          &input, 1);
    input.year = 2025;
    income_tax_assessment(
        "The same taxpayer in 2025: basic deduction 880,000; a spouse above 580,000 is "
        "outside 配偶者控除 (配偶者特別控除 is not computed)",
        &input, 1);
  }
  {
    /* The worked example of the NTA's 「令和8年分 年末調整のしかた」 (pp. 57-59). */
    TavroYearEndAdjustmentInput input;
    memset(&input, 0, sizeof input);
    input.year = 2026;
    input.salary_amount = 8970000; /* salaries 7,170,000 and bonuses 1,800,000 */
    input.withheld_tax_amount = 156670;
    input.social_insurance_amount = 1386102;
    input.life_general_new_premium = 80000;
    input.life_general_old_premium = 35000;
    input.life_care_medical_premium = 80000;
    input.life_pension_new_premium = 30000;
    input.life_pension_old_premium = 90000;
    input.earthquake_premium = 42000;
    input.old_long_term_damage_premium = 14800;
    input.has_spouse = 1;
    input.spouse_total_income_amount = 500000;
    input.dependents_23_to_69_count = 1;
    input.dependents_19_to_22_count = 1;
    input.dependents_elderly_cohabiting_parent_count = 1;
    input.disabled_general_count = 1;
    input.specific_relative_count = 1;
    input.specific_relative_income_amounts[0] = 1000000;
    input.housing_loan_credit_amount = 76500;
    year_end_adjustment("Year-end adjustment 2026: the NTA booklet's worked example", &input);
    input.year = 2025;
    input.spouse_total_income_amount = 400000;
    year_end_adjustment("The same employee under the law of 2025", &input);
    input.year = 2026;
    input.salary_amount = 20000001;
    year_end_adjustment("A salary above 20,000,000 yen (not adjusted: an error)", &input);
  }
  salary_withholding("A 2026 payday: 300,000 yen after social insurance, two dependents", 2026, 12, 25,
                     TAVRO_PAYROLL_COLUMN_KO, TAVRO_PAYROLL_METHOD_TABLE, 300000, 2);
  salary_withholding("The same pay on a 2027 payday, under the new tables", 2027, 1, 25,
                     TAVRO_PAYROLL_COLUMN_KO, TAVRO_PAYROLL_METHOD_TABLE, 300000, 2);
  salary_withholding("The same 2027 pay by the electronic computation rule", 2027, 1, 25,
                     TAVRO_PAYROLL_COLUMN_KO, TAVRO_PAYROLL_METHOD_ELECTRONIC, 300000, 2);
  salary_withholding("A second job's pay (乙欄) in 2027", 2027, 1, 25, TAVRO_PAYROLL_COLUMN_OTSU,
                     TAVRO_PAYROLL_METHOD_TABLE, 150000, 0);
  bonus_withholding("A 2026 winter bonus", 2026, 12, 10, 600000, 300000, 2);
  bonus_withholding("A 2027 bonus more than ten times last month's pay", 2027, 6, 30, 2000000, 150000, 1);
  return 0;
}
