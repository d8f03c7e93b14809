/* The public header as a C11 caller sees it: it compiles without extensions,
 * its records have the layout the platform ABI gives their field lists, and
 * the functions link and answer. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "tavro.h"

_Static_assert(TAVRO_C_FFI_VERSION == 4, "interface version");

_Static_assert(offsetof(TavroConsumptionTaxResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, amount_with_tax) == 8, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, amount_without_tax) == 16, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, applied_rate_numer) == 24, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, applied_rate_denom) == 32, "layout");
_Static_assert(offsetof(TavroConsumptionTaxResult, is_reduced_rate) == 40, "layout");
_Static_assert(sizeof(TavroConsumptionTaxResult) == 48, "layout");

_Static_assert(offsetof(TavroWithholdingTaxStep, label) == 0, "layout");
_Static_assert(offsetof(TavroWithholdingTaxStep, taxable_amount) == 64, "layout");
_Static_assert(offsetof(TavroWithholdingTaxStep, rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroWithholdingTaxStep, rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroWithholdingTaxStep, tax_amount) == 88, "layout");
_Static_assert(sizeof(TavroWithholdingTaxStep) == 96, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, payment_amount) == 0, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, taxable_payment_amount) == 8, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, withholding_tax_amount) == 16, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, net_payment_amount) == 24, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, category) == 32, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, submission_prize_exemption_applied) == 36, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, steps) == 40, "layout");
_Static_assert(offsetof(TavroWithholdingTaxResult, step_count) == 808, "layout");
_Static_assert(sizeof(TavroWithholdingTaxResult) == 816, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, label) == 0, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, taxable_income) == 64, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, deduction) == 88, "layout");
_Static_assert(offsetof(TavroIncomeTaxStep, tax_amount) == 96, "layout");
_Static_assert(sizeof(TavroIncomeTaxStep) == 104, "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, base_tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, reconstruction_tax_amount) == 8, "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, total_tax_amount) == 16, "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, reconstruction_tax_applied) == 24, "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, steps) == 32, "layout");
_Static_assert(sizeof(((TavroIncomeTaxResult*)0)->steps) == 8 * sizeof(TavroIncomeTaxStep), "layout");
_Static_assert(offsetof(TavroIncomeTaxResult, step_count) == 864, "layout");
_Static_assert(sizeof(TavroIncomeTaxResult) == 872, "layout");

_Static_assert(offsetof(TavroIncomeDeductionInput, total_income_amount) == 0, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, year) == 8, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, month) == 10, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, day) == 11, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, has_spouse) == 12, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, spouse_total_income_amount) == 16, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, spouse_is_same_household) == 24, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, spouse_is_elderly) == 28, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, dependent_general_count) == 32, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, dependent_specific_count) == 40, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, dependent_elderly_cohabiting_count) == 48, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, dependent_elderly_other_count) == 56, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, social_insurance_paid_amount) == 64, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, has_medical) == 72, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, medical_paid_amount) == 80, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, medical_reimbursed_amount) == 88, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, has_life_insurance) == 96, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, life_new_general_paid_amount) == 104, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, life_new_pension_paid_amount) == 112, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, life_new_care_medical_paid_amount) == 120, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, life_old_general_paid_amount) == 128, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, life_old_pension_paid_amount) == 136, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, has_donation) == 144, "layout");
_Static_assert(offsetof(TavroIncomeDeductionInput, donation_amount) == 152, "layout");
_Static_assert(sizeof(TavroIncomeDeductionInput) == 160, "layout");
_Static_assert(offsetof(TavroIncomeDeductionLine, kind) == 0, "layout");
_Static_assert(offsetof(TavroIncomeDeductionLine, label) == 4, "layout");
_Static_assert(offsetof(TavroIncomeDeductionLine, amount) == 72, "layout");
_Static_assert(sizeof(TavroIncomeDeductionLine) == 80, "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, total_income_amount) == 0, "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, total_deduction_amount) == 8, "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, taxable_income_amount) == 16, "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, rounded_taxable_income_amount) == 24, "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, lines) == 32, "layout");
_Static_assert(sizeof(((TavroIncomeDeductionResult*)0)->lines) == 8 * sizeof(TavroIncomeDeductionLine),
               "layout");
_Static_assert(offsetof(TavroIncomeDeductionResult, line_count) == 672, "layout");
_Static_assert(sizeof(TavroIncomeDeductionResult) == 680, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, total_income_amount) == 0, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, total_deduction_amount) == 8, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, taxable_income_amount) == 16, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, rounded_taxable_income_amount) == 24, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, base_tax_amount) == 32, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, reconstruction_tax_amount) == 40, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, total_tax_amount) == 48, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, reconstruction_tax_applied) == 56, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, deduction_lines) == 64, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, deduction_line_count) == 704, "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, tax_steps) == 712, "layout");
_Static_assert(sizeof(((TavroIncomeTaxAssessmentResult*)0)->tax_steps) == 8 * sizeof(TavroIncomeTaxStep),
               "layout");
_Static_assert(offsetof(TavroIncomeTaxAssessmentResult, tax_step_count) == 1544, "layout");
_Static_assert(sizeof(TavroIncomeTaxAssessmentResult) == 1552, "layout");
_Static_assert(offsetof(TavroBrokerageFeeStep, label) == 0, "layout");
_Static_assert(offsetof(TavroBrokerageFeeStep, base_amount) == 64, "layout");
_Static_assert(offsetof(TavroBrokerageFeeStep, rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroBrokerageFeeStep, rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroBrokerageFeeStep, fee_amount) == 88, "layout");
_Static_assert(sizeof(TavroBrokerageFeeStep) == 96, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, total_without_tax) == 0, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, total_with_tax) == 8, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, tax_amount) == 16, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, low_cost_special_applied) == 24, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, steps) == 32, "layout");
_Static_assert(offsetof(TavroBrokerageFeeResult, step_count) == 800, "layout");
_Static_assert(sizeof(TavroBrokerageFeeResult) == 808, "layout");
_Static_assert(offsetof(TavroStampTaxResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroStampTaxResult, rule_label) == 8, "layout");
_Static_assert(offsetof(TavroStampTaxResult, applied_special_rule_code) == 72, "layout");
_Static_assert(sizeof(TavroStampTaxResult) == 136, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, year) == 0, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, salary_amount) == 8, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, withheld_tax_amount) == 16, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, other_income_amount) == 24, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, social_insurance_amount) == 32, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, small_enterprise_mutual_aid_amount) == 40, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, life_general_new_premium) == 48, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, life_general_old_premium) == 56, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, life_care_medical_premium) == 64, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, life_pension_new_premium) == 72, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, life_pension_old_premium) == 80, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, earthquake_premium) == 88, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, old_long_term_damage_premium) == 96, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, has_spouse) == 104, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, spouse_total_income_amount) == 112, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, spouse_is_elderly) == 120, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, spouse_disability) == 124, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_16_to_18_count) == 128, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_19_to_22_count) == 132, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_23_to_69_count) == 136, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_elderly_cohabiting_parent_count) == 140,
               "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_elderly_other_count) == 144, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, dependents_under_16_count) == 148, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, other_dependents_under_23_count) == 152, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, disabled_general_count) == 156, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, disabled_special_count) == 160, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, disabled_special_cohabiting_count) == 164, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, taxpayer_disability) == 168, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, taxpayer_family_status) == 172, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, taxpayer_is_working_student) == 176, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, specific_relative_count) == 180, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, specific_relative_income_amounts) == 184, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentInput, housing_loan_credit_amount) == 248, "layout");
_Static_assert(sizeof(TavroYearEndAdjustmentInput) == 256, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentLine, kind) == 0, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentLine, label) == 4, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentLine, amount) == 72, "layout");
_Static_assert(sizeof(TavroYearEndAdjustmentLine) == 80, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, salary_amount) == 0, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, withheld_tax_amount) == 8, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, employment_income_amount) == 16, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, income_adjustment_deduction_amount) == 24, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, adjusted_employment_income_amount) == 32, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, total_income_amount) == 40, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, social_insurance_deduction_amount) == 48, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, small_enterprise_mutual_aid_deduction_amount) == 56,
               "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, life_insurance_deduction_amount) == 64, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, earthquake_insurance_deduction_amount) == 72, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, spouse_deduction_amount) == 80, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, specific_relative_deduction_amount) == 88, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, dependent_and_personal_deduction_amount) == 96,
               "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, basic_deduction_amount) == 104, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, total_deduction_amount) == 112, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, taxable_income_amount) == 120, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, computed_tax_amount) == 128, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, housing_loan_credit_applied_amount) == 136, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, annual_income_tax_amount) == 144, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, annual_tax_amount) == 152, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, over_withheld_amount) == 160, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, under_withheld_amount) == 168, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, lines) == 176, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, line_count) == 1456, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, tax_steps) == 1464, "layout");
_Static_assert(offsetof(TavroYearEndAdjustmentResult, tax_step_count) == 2296, "layout");
_Static_assert(sizeof(TavroYearEndAdjustmentResult) == 2304, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, year) == 0, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, month) == 2, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, day) == 3, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, column) == 4, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, method) == 8, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingInput, dependents_count) == 24, "layout");
_Static_assert(sizeof(TavroSalaryWithholdingInput) == 32, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, column) == 8, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, method) == 12, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, dependents_count) == 24, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, row_label) == 28, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, table_tax_amount) == 96, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, table_deduction_amount) == 104, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, employment_income_deduction_amount) == 112, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, basic_deduction_amount) == 120, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, dependents_deduction_amount) == 128, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, taxable_income_amount) == 136, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, rate_numer) == 144, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, rate_denom) == 152, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, rate_deduction_amount) == 160, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, rate_label) == 168, "layout");
_Static_assert(offsetof(TavroSalaryWithholdingResult, period_label) == 232, "layout");
_Static_assert(sizeof(TavroSalaryWithholdingResult) == 296, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, year) == 0, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, month) == 2, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, day) == 3, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, column) == 4, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, bonus_amount) == 8, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, previous_month_taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, dependents_count) == 24, "layout");
_Static_assert(offsetof(TavroBonusWithholdingInput, bonus_period_over_six_months) == 28, "layout");
_Static_assert(sizeof(TavroBonusWithholdingInput) == 32, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, applied_rate_numer) == 8, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, applied_rate_denom) == 16, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, used_monthly_table) == 24, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, column) == 28, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, bonus_amount) == 32, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, previous_month_taxable_pay_amount) == 40, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, dependents_count) == 48, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, rate_label) == 52, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, divisor) == 116, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, bonus_share_amount) == 120, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, monthly_table_amount) == 128, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, monthly_tax_amount) == 136, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, previous_month_tax_amount) == 144, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, monthly_row_label) == 152, "layout");
_Static_assert(offsetof(TavroBonusWithholdingResult, period_label) == 216, "layout");
_Static_assert(sizeof(TavroBonusWithholdingResult) == 280, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxInput, year) == 0, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxInput, month) == 2, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxInput, day) == 3, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxInput, base_tax_amount) == 8, "layout");
_Static_assert(sizeof(TavroSpecialIncomeTaxInput) == 16, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, base_tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, reconstruction_rate_numer) == 8, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, reconstruction_rate_denom) == 16, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, reconstruction_tax_amount) == 24, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, defence_rate_numer) == 32, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, defence_rate_denom) == 40, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, defence_tax_amount) == 48, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, special_tax_amount) == 56, "layout");
_Static_assert(offsetof(TavroSpecialIncomeTaxResult, total_tax_amount) == 64, "layout");
_Static_assert(sizeof(TavroSpecialIncomeTaxResult) == 72, "layout");
_Static_assert(offsetof(TavroStandardRemunerationInput, year) == 0, "layout");
_Static_assert(offsetof(TavroStandardRemunerationInput, month) == 2, "layout");
_Static_assert(offsetof(TavroStandardRemunerationInput, day) == 3, "layout");
_Static_assert(offsetof(TavroStandardRemunerationInput, remuneration_amount) == 8, "layout");
_Static_assert(sizeof(TavroStandardRemunerationInput) == 16, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, health_grade) == 0, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, pension_grade) == 4, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, health_standard_amount) == 8, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, pension_standard_amount) == 16, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, health_grade_label) == 24, "layout");
_Static_assert(offsetof(TavroStandardRemunerationResult, pension_grade_label) == 40, "layout");
_Static_assert(sizeof(TavroStandardRemunerationResult) == 56, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, premium_year) == 0, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, premium_month) == 2, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, standard_monthly_remuneration) == 8, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, birth_year) == 16, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, birth_month) == 18, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, birth_day) == 19, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, insurer) == 20, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, prefecture) == 24, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, rounding) == 28, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, health_rate_numer) == 32, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, health_rate_denom) == 40, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, health_employee_rate_numer) == 48, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, health_employee_rate_denom) == 56, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, care_rate_numer) == 64, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, care_rate_denom) == 72, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, care_employee_rate_numer) == 80, "layout");
_Static_assert(offsetof(TavroSocialInsuranceInput, care_employee_rate_denom) == 88, "layout");
_Static_assert(sizeof(TavroSocialInsuranceInput) == 96, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_grade) == 0, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_grade) == 4, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_standard_amount) == 8, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_applied) == 16, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, care_applied) == 20, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, support_applied) == 24, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_applied) == 28, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_rate_numer) == 32, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_rate_denom) == 40, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, care_rate_numer) == 48, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, care_rate_denom) == 56, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, support_rate_numer) == 64, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, support_rate_denom) == 72, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_rate_numer) == 80, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_rate_denom) == 88, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_total_premium_sen) == 96, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_total_premium_sen) == 104, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_general_employee_sen) == 112, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, care_employee_sen) == 120, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, support_employee_sen) == 128, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_employee_amount) == 136, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, health_employer_amount) == 144, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_employee_amount) == 152, "layout");
_Static_assert(offsetof(TavroSocialInsuranceResult, pension_employer_amount) == 160, "layout");
_Static_assert(sizeof(TavroSocialInsuranceResult) == 168, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, year) == 0, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, month) == 2, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, day) == 3, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, bonus_amount) == 8, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, health_fiscal_year_standard_bonus_total) == 16, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, pension_month_standard_bonus_total) == 24, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, birth_year) == 32, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, birth_month) == 34, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, birth_day) == 35, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, insurer) == 36, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, prefecture) == 40, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, rounding) == 44, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, health_rate_numer) == 48, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, health_rate_denom) == 56, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, health_employee_rate_numer) == 64, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, health_employee_rate_denom) == 72, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, care_rate_numer) == 80, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, care_rate_denom) == 88, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, care_employee_rate_numer) == 96, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceInput, care_employee_rate_denom) == 104, "layout");
_Static_assert(sizeof(TavroBonusSocialInsuranceInput) == 112, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, standard_bonus_amount) == 0, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_standard_bonus_amount) == 8, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_standard_bonus_amount) == 16, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_applied) == 24, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, care_applied) == 28, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, support_applied) == 32, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_applied) == 36, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_rate_numer) == 40, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_rate_denom) == 48, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, care_rate_numer) == 56, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, care_rate_denom) == 64, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, support_rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, support_rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_rate_numer) == 88, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_rate_denom) == 96, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_total_premium_sen) == 104, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_total_premium_sen) == 112, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_general_employee_sen) == 120, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, care_employee_sen) == 128, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, support_employee_sen) == 136, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_employee_amount) == 144, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, health_employer_amount) == 152, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_employee_amount) == 160, "layout");
_Static_assert(offsetof(TavroBonusSocialInsuranceResult, pension_employer_amount) == 168, "layout");
_Static_assert(sizeof(TavroBonusSocialInsuranceResult) == 176, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, year) == 0, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, month) == 2, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, day) == 3, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, industry) == 4, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, rounding) == 8, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceInput, wage_amount) == 16, "layout");
_Static_assert(sizeof(TavroEmploymentInsuranceInput) == 24, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employee_rate_numer) == 0, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employee_rate_denom) == 8, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employer_rate_numer) == 16, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employer_rate_denom) == 24, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employee_amount) == 32, "layout");
_Static_assert(offsetof(TavroEmploymentInsuranceResult, employer_amount) == 40, "layout");
_Static_assert(sizeof(TavroEmploymentInsuranceResult) == 48, "layout");
_Static_assert(offsetof(TavroPayslipInput, year) == 0, "layout");
_Static_assert(offsetof(TavroPayslipInput, month) == 2, "layout");
_Static_assert(offsetof(TavroPayslipInput, day) == 3, "layout");
_Static_assert(offsetof(TavroPayslipInput, column) == 4, "layout");
_Static_assert(offsetof(TavroPayslipInput, method) == 8, "layout");
_Static_assert(offsetof(TavroPayslipInput, taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroPayslipInput, non_taxable_pay_amount) == 24, "layout");
_Static_assert(offsetof(TavroPayslipInput, dependents_count) == 32, "layout");
_Static_assert(offsetof(TavroPayslipInput, employment_industry) == 36, "layout");
_Static_assert(offsetof(TavroPayslipInput, wage_closing_year) == 40, "layout");
_Static_assert(offsetof(TavroPayslipInput, wage_closing_month) == 42, "layout");
_Static_assert(offsetof(TavroPayslipInput, wage_closing_day) == 43, "layout");
_Static_assert(offsetof(TavroPayslipInput, premium_year) == 44, "layout");
_Static_assert(offsetof(TavroPayslipInput, premium_month) == 46, "layout");
_Static_assert(offsetof(TavroPayslipInput, standard_monthly_remuneration) == 48, "layout");
_Static_assert(offsetof(TavroPayslipInput, birth_year) == 56, "layout");
_Static_assert(offsetof(TavroPayslipInput, birth_month) == 58, "layout");
_Static_assert(offsetof(TavroPayslipInput, birth_day) == 59, "layout");
_Static_assert(offsetof(TavroPayslipInput, insurer) == 60, "layout");
_Static_assert(offsetof(TavroPayslipInput, prefecture) == 64, "layout");
_Static_assert(offsetof(TavroPayslipInput, rounding) == 68, "layout");
_Static_assert(offsetof(TavroPayslipInput, health_rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroPayslipInput, health_rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroPayslipInput, health_employee_rate_numer) == 88, "layout");
_Static_assert(offsetof(TavroPayslipInput, health_employee_rate_denom) == 96, "layout");
_Static_assert(offsetof(TavroPayslipInput, care_rate_numer) == 104, "layout");
_Static_assert(offsetof(TavroPayslipInput, care_rate_denom) == 112, "layout");
_Static_assert(offsetof(TavroPayslipInput, care_employee_rate_numer) == 120, "layout");
_Static_assert(offsetof(TavroPayslipInput, care_employee_rate_denom) == 128, "layout");
_Static_assert(offsetof(TavroPayslipInput, resident_tax_amount) == 136, "layout");
_Static_assert(offsetof(TavroPayslipInput, other_deduction_amount) == 144, "layout");
_Static_assert(sizeof(TavroPayslipInput) == 152, "layout");
_Static_assert(offsetof(TavroPayslipResult, taxable_pay_amount) == 0, "layout");
_Static_assert(offsetof(TavroPayslipResult, non_taxable_pay_amount) == 8, "layout");
_Static_assert(offsetof(TavroPayslipResult, gross_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroPayslipResult, health_insurance_amount) == 24, "layout");
_Static_assert(offsetof(TavroPayslipResult, pension_insurance_amount) == 32, "layout");
_Static_assert(offsetof(TavroPayslipResult, employment_insurance_amount) == 40, "layout");
_Static_assert(offsetof(TavroPayslipResult, social_insurance_total_amount) == 48, "layout");
_Static_assert(offsetof(TavroPayslipResult, taxable_pay_after_social_insurance_amount) == 56, "layout");
_Static_assert(offsetof(TavroPayslipResult, income_tax_amount) == 64, "layout");
_Static_assert(offsetof(TavroPayslipResult, resident_tax_amount) == 72, "layout");
_Static_assert(offsetof(TavroPayslipResult, other_deduction_amount) == 80, "layout");
_Static_assert(offsetof(TavroPayslipResult, total_deduction_amount) == 88, "layout");
_Static_assert(offsetof(TavroPayslipResult, net_pay_amount) == 96, "layout");
_Static_assert(offsetof(TavroPayslipResult, shortfall_amount) == 104, "layout");
_Static_assert(offsetof(TavroPayslipResult, child_contribution_amount) == 112, "layout");
_Static_assert(offsetof(TavroPayslipResult, employer_social_insurance_amount) == 120, "layout");
_Static_assert(offsetof(TavroPayslipResult, employer_cost_amount) == 128, "layout");
_Static_assert(offsetof(TavroPayslipResult, social_insurance) == 136, "layout");
_Static_assert(offsetof(TavroPayslipResult, employment_insurance) == 304, "layout");
_Static_assert(offsetof(TavroPayslipResult, withholding) == 352, "layout");
_Static_assert(sizeof(TavroPayslipResult) == 648, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, year) == 0, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, month) == 2, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, day) == 3, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, column) == 4, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, bonus_amount) == 8, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, previous_month_taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, dependents_count) == 24, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, bonus_period_over_six_months) == 28, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, employment_industry) == 32, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, health_fiscal_year_standard_bonus_total) == 40, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, pension_month_standard_bonus_total) == 48, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, birth_year) == 56, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, birth_month) == 58, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, birth_day) == 59, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, insurer) == 60, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, prefecture) == 64, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, rounding) == 68, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, health_rate_numer) == 72, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, health_rate_denom) == 80, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, health_employee_rate_numer) == 88, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, health_employee_rate_denom) == 96, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, care_rate_numer) == 104, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, care_rate_denom) == 112, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, care_employee_rate_numer) == 120, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, care_employee_rate_denom) == 128, "layout");
_Static_assert(offsetof(TavroBonusPayslipInput, other_deduction_amount) == 136, "layout");
_Static_assert(sizeof(TavroBonusPayslipInput) == 144, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, bonus_amount) == 0, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, gross_pay_amount) == 8, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, health_insurance_amount) == 16, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, pension_insurance_amount) == 24, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, employment_insurance_amount) == 32, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, social_insurance_total_amount) == 40, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, taxable_pay_after_social_insurance_amount) == 48, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, income_tax_amount) == 56, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, other_deduction_amount) == 64, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, total_deduction_amount) == 72, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, net_pay_amount) == 80, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, shortfall_amount) == 88, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, child_contribution_amount) == 96, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, employer_social_insurance_amount) == 104, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, employer_cost_amount) == 112, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, social_insurance) == 120, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, employment_insurance) == 296, "layout");
_Static_assert(offsetof(TavroBonusPayslipResult, withholding) == 344, "layout");
_Static_assert(sizeof(TavroBonusPayslipResult) == 624, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, year) == 0, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, month) == 2, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, day) == 3, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, column) == 4, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, taxable_pay_amount) == 8, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, days_count) == 16, "layout");
_Static_assert(offsetof(TavroDailyWithholdingInput, dependents_count) == 20, "layout");
_Static_assert(sizeof(TavroDailyWithholdingInput) == 24, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, tax_amount) == 0, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, column) == 8, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, taxable_pay_amount) == 16, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, days_count) == 24, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, dependents_count) == 28, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, daily_pay_amount) == 32, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, daily_tax_amount) == 40, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, row_label) == 48, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, table_tax_amount) == 112, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, table_deduction_amount) == 120, "layout");
_Static_assert(offsetof(TavroDailyWithholdingResult, period_label) == 128, "layout");
_Static_assert(sizeof(TavroDailyWithholdingResult) == 192, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, year) == 0, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, month) == 2, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, day) == 3, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, service_start_year) == 4, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, service_start_month) == 6, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, service_start_day) == 7, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, retirement_year) == 8, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, retirement_month) == 10, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, retirement_day) == 11, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, retirement_allowance_amount) == 16, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, is_officer) == 24, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, disability_retirement) == 28, "layout");
_Static_assert(offsetof(TavroRetirementIncomeInput, declaration_filed) == 32, "layout");
_Static_assert(sizeof(TavroRetirementIncomeInput) == 40, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, service_years) == 0, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, retirement_allowance_amount) == 8, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, retirement_income_deduction_amount) == 16, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, taxable_retirement_income_amount) == 24, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, income_tax_amount) == 32, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, municipal_tax_amount) == 40, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, prefectural_tax_amount) == 48, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, net_payment_amount) == 56, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, rule) == 64, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, rule_label) == 68, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, bracket_tax_amount) == 136, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, bracket_label) == 144, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, bracket_rate_numer) == 208, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, bracket_rate_denom) == 216, "layout");
_Static_assert(offsetof(TavroRetirementIncomeResult, bracket_deduction_amount) == 224, "layout");
_Static_assert(sizeof(TavroRetirementIncomeResult) == 232, "layout");
_Static_assert(offsetof(TavroInvoiceInput, year) == 0, "layout");
_Static_assert(offsetof(TavroInvoiceInput, month) == 2, "layout");
_Static_assert(offsetof(TavroInvoiceInput, day) == 3, "layout");
_Static_assert(offsetof(TavroInvoiceInput, prices_include_tax) == 4, "layout");
_Static_assert(offsetof(TavroInvoiceInput, rounding) == 8, "layout");
_Static_assert(sizeof(TavroInvoiceInput) == 12, "layout");
_Static_assert(offsetof(TavroInvoiceLine, amount) == 0, "layout");
_Static_assert(offsetof(TavroInvoiceLine, rate_kind) == 8, "layout");
_Static_assert(sizeof(TavroInvoiceLine) == 16, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, net_amount) == 0, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, tax_amount) == 8, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, gross_amount) == 16, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, rate_numer) == 24, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, rate_denom) == 32, "layout");
_Static_assert(offsetof(TavroInvoiceRateTotal, line_count) == 40, "layout");
_Static_assert(sizeof(TavroInvoiceRateTotal) == 48, "layout");
_Static_assert(offsetof(TavroInvoiceResult, standard) == 0, "layout");
_Static_assert(offsetof(TavroInvoiceResult, reduced) == 48, "layout");
_Static_assert(offsetof(TavroInvoiceResult, exempt) == 96, "layout");
_Static_assert(offsetof(TavroInvoiceResult, net_amount) == 144, "layout");
_Static_assert(offsetof(TavroInvoiceResult, tax_amount) == 152, "layout");
_Static_assert(offsetof(TavroInvoiceResult, gross_amount) == 160, "layout");
_Static_assert(sizeof(TavroInvoiceResult) == 168, "layout");

static int failures = 0;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

static void withholding_tax_checks(void) {
  TavroWithholdingTaxResult result;
  char error[128];
  check(tavro_calc_withholding_tax(2000000, 0, 2024, 6, 1, TAVRO_WITHHOLDING_PROFESSIONAL_FEE, 0, &result,
                                   error, (int32_t)sizeof error) == 0,
        "withholding: status 0");
  check(result.payment_amount == 2000000 && result.taxable_payment_amount == 2000000 &&
            result.withholding_tax_amount == 306300 && result.net_payment_amount == 1693700 &&
            result.category == 2 && result.submission_prize_exemption_applied == 0 && result.step_count == 2,
        "withholding: record");
  check(strcmp(result.steps[0].label, "1000000円以下の部分") == 0 &&
            result.steps[0].taxable_amount == 1000000 && result.steps[0].rate_numer == 1021 &&
            result.steps[0].rate_denom == 10000 && result.steps[0].tax_amount == 102100,
        "withholding: first step");
  check(strcmp(result.steps[1].label, "1000000円超の部分") == 0 &&
            result.steps[1].taxable_amount == 1000000 && result.steps[1].rate_numer == 2042 &&
            result.steps[1].rate_denom == 10000 && result.steps[1].tax_amount == 204200,
        "withholding: second step");
  check(tavro_calc_withholding_tax(1000, 0, 2023, 2, 30, 0, 0, &result, error, (int32_t)sizeof error) == 1 &&
            strcmp(error, "源泉徴収入力が無効です: field=category, reason=未知のカテゴリコードです: 0") == 0,
        "withholding: category code before the date");
}

static void check_brokerage_fee(void) {
  TavroBrokerageFeeResult result;
  char error[128];
  check(tavro_calc_brokerage_fee(5000000, 2024, 7, 1, 0, 0, &result, error, (int32_t)sizeof error) == 0,
        "brokerage fee status 0");
  check(result.total_without_tax == 210000 && result.total_with_tax == 231000 && result.tax_amount == 21000 &&
            result.low_cost_special_applied == 0 && result.step_count == 3,
        "brokerage fee totals");
  check(strcmp(result.steps[2].label, "tier3") == 0 && result.steps[2].base_amount == 1000000 &&
            result.steps[2].rate_numer == 3 && result.steps[2].rate_denom == 100 &&
            result.steps[2].fee_amount == 30000,
        "brokerage fee step");
}

static void check_income_tax_assessment(void) {
  TavroIncomeDeductionInput input;
  TavroIncomeTaxAssessmentResult result;
  char error[128];
  memset(&input, 0, sizeof input);
  input.total_income_amount = 5000000;
  input.year = 2024;
  input.month = 4;
  input.day = 1;
  input.social_insurance_paid_amount = 700000;
  check(tavro_calc_income_tax_assessment(&input, 1, &result, error, (int32_t)sizeof error) == 0,
        "assessment status 0");
  check(result.total_deduction_amount == 1180000 && result.rounded_taxable_income_amount == 3820000 &&
            result.base_tax_amount == 336500 && result.reconstruction_tax_amount == 7066 &&
            result.total_tax_amount == 343500 && result.reconstruction_tax_applied == 1,
        "assessment amounts");
  check(result.deduction_line_count == 7 && result.deduction_lines[0].kind == TAVRO_DEDUCTION_BASIC &&
            strcmp(result.deduction_lines[0].label, "基礎控除") == 0 &&
            result.deduction_lines[0].amount == 480000 &&
            result.deduction_lines[6].kind == TAVRO_DEDUCTION_DONATION,
        "assessment deduction lines");
  check(result.tax_step_count == 1 && strcmp(result.tax_steps[0].label, "330万円超695万円以下") == 0 &&
            result.tax_steps[0].taxable_income == 3820000,
        "assessment tax step");
  check(tavro_calc_income_tax_assessment(NULL, 0, &result, error, (int32_t)sizeof error) == -1,
        "assessment null input");
  input.year = 2017;
  check(tavro_calc_income_deductions(&input, (TavroIncomeDeductionResult*)NULL, error,
                                     (int32_t)sizeof error) == -1,
        "deductions null result");
}

/* The NTA booklet's worked example of 2026 (山川太郎), as a C caller fills the
 * record. */
