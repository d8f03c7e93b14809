#include "core/domains/income_tax/deduction/calculator.hpp"

#include <utility>

#include "core/domains/income_tax/deduction/expense.hpp"
#include "core/domains/income_tax/deduction/personal.hpp"

namespace tavro::core {

Result<Amount> sum_deductions(std::span<const IncomeDeductionLine> lines) {
  Amount total = 0;
  for (const IncomeDeductionLine& line : lines) {
    const auto sum = checked_add(total, line.amount);
    if (!sum) {
      return overflow("income_deduction_total");
    }
    total = *sum;
  }
  return total;
}

Result<IncomeDeductionResult> calculate_income_deductions(const IncomeDeductionContext& context,
                                                          const IncomeDeductionParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  auto personal = calculate_personal_deductions(context, params.personal);
  if (!personal) {
    return fail(std::move(personal));
  }
  auto expense = calculate_expense_deductions(context, params.expense);
  if (!expense) {
    return fail(std::move(expense));
  }

  IncomeDeductionResult result;
  result.lines.reserve(personal->size() + expense->size());
  for (auto& line : *personal) {
    result.lines.push_back(std::move(line));
  }
  for (auto& line : *expense) {
    result.lines.push_back(std::move(line));
  }

  auto total = sum_deductions(result.lines);
  if (!total) {
    return fail(std::move(total));
  }
  const Amount income = context.total_income_amount;
  const Amount taxable = income >= *total ? income - *total : 0;

  result.total_income_amount = income;
  result.total_deduction_amount = *total;
  result.taxable_income_amount = taxable;
  // 課税所得金額: fractions of a thousand yen are dropped.
  result.rounded_taxable_income_amount = taxable / 1000 * 1000;
  return result;
}

}  // namespace tavro::core
