#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// withholding_tax/withholding_tax.json, key by key.
namespace tavro::registry::withholding_tax {

struct Citation {
  std::string_view law_name;
  std::uint16_t article = 0;
  std::optional<std::uint16_t> paragraph;
};

// How a category's tax is computed. Only `two_tier` is known; the loader
// rejects any other kind of the period it converts.
struct Method {
  std::string_view kind;
  std::uint64_t threshold = 0;  // the first tier runs up to and including it
  Fraction base_rate;
  Fraction excess_rate;
};

struct CategoryEntry {
  std::string_view code;  // read into a category only for the selected period
  std::string_view label;
  Method method;
  std::optional<std::uint64_t> submission_prize_exemption_threshold;
};

struct ParamsEntry {
  json::List<CategoryEntry> categories;
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  Citation citation;        // informative only
  ParamsEntry params;
};

using Registry = LawDocument<HistoryEntry>;

}  // namespace tavro::registry::withholding_tax

namespace tavro::registry::json {

template <>
struct Fields<withholding_tax::Citation> {
  using T = withholding_tax::Citation;
  static constexpr auto list = std::tuple{
      field("law_name", &T::law_name),
      field("article", &T::article),
      field("paragraph", &T::paragraph),
  };
};

template <>
struct Fields<withholding_tax::Method> {
  using T = withholding_tax::Method;
  static constexpr auto list = std::tuple{
      field("kind", &T::kind),
      field("threshold", &T::threshold),
      field("base_rate", &T::base_rate),
      field("excess_rate", &T::excess_rate),
  };
};

template <>
struct Fields<withholding_tax::CategoryEntry> {
  using T = withholding_tax::CategoryEntry;
  static constexpr auto list = std::tuple{
      field("code", &T::code),
      field("label", &T::label),
      field("method", &T::method),
      field("submission_prize_exemption_threshold", &T::submission_prize_exemption_threshold),
  };
};

template <>
struct Fields<withholding_tax::ParamsEntry> {
  using T = withholding_tax::ParamsEntry;
  static constexpr auto list = std::tuple{
      field("categories", &T::categories),
  };
};

template <>
struct Fields<withholding_tax::HistoryEntry> {
  using T = withholding_tax::HistoryEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
