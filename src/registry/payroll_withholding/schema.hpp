#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// withholding_tax/payroll_withholding.json, the periods and the document of
// each, and withholding_tax/payroll_<year>.json, the tables of one period,
// key by key.
namespace tavro::registry::payroll_withholding {

// ---- the index ----

struct IndexParams {
  std::string_view tables;  // the relative path of the period's table document
};

struct IndexEntry : PeriodDates {
  std::string_view status;  // informative only
  IndexParams params;
};

using Index = LawDocument<IndexEntry>;

// ---- a table document ----

struct Citation {  // informative only
  std::string_view law_name;
  std::uint16_t article = 0;
  std::optional<std::uint16_t> paragraph;
  std::string_view tables;
  std::string_view electronic_rule;
};

// A row as the NTA prints it: 以上, 未満, 甲 for 0 to 7 dependents, 乙.
using MonthlyRow = std::array<std::uint64_t, 11>;

struct KoBand {
  std::uint64_t from = 0;
  std::array<std::uint64_t, 8> tax{};
  Fraction excess_rate;
};

struct OtsuBand {
  std::uint64_t from = 0;
  std::uint64_t tax = 0;
  Fraction excess_rate;
};

struct MonthlyTable {
  std::uint64_t ko_zero_below = 0;
  Fraction otsu_below_rate;
  json::List<MonthlyRow> rows;
  json::List<KoBand> ko_bands;
  json::List<OtsuBand> otsu_bands;
  std::uint64_t dependent_deduction_per_person = 0;
};

struct BonusTable {
  json::List<Fraction> rates;
  std::array<json::List<std::uint64_t>, 8> ko_from;
  json::List<Fraction> otsu_rates;
  json::List<std::uint64_t> otsu_from;
};

struct EmploymentIncomeDeductionLine {
  std::optional<std::uint64_t> up_to;
  Fraction rate;
  std::uint64_t plus = 0;
  std::uint64_t minus = 0;
};

struct BasicDeductionLine {
  std::optional<std::uint64_t> up_to;
  std::uint64_t amount = 0;
};

struct TaxBracket {
  std::optional<std::uint64_t> up_to;
  Fraction rate;
  std::uint64_t deduction = 0;
};

struct ElectronicRule {
  json::List<EmploymentIncomeDeductionLine> employment_income_deduction;
  std::uint64_t dependent_deduction = 0;
  json::List<BasicDeductionLine> basic_deduction;
  json::List<TaxBracket> tax_brackets;
};

struct Params {
  std::string_view label;
  MonthlyTable monthly_table;
  BonusTable bonus_table;
  ElectronicRule electronic_rule;
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  Citation citation;
  Params params;
};

using Tables = LawDocument<HistoryEntry>;

}  // namespace tavro::registry::payroll_withholding

namespace tavro::registry::json {

template <>
struct Fields<payroll_withholding::IndexParams> {
  using T = payroll_withholding::IndexParams;
  static constexpr auto list = std::tuple{field("tables", &T::tables)};
};

template <>
struct Fields<payroll_withholding::IndexEntry> {
  using T = payroll_withholding::IndexEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("params", &T::params));
};

template <>
struct Fields<payroll_withholding::Citation> {
  using T = payroll_withholding::Citation;
  static constexpr auto list = std::tuple{
      field("law_name", &T::law_name),
      field("article", &T::article),
      field("paragraph", &T::paragraph),
      field("tables", &T::tables),
      field("electronic_rule", &T::electronic_rule),
  };
};

template <>
struct Fields<payroll_withholding::KoBand> {
  using T = payroll_withholding::KoBand;
  static constexpr auto list =
      std::tuple{field("from", &T::from), field("tax", &T::tax), field("excess_rate", &T::excess_rate)};
};

template <>
struct Fields<payroll_withholding::OtsuBand> {
  using T = payroll_withholding::OtsuBand;
  static constexpr auto list =
      std::tuple{field("from", &T::from), field("tax", &T::tax), field("excess_rate", &T::excess_rate)};
};

template <>
struct Fields<payroll_withholding::MonthlyTable> {
  using T = payroll_withholding::MonthlyTable;
  static constexpr auto list = std::tuple{
      field("ko_zero_below", &T::ko_zero_below),
      field("otsu_below_rate", &T::otsu_below_rate),
      field("rows", &T::rows),
      field("ko_bands", &T::ko_bands),
      field("otsu_bands", &T::otsu_bands),
      field("dependent_deduction_per_person", &T::dependent_deduction_per_person),
  };
};

template <>
struct Fields<payroll_withholding::BonusTable> {
  using T = payroll_withholding::BonusTable;
  static constexpr auto list = std::tuple{
      field("rates", &T::rates),
      field("ko_from", &T::ko_from),
      field("otsu_rates", &T::otsu_rates),
      field("otsu_from", &T::otsu_from),
  };
};

template <>
struct Fields<payroll_withholding::EmploymentIncomeDeductionLine> {
  using T = payroll_withholding::EmploymentIncomeDeductionLine;
  static constexpr auto list = std::tuple{field("up_to", &T::up_to), field("rate", &T::rate),
                                          field("plus", &T::plus), field("minus", &T::minus)};
};

template <>
struct Fields<payroll_withholding::BasicDeductionLine> {
  using T = payroll_withholding::BasicDeductionLine;
  static constexpr auto list = std::tuple{field("up_to", &T::up_to), field("amount", &T::amount)};
};

template <>
struct Fields<payroll_withholding::TaxBracket> {
  using T = payroll_withholding::TaxBracket;
  static constexpr auto list =
      std::tuple{field("up_to", &T::up_to), field("rate", &T::rate), field("deduction", &T::deduction)};
};

template <>
struct Fields<payroll_withholding::ElectronicRule> {
  using T = payroll_withholding::ElectronicRule;
  static constexpr auto list = std::tuple{
      field("employment_income_deduction", &T::employment_income_deduction),
      field("dependent_deduction", &T::dependent_deduction),
      field("basic_deduction", &T::basic_deduction),
      field("tax_brackets", &T::tax_brackets),
  };
};

template <>
struct Fields<payroll_withholding::Params> {
  using T = payroll_withholding::Params;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("monthly_table", &T::monthly_table),
      field("bonus_table", &T::bonus_table),
      field("electronic_rule", &T::electronic_rule),
  };
};

template <>
struct Fields<payroll_withholding::HistoryEntry> {
  using T = payroll_withholding::HistoryEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
