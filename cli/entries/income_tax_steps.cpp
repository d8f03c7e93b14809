#include "income_tax_steps.hpp"

namespace tavro::cli {

Table income_tax_steps(std::string_view key, const TavroIncomeTaxStep (&steps)[8], std::uint32_t count) {
  Table table{key, "税額の計算", {}};
  for (std::uint32_t i = 0; i < count && i < 8; ++i) {
    const TavroIncomeTaxStep& step = steps[i];
    Record row;
    row.text("label", "課税所得金額の区分", label_text(step.label))
        .yen("taxable_income", "課税所得金額", step.taxable_income)
        .number("rate_numer", {}, step.rate_numer)
        .number("rate_denom", {}, step.rate_denom)
        .rate("税率", step.rate_numer, step.rate_denom)
        .yen("deduction", "控除額", step.deduction)
        .yen("tax_amount", "税額", step.tax_amount);
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace tavro::cli