static void check_year_end_adjustment(void) {
  TavroYearEndAdjustmentInput input;
  TavroYearEndAdjustmentResult result;
  char error[256];
  memset(&input, 0, sizeof input);
  input.year = 2026;
  input.salary_amount = 8970000;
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
  input.spouse_disability = TAVRO_DISABILITY_NONE;
  input.dependents_19_to_22_count = 1;
  input.dependents_23_to_69_count = 1;
  input.dependents_elderly_cohabiting_parent_count = 1;
  input.disabled_general_count = 1;
  input.specific_relative_count = 1;
  input.specific_relative_income_amounts[0] = 1000000;
  input.housing_loan_credit_amount = 76500;
  check(tavro_calc_year_end_adjustment(&input, &result, error, (int32_t)sizeof error) == 0,
        "year-end adjustment status 0");
  check(result.employment_income_amount == 7020000 && result.income_adjustment_deduction_amount == 47000 &&
            result.adjusted_employment_income_amount == 6973000 && result.total_deduction_amount == 4826102 &&
            result.taxable_income_amount == 2146000 && result.computed_tax_amount == 117100 &&
            result.annual_income_tax_amount == 40600 && result.annual_tax_amount == 41400 &&
            result.over_withheld_amount == 115270 && result.under_withheld_amount == 0,
        "year-end adjustment amounts");
  check(result.line_count == 13 && result.lines[12].kind == TAVRO_YEAR_END_DEDUCTION_BASIC &&
            strcmp(result.lines[12].label, "基礎控除") == 0 && result.lines[12].amount == 620000 &&
            result.tax_step_count == 1 && strcmp(result.tax_steps[0].label, "195万円超330万円以下") == 0,
        "year-end adjustment lines");
  input.year = 2024;
  check(tavro_calc_year_end_adjustment(&input, &result, error, (int32_t)sizeof error) == 1 &&
            strcmp(error, "指定した日付は法令の適用期間外です: date=2024-12-31") == 0,
        "year-end adjustment year out of range");
  check(tavro_calc_year_end_adjustment(NULL, &result, error, (int32_t)sizeof error) == -1,
        "year-end adjustment null input");
}

