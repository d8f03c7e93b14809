#include "core/domains/payroll_withholding/electronic.hpp"

#include <limits>
#include <vector>

#include "core/domains/payroll_withholding/labels.hpp"
#include "core/types/wide.hpp"

namespace tavro::core {

namespace {

using payroll_labels::label;
using payroll_labels::Percent;
using payroll_labels::Yen;

constexpr Wide kAmountMax = std::numeric_limits<Amount>::max();

// The first line whose bound holds `amount`; the index of the last line when
// none does (checked law data ends with an open line).
template <class Line>
std::size_t line_for(const std::vector<Line>& lines, Amount amount) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].up_to || amount <= *lines[i].up_to) {
      return i;
    }
  }
  return lines.size() - 1;
}

// rate × pay rounded up to the yen, + plus − minus.
Result<Amount> employment_income_deduction(const EmploymentIncomeDeductionLine& line, Amount pay) {
  if (line.rate.denom == 0) {
    return overflow("employment_income_deduction");
  }
  const Wide product = static_cast<Wide>(pay) * line.rate.numer;
  const Wide share = product / line.rate.denom + (product % line.rate.denom != 0 ? 1 : 0);
  const Wide with_plus = share + line.plus;
  if (with_plus < line.minus || with_plus - line.minus > kAmountMax) {
    return overflow("employment_income_deduction");
  }
  return static_cast<Amount>(with_plus - line.minus);
}

// "162,500円以下: B×5.105%", "162,500円超275,000円以下: B×10.21%−8,296円",
// "3,333,333円超: B×45.945%−408,061円".
PayrollLabel bracket_label(const std::vector<ElectronicTaxBracket>& brackets, std::size_t i) {
  const ElectronicTaxBracket& bracket = brackets[i];
  PayrollLabel text;
  if (i > 0 && brackets[i - 1].up_to) {
    text = label(Yen{*brackets[i - 1].up_to}, "超");
  }
  if (bracket.up_to) {
    text.append(label(Yen{*bracket.up_to}, "以下"));
  }
  text.append(label(": B×", Percent{bracket.rate}));
  if (bracket.deduction != 0) {
    text.append(label("−", Yen{bracket.deduction}));
  }
  return text;
}

}  // namespace

Result<ElectronicTax> electronic_tax(const ElectronicRule& rule, Amount pay, std::uint32_t dependents_count) {
  if (rule.employment_income_deduction.empty() || rule.basic_deduction.empty() || rule.tax_brackets.empty()) {
    return not_applicable("電算機計算の特例の表がありません");
  }
  ElectronicTax result;
  auto employment = employment_income_deduction(
      rule.employment_income_deduction[line_for(rule.employment_income_deduction, pay)], pay);
  if (!employment) {
    return fail(std::move(employment));
  }
  result.employment_income_deduction_amount = *employment;
  result.basic_deduction_amount = rule.basic_deduction[line_for(rule.basic_deduction, pay)].amount;
  const Wide dependents = static_cast<Wide>(dependents_count) * rule.dependent_deduction;
  result.dependents_deduction_amount =
      dependents > kAmountMax ? std::numeric_limits<Amount>::max() : static_cast<Amount>(dependents);

  const Wide deductions = static_cast<Wide>(*employment) + result.basic_deduction_amount + dependents;
  result.taxable_income_amount = pay > deductions ? static_cast<Amount>(pay - deductions) : 0;
  const Amount b = result.taxable_income_amount;

  const std::size_t i = line_for(rule.tax_brackets, b);
  const ElectronicTaxBracket& bracket = rule.tax_brackets[i];
  result.rate = bracket.rate;
  result.rate_deduction_amount = bracket.deduction;
  result.rate_label = bracket_label(rule.tax_brackets, i);
  if (bracket.rate.denom == 0) {
    return overflow("electronic_tax");
  }

  // B × numer / denom − deduction, in units of 1 / denom yen, to the nearest
  // 10 yen: q tens and a remainder r of a ten; 5 yen or more goes up.
  const Wide scaled = static_cast<Wide>(b) * bracket.rate.numer;
  const Wide subtracted = static_cast<Wide>(bracket.deduction) * bracket.rate.denom;
  if (b == 0 || scaled <= subtracted) {
    return result;
  }
  const Wide exact = scaled - subtracted;
  const Wide ten = static_cast<Wide>(10) * bracket.rate.denom;
  const Wide tens = exact / ten + (exact % ten >= static_cast<Wide>(5) * bracket.rate.denom ? 1 : 0);
  if (tens > kAmountMax / 10) {
    return overflow("electronic_tax");
  }
  result.tax_amount = static_cast<Amount>(tens * 10);
  return result;
}

}  // namespace tavro::core
