#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/payroll_withholding/schema.hpp"
#include "registry/schema_common.hpp"

// withholding_tax/daily_<year>.json, the daily table (日額表) of one period,
// key by key: a document of its own, so that the salary and bonus calls,
// which read the monthly tables, never parse it.
namespace tavro::registry::payroll_withholding {

struct DailyCitation {  // informative only
  std::string_view law_name;
  std::uint16_t article = 0;
  std::optional<std::uint16_t> paragraph;
  std::string_view tables;
};

// A row as the NTA prints it: 以上, 未満, 甲 for 0 to 7 dependents, 乙, 丙.
using DailyRow = std::array<std::uint64_t, 12>;

struct DailyTable {
  std::uint64_t ko_zero_below = 0;
  Fraction otsu_below_rate;
  json::List<DailyRow> rows;
  json::List<KoBand> ko_bands;
  json::List<OtsuBand> otsu_bands;
  json::List<OtsuBand> hei_bands;
  std::uint64_t dependent_deduction_per_person = 0;
  std::optional<std::uint64_t> otsu_deduction_per_person;
};

struct DailyParams {
  std::string_view label;
  DailyTable daily_table;
};

struct DailyEntry : PeriodDates {
  std::string_view status;  // informative only
  DailyCitation citation;
  DailyParams params;
};

using DailyDocument = LawDocument<DailyEntry>;

}  // namespace tavro::registry::payroll_withholding

namespace tavro::registry::json {

template <>
struct Fields<payroll_withholding::DailyCitation> {
  using T = payroll_withholding::DailyCitation;
  static constexpr auto list = std::tuple{
      field("law_name", &T::law_name),
      field("article", &T::article),
      field("paragraph", &T::paragraph),
      field("tables", &T::tables),
  };
};

template <>
struct Fields<payroll_withholding::DailyTable> {
  using T = payroll_withholding::DailyTable;
  static constexpr auto list = std::tuple{
      field("ko_zero_below", &T::ko_zero_below),
      field("otsu_below_rate", &T::otsu_below_rate),
      field("rows", &T::rows),
      field("ko_bands", &T::ko_bands),
      field("otsu_bands", &T::otsu_bands),
      field("hei_bands", &T::hei_bands),
      field("dependent_deduction_per_person", &T::dependent_deduction_per_person),
      field("otsu_deduction_per_person", &T::otsu_deduction_per_person),
  };
};

template <>
struct Fields<payroll_withholding::DailyParams> {
  using T = payroll_withholding::DailyParams;
  static constexpr auto list = std::tuple{field("label", &T::label), field("daily_table", &T::daily_table)};
};

template <>
struct Fields<payroll_withholding::DailyEntry> {
  using T = payroll_withholding::DailyEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