static void check_payroll_withholding(void) {
  TavroSalaryWithholdingInput salary;
  TavroSalaryWithholdingResult salary_result;
  TavroBonusWithholdingInput bonus;
  TavroBonusWithholdingResult bonus_result;
  char error[160];
  memset(&salary, 0, sizeof salary);
  salary.year = 2026;
  salary.month = 4;
  salary.day = 25;
  salary.column = TAVRO_PAYROLL_COLUMN_KO;
  salary.method = TAVRO_PAYROLL_METHOD_TABLE;
  salary.taxable_pay_amount = 176000;
  salary.dependents_count = 2;
  check(tavro_calc_salary_withholding(&salary, &salary_result, error, (int32_t)sizeof error) == 0 &&
            salary_result.tax_amount == 250 &&
            strcmp(salary_result.row_label, "175,000円以上177,000円未満") == 0 &&
            strcmp(salary_result.period_label, "令和8年分") == 0,
        "salary: table");
  salary.method = TAVRO_PAYROLL_METHOD_ELECTRONIC;
  salary.column = TAVRO_PAYROLL_COLUMN_OTSU;
  check(
      tavro_calc_salary_withholding(&salary, &salary_result, error, (int32_t)sizeof error) == 1 &&
          strcmp(error,
                 "源泉徴収入力が無効です: field=method, reason=電算機計算の特例は甲欄の給与にだけ使えます") ==
              0,
      "salary: no electronic rule for 乙欄");
  memset(&bonus, 0, sizeof bonus);
  bonus.year = 2026;
  bonus.month = 7;
  bonus.day = 10;
  bonus.column = TAVRO_PAYROLL_COLUMN_KO;
  bonus.bonus_amount = 389558;
  bonus.previous_month_taxable_pay_amount = 285454;
  bonus.dependents_count = 3;
  check(tavro_calc_bonus_withholding(&bonus, &bonus_result, error, (int32_t)sizeof error) == 0 &&
            bonus_result.tax_amount == 7954 && bonus_result.applied_rate_numer == 2042 &&
            bonus_result.applied_rate_denom == 100000 && bonus_result.used_monthly_table == 0,
        "bonus: rate table");
  check(tavro_calc_bonus_withholding(NULL, &bonus_result, error, (int32_t)sizeof error) == -1,
        "bonus: null input");
}

