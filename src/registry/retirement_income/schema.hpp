#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/income_tax/schema.hpp"
#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// income_tax/retirement_income.json, key by key.
namespace tavro::registry::retirement_income {

struct Citation {  // informative only
  std::string_view law_name;
  std::string_view articles;
};

struct Deduction {
  std::uint64_t per_year = 0;
  std::uint16_t first_years = 0;
  std::uint64_t per_year_beyond = 0;
  std::uint64_t minimum = 0;
  std::uint64_t disability_addition = 0;
};

struct ShortService {
  std::uint16_t max_years = 0;
  std::uint64_t half_limit = 0;
};

struct Params {
  std::string_view label;  // informative only
  Deduction deduction;
  std::optional<std::uint16_t> officer_max_years;
  std::optional<ShortService> short_service;
  std::uint64_t taxable_income_unit = 0;
  json::List<income_tax::IncomeTaxBracketEntry> brackets;
  Fraction surtax_factor;
  Fraction no_declaration_rate;
  Fraction municipal_rate;
  Fraction prefectural_rate;
  std::uint64_t resident_tax_unit = 0;
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  Citation citation;
  Params params;
};

using Document = LawDocument<HistoryEntry>;

}  // namespace tavro::registry::retirement_income

namespace tavro::registry::json {

template <>
struct Fields<retirement_income::Citation> {
  using T = retirement_income::Citation;
  static constexpr auto list = std::tuple{field("law_name", &T::law_name), field("articles", &T::articles)};
};

template <>
struct Fields<retirement_income::Deduction> {
  using T = retirement_income::Deduction;
  static constexpr auto list = std::tuple{
      field("per_year", &T::per_year),
      field("first_years", &T::first_years),
      field("per_year_beyond", &T::per_year_beyond),
      field("minimum", &T::minimum),
      field("disability_addition", &T::disability_addition),
  };
};

template <>
struct Fields<retirement_income::ShortService> {
  using T = retirement_income::ShortService;
  static constexpr auto list =
      std::tuple{field("max_years", &T::max_years), field("half_limit", &T::half_limit)};
};

template <>
struct Fields<retirement_income::Params> {
  using T = retirement_income::Params;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("deduction", &T::deduction),
      field("officer_max_years", &T::officer_max_years),
      field("short_service", &T::short_service),
      field("taxable_income_unit", &T::taxable_income_unit),
      field("brackets", &T::brackets),
      field("surtax_factor", &T::surtax_factor),
      field("no_declaration_rate", &T::no_declaration_rate),
      field("municipal_rate", &T::municipal_rate),
      field("prefectural_rate", &T::prefectural_rate),
      field("resident_tax_unit", &T::resident_tax_unit),
  };
};

template <>
struct Fields<retirement_income::HistoryEntry> {
  using T = retirement_income::HistoryEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
