#include "core/domains/payroll_withholding/monthly_table.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "core/domains/payroll_withholding/labels.hpp"

namespace tavro::core {

namespace {

using payroll_labels::label;
using payroll_labels::Yen;

// The table has no line for the pay: checked law data always has one.
std::unexpected<TavroError> no_line(Amount pay) {
  return not_applicable(std::string(label("月額表に給与等の金額 ", Yen{pay}, " の行がありません").view()));
}

// The band holding `pay` (the last whose amount is not above it) and its
// label: the amount itself, or the stretch up to the next band.
template <class Band>
Result<std::pair<const Band*, PayrollLabel>> find_band(std::span<const Band> bands, Amount pay) {
  const auto after = std::upper_bound(bands.begin(), bands.end(), pay,
                                      [](Amount p, const Band& band) { return p < band.from; });
  if (after == bands.begin()) {
    return no_line(pay);
  }
  const Band& band = *std::prev(after);
  using Found = std::pair<const Band*, PayrollLabel>;
  if (pay == band.from) {
    return Found{&band, label(Yen{band.from})};
  }
  if (after == bands.end()) {
    return Found{&band, label(Yen{band.from}, "を超える金額")};
  }
  return Found{&band, label(Yen{band.from}, "を超え", Yen{after->from}, "に満たない金額")};
}

// A band's tax at `pay`: its tax at its amount plus the excess at its rate.
Result<Amount> band_tax(Amount base, Amount from, const Rate& excess_rate, Amount pay) {
  auto excess = excess_rate.apply_in_yen(pay - from, RoundingStrategy::Floor, "monthly_table_rate");
  if (!excess) {
    return fail(std::move(excess));
  }
  const auto total = checked_add(base, *excess);
  if (!total) {
    return overflow("monthly_table_tax");
  }
  return *total;
}

}  // namespace

Result<MonthlyTableTax> monthly_table_tax(const MonthlyTable& table, PayrollColumn column, Amount pay,
                                          std::uint32_t dependents_count) {
  const bool ko = column == PayrollColumn::Ko;
  MonthlyTableTax result;
  const std::size_t ko_column = std::min<std::size_t>(dependents_count, kKoColumns - 1);
  // 乙 counts every declared dependent, 甲 only those beyond its last column.
  const Amount persons = ko ? dependents_count - ko_column : dependents_count;

  const auto& rows = table.rows;
  if (pay < table.ko_zero_below || rows.empty()) {
    result.row_label = label(Yen{table.ko_zero_below}, "未満");
    if (!ko) {
      auto share = table.otsu_below_rate.apply_in_yen(pay, RoundingStrategy::Floor, "monthly_table_rate");
      if (!share) {
        return fail(std::move(share));
      }
      result.table_tax_amount = *share;
    }
  } else if (pay < rows.back().until) {
    auto row = std::upper_bound(rows.begin(), rows.end(), pay,
                                [](Amount p, const MonthlyTableRow& r) { return p < r.from; });
    if (row == rows.begin() || pay >= std::prev(row)->until) {
      return no_line(pay);
    }
    --row;
    result.row_label = label(Yen{row->from}, "以上", Yen{row->until}, "未満");
    result.table_tax_amount = ko ? row->ko[ko_column] : row->otsu;
  } else if (ko) {
    auto found = find_band<MonthlyKoBand>(table.ko_bands, pay);
    if (!found) {
      return fail(std::move(found));
    }
    const auto& [band, band_label] = *found;
    auto tax = band_tax(band->tax[ko_column], band->from, band->excess_rate, pay);
    if (!tax) {
      return fail(std::move(tax));
    }
    result.row_label = band_label;
    result.table_tax_amount = *tax;
  } else {
    auto found = find_band<MonthlyOtsuBand>(table.otsu_bands, pay);
    if (!found) {
      return fail(std::move(found));
    }
    const auto& [band, band_label] = *found;
    auto tax = band_tax(band->tax, band->from, band->excess_rate, pay);
    if (!tax) {
      return fail(std::move(tax));
    }
    result.row_label = band_label;
    result.table_tax_amount = *tax;
  }

  const auto deduction = checked_mul(persons, table.dependent_deduction_per_person);
  if (!deduction) {
    return overflow("monthly_table_deduction");
  }
  result.table_deduction_amount = *deduction;
  // The deduction takes the tax to 0 at most.
  result.tax_amount = result.table_tax_amount > *deduction ? result.table_tax_amount - *deduction : 0;
  return result;
}

}  // namespace tavro::core