/* The lines are read within their count only, and may be NULL only when
 * there are none. */
static void invoice_checks(void) {
  TavroInvoiceInput input;
  TavroInvoiceLine lines[3];
  TavroInvoiceResult result;
  char error[256];
  memset(&input, 0, sizeof input);
  input.year = 2024;
  input.month = 4;
  input.day = 1;
  input.rounding = TAVRO_ROUNDING_FLOOR;
  lines[0].amount = 99;
  lines[0].rate_kind = TAVRO_TAX_RATE_STANDARD;
  lines[1] = lines[0];
  lines[2].amount = 1;
  lines[2].rate_kind = 99; /* beyond the count: never read */
  check(tavro_calc_invoice_consumption_tax(&input, lines, 2, &result, error, (int32_t)sizeof error) == 0 &&
            result.standard.tax_amount == 19 && result.standard.line_count == 2 && result.tax_amount == 19,
        "invoice: two lines of 99 yen, one rounding");
  check(tavro_calc_invoice_consumption_tax(&input, lines, 3, &result, error, (int32_t)sizeof error) == 1,
        "invoice: an unknown rate kind within the count");
  check(tavro_calc_invoice_consumption_tax(&input, NULL, 0, &result, error, (int32_t)sizeof error) == 0 &&
            result.gross_amount == 0 && result.standard.rate_numer == 10,
        "invoice: no lines, NULL");
  check(tavro_calc_invoice_consumption_tax(&input, NULL, 1, &result, error, (int32_t)sizeof error) == -1,
        "invoice: NULL lines with a count");
  check(tavro_calc_invoice_consumption_tax(NULL, lines, 2, &result, error, (int32_t)sizeof error) == -1,
        "invoice: null input");
}

