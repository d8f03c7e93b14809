#include "registry/payroll_withholding/loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/json/document.hpp"
#include "registry/load_document.hpp"
#include "registry/payroll_withholding/schema.hpp"
#include "registry/payroll_withholding/table_document.hpp"

namespace tavro::registry {

namespace {

namespace schema = payroll_withholding;
using schema::TableFaults;

// The first zero denominator in document order.
std::optional<core::TavroError> find_zero_denominator(const schema::Params& p, const TableFaults& faults) {
  const auto& m = p.monthly_table;
  if (m.otsu_below_rate.denom == 0) {
    return faults.zero("monthly_table/otsu_below_rate");
  }
  if (auto zero = schema::zero_in_bands(m.ko_bands, "monthly_table", "ko_bands", faults)) {
    return zero;
  }
  if (auto zero = schema::zero_in_bands(m.otsu_bands, "monthly_table", "otsu_bands", faults)) {
    return zero;
  }
  const auto& b = p.bonus_table;
  for (std::size_t i = 0; i < b.rates.size(); ++i) {
    if (b.rates[i].denom == 0) {
      return faults.zero(fmt::format("bonus_table/rates[{}]", i));
    }
  }
  for (std::size_t i = 0; i < b.otsu_rates.size(); ++i) {
    if (b.otsu_rates[i].denom == 0) {
      return faults.zero(fmt::format("bonus_table/otsu_rates[{}]", i));
    }
  }
  const auto& e = p.electronic_rule;
  for (std::size_t i = 0; i < e.employment_income_deduction.size(); ++i) {
    if (e.employment_income_deduction[i].rate.denom == 0) {
      return faults.zero(fmt::format("electronic_rule/employment_income_deduction[{}]/rate", i));
    }
  }
  for (std::size_t i = 0; i < e.tax_brackets.size(); ++i) {
    if (e.tax_brackets[i].rate.denom == 0) {
      return faults.zero(fmt::format("electronic_rule/tax_brackets[{}]/rate", i));
    }
  }
  return std::nullopt;
}

// Lines read by their upper bounds: rising, the last one open.
template <class Line>
std::optional<core::TavroError> check_bounds(const json::List<Line>& lines, std::string_view name,
                                             const TableFaults& faults) {
  if (lines.empty()) {
    return faults.at(fmt::format("electronic_rule.{}", name), "表に行がありません");
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const bool ok =
        last ? !lines[i].up_to : lines[i].up_to && (i == 0 || *lines[i].up_to > *lines[i - 1].up_to);
    if (!ok) {
      return faults.at(fmt::format("electronic_rule.{}[{}]", name, i),
                       "上限は昇順に並び、最後の行だけが上限を持ちません");
    }
  }
  return std::nullopt;
}

// Amounts from which each rate applies: from 0, rising, one per rate.
std::optional<core::TavroError> check_column(const json::List<std::uint64_t>& from, std::size_t rates,
                                             std::string_view where, const TableFaults& faults) {
  if (from.size() != rates) {
    return faults.at(where, fmt::format("率の数 {} と下限の数 {} が合いません", rates, from.size()));
  }
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (i == 0 ? from[0] != 0 : from[i] <= from[i - 1]) {
      return faults.at(fmt::format("{}[{}]", where, i), "下限は0から昇順に並びます");
    }
  }
  return std::nullopt;
}

// The frame of the tables, which the calculations rely on: rows that follow
// each other from where 甲 stops being 0, bands from the last row's end up,
// bonus columns of one bound a rate, electronic tables read by rising bounds.
std::optional<core::TavroError> check_tables(const schema::Params& p, const TableFaults& faults) {
  const auto& m = p.monthly_table;
  constexpr std::string_view kKey = "monthly_table";
  constexpr std::string_view kName = "月額表";
  if (auto fault = schema::check_rows(m.rows, m.ko_zero_below, kKey, kName, faults)) {
    return fault;
  }
  const std::uint64_t end = m.rows[m.rows.size() - 1][1];
  if (auto fault = schema::check_bands(m.ko_bands, end, kKey, "ko_bands", kName, faults)) {
    return fault;
  }
  if (auto fault = schema::check_bands(m.otsu_bands, end, kKey, "otsu_bands", kName, faults)) {
    return fault;
  }
  const auto& b = p.bonus_table;
  if (b.rates.empty() || b.otsu_rates.empty()) {
    return faults.at("bonus_table", "賞与の算出率の表に率がありません");
  }
  for (std::size_t d = 0; d < b.ko_from.size(); ++d) {
    if (auto fault =
            check_column(b.ko_from[d], b.rates.size(), fmt::format("bonus_table.ko_from[{}]", d), faults)) {
      return fault;
    }
  }
  if (auto fault = check_column(b.otsu_from, b.otsu_rates.size(), "bonus_table.otsu_from", faults)) {
    return fault;
  }
  const auto& e = p.electronic_rule;
  if (auto fault = check_bounds(e.employment_income_deduction, "employment_income_deduction", faults)) {
    return fault;
  }
  if (auto fault = check_bounds(e.basic_deduction, "basic_deduction", faults)) {
    return fault;
  }
  return check_bounds(e.tax_brackets, "tax_brackets", faults);
}

core::PayrollWithholdingParams convert_tables(const schema::Params& p) {
  core::PayrollWithholdingParams params;
  params.label = std::string(p.label);

  const auto& m = p.monthly_table;
  auto& monthly = params.monthly;
  monthly.ko_zero_below = m.ko_zero_below;
  monthly.otsu_below_rate = m.otsu_below_rate.to_rate();
  monthly.rows.reserve(m.rows.size());
  for (const auto& row : m.rows) {
    core::MonthlyTableRow& out = monthly.rows.emplace_back();
    out.from = row[0];
    out.until = row[1];
    std::copy(row.begin() + 2, row.begin() + 10, out.ko.begin());
    out.otsu = row[10];
  }
  schema::convert_bands(m.ko_bands, monthly.ko_bands);
  schema::convert_bands(m.otsu_bands, monthly.otsu_bands);
  monthly.dependent_deduction_per_person = m.dependent_deduction_per_person;

  const auto& b = p.bonus_table;
  auto& bonus = params.bonus;
  bonus.rates.reserve(b.rates.size());
  for (const auto& rate : b.rates) {
    bonus.rates.push_back(rate.to_rate());
  }
  for (std::size_t d = 0; d < b.ko_from.size(); ++d) {
    bonus.ko_from[d].assign(b.ko_from[d].begin(), b.ko_from[d].end());
  }
  bonus.otsu_rates.reserve(b.otsu_rates.size());
  for (const auto& rate : b.otsu_rates) {
    bonus.otsu_rates.push_back(rate.to_rate());
  }
  bonus.otsu_from.assign(b.otsu_from.begin(), b.otsu_from.end());

  const auto& e = p.electronic_rule;
  auto& electronic = params.electronic;
  electronic.employment_income_deduction.reserve(e.employment_income_deduction.size());
  for (const auto& line : e.employment_income_deduction) {
    electronic.employment_income_deduction.push_back(
        {line.up_to, line.rate.to_rate(), line.plus, line.minus});
  }
  electronic.dependent_deduction = e.dependent_deduction;
  electronic.basic_deduction.reserve(e.basic_deduction.size());
  for (const auto& line : e.basic_deduction) {
    electronic.basic_deduction.push_back({line.up_to, line.amount});
  }
  electronic.tax_brackets.reserve(e.tax_brackets.size());
  for (const auto& line : e.tax_brackets) {
    electronic.tax_brackets.push_back({line.up_to, line.rate.to_rate(), line.deduction});
  }
  return params;
}

// The index of periods on the loading frame: its history is checked and
// selected like any other, and the conversion of the period in force reads
// the table document it names. Only that document is read, so there is no
// sweep: the table document's own faults are found as it is converted.
struct PayrollWithholdingLoading {
  using Schema = schema::Index;
  using Params = core::PayrollWithholdingParams;

  static constexpr LoadRules rules{.sweep = Sweep::None};

  std::optional<PayrollTablesText> tables_override;

  [[nodiscard]] core::Result<Params> convert(const schema::IndexEntry& period) const {
    return schema::with_table_document<schema::Tables, Params>(
        payroll_withholding_document().path, period, tables_override,
        [](const schema::HistoryEntry& own, const TableFaults& faults) -> core::Result<Params> {
          if (auto zero = find_zero_denominator(own.params, faults)) {
            return core::fail(std::move(*zero));
          }
          if (auto fault = check_tables(own.params, faults)) {
            return core::fail(std::move(*fault));
          }
          return convert_tables(own.params);
        });
  }
};

}  // namespace

core::Result<LawBook<core::PayrollWithholdingParams>> load_payroll_withholding_book(
    const BookRequest& request, std::optional<PayrollTablesText> tables) {
  return load_book(request, payroll_withholding_document(), PayrollWithholdingLoading{tables});
}

}  // namespace tavro::registry
