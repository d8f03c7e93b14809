#include "core/domains/income_tax/year_end_adjustment/employment_income.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "core/types/bracket.hpp"

namespace tavro::core {

Result<Amount> calculate_employment_income(Amount salary, std::span<const EmploymentIncomeBand> bands) {
  const EmploymentIncomeBand* band = first_bracket_covering(bands, salary, &EmploymentIncomeBand::salary_from,
                                                            &EmploymentIncomeBand::salary_to_inclusive);
  if (band == nullptr) {
    return not_applicable(fmt::format(
        "給与等の金額 {}円 に対応する給与所得控除後の給与等の金額の区分が見つかりません", salary));
  }
  if (band->row_width == 0) {
    return overflow("employment_income_row_width");
  }
  // The table is read at the start of the salary's row (a band's rows
  // count from the band's start), never at the salary itself.
  const Amount row_start = salary - (salary - band->salary_from) % band->row_width;
  auto scaled = band->rate.apply_in_yen(row_start, RoundingStrategy::Floor, "employment_income_rate");
  if (!scaled) {
    return fail(std::move(scaled));
  }
  if (*scaled < band->subtraction) {
    return overflow("employment_income_subtraction");
  }
  return *scaled - band->subtraction;
}

Result<Amount> calculate_income_adjustment_deduction(Amount salary, bool qualifies,
                                                     const IncomeAdjustmentParams& params) {
  const Amount counted = std::min(salary, params.salary_cap_amount);
  if (!qualifies || counted <= params.salary_threshold_amount) {
    return Amount{0};
  }
  // A fraction of a yen is rounded up (国税庁 タックスアンサー No.1411).
  return params.rate.apply_in_yen(counted - params.salary_threshold_amount, RoundingStrategy::Ceil,
                                  "income_adjustment_rate");
}

}  // namespace tavro::core