int main(void) {
  TavroConsumptionTaxResult result;
  char error[128];

  check(tavro_c_ffi_version() == TAVRO_C_FFI_VERSION, "the loaded library matches the header");

  check(tavro_calc_consumption_tax(1000, 2024, 1, 1, 1, &result, error, (int32_t)sizeof error) == 0,
        "status 0");
  check(result.tax_amount == 80 && result.amount_with_tax == 1080 && result.amount_without_tax == 1000 &&
            result.applied_rate_numer == 8 && result.applied_rate_denom == 100 && result.is_reduced_rate == 1,
        "reduced-rate record");

  check(tavro_calc_consumption_tax(1000, 2024, 1, 1, 0, NULL, error, (int32_t)sizeof error) == -1,
        "null result");
  check(
      tavro_calc_consumption_tax(1000, 2023, 2, 30, 0, &result, error, (int32_t)sizeof error) == 1 &&
          strcmp(error,
                 "無効な日付です: date=2023-02-30, reason=指定された月の日数を超えています: max_day=28") == 0,
      "invalid date text");

  withholding_tax_checks();
  invoice_checks();
  {
    TavroIncomeTaxResult income_tax;
    check(tavro_calc_income_tax(5000000, 2024, 4, 1, 1, &income_tax, error, (int32_t)sizeof error) == 0,
          "income tax status 0");
    check(income_tax.base_tax_amount == 572500 && income_tax.reconstruction_tax_amount == 12022 &&
              income_tax.total_tax_amount == 584500 && income_tax.reconstruction_tax_applied == 1 &&
              income_tax.step_count == 1,
          "income tax amounts");
    check(strcmp(income_tax.steps[0].label, "330万円超695万円以下") == 0 &&
              income_tax.steps[0].taxable_income == 5000000 && income_tax.steps[0].rate_numer == 20 &&
              income_tax.steps[0].rate_denom == 100 && income_tax.steps[0].deduction == 427500 &&
              income_tax.steps[0].tax_amount == 572500,
          "income tax step");
    check(tavro_calc_income_tax(5000000, 1988, 12, 31, 0, &income_tax, error, (int32_t)sizeof error) == 1 &&
              strcmp(error, "指定した日付は法令の適用期間外です: date=1988-12-31") == 0,
          "income tax date out of range text");
  }
  check_brokerage_fee();
  {
    TavroStampTaxResult stamp;
    check(tavro_calc_stamp_tax(1, 5000000, 1, 2024, 4, 1, 0, &stamp, error, (int32_t)sizeof error) == 0 &&
              stamp.tax_amount == 1000 && strcmp(stamp.rule_label, "100万円を超え500万円以下のもの") == 0 &&
              strcmp(stamp.applied_special_rule_code, "article1_real_estate_transfer_reduced") == 0,
          "stamp tax record");
  }

  check_income_tax_assessment();
  check_year_end_adjustment();
  check_payroll_withholding();
  if (failures == 0) {
    printf("C header test: all checks passed\n");
  }
  return failures == 0 ? 0 : 1;
}
