#include "core/domains/payroll_withholding/salary.hpp"

#include <utility>

#include "core/domains/payroll_withholding/electronic.hpp"
#include "core/domains/payroll_withholding/monthly_table.hpp"

namespace tavro::core {

Result<SalaryWithholdingResult> calculate_salary_withholding(const SalaryWithholdingContext& context,
                                                             const PayrollWithholdingParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  if (auto input =
          payroll_codes::check_salary_input(context.column, context.method, context.dependents_count);
      !input) {
    return fail(std::move(input));
  }
  SalaryWithholdingResult result;
  result.column = context.column;
  result.method = context.method;
  result.taxable_pay_amount = context.taxable_pay_amount;
  result.dependents_count = context.dependents_count;
  result.period_label = params.label;
  if (context.method == PayrollMethod::Table) {
    auto table = monthly_table_tax(params.monthly, context.column, context.taxable_pay_amount,
                                   context.dependents_count);
    if (!table) {
      return fail(std::move(table));
    }
    result.tax_amount = table->tax_amount;
    result.row_label = table->row_label;
    result.table_tax_amount = table->table_tax_amount;
    result.table_deduction_amount = table->table_deduction_amount;
    return result;
  }
  auto electronic = electronic_tax(params.electronic, context.taxable_pay_amount, context.dependents_count);
  if (!electronic) {
    return fail(std::move(electronic));
  }
  result.tax_amount = electronic->tax_amount;
  result.employment_income_deduction_amount = electronic->employment_income_deduction_amount;
  result.basic_deduction_amount = electronic->basic_deduction_amount;
  result.dependents_deduction_amount = electronic->dependents_deduction_amount;
  result.taxable_income_amount = electronic->taxable_income_amount;
  result.rate = electronic->rate;
  result.rate_deduction_amount = electronic->rate_deduction_amount;
  result.rate_label = electronic->rate_label;
  return result;
}

}  // namespace tavro::core
