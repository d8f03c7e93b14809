#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// consumption_tax/consumption_tax.json, key by key. The top-level
// `description` is not read.
namespace tavro::registry::consumption_tax {

struct Citation {
  std::string_view law_id;
  std::string_view law_name;
  std::uint16_t article = 0;
  std::optional<std::uint16_t> paragraph;
  std::string_view ministry;
};

struct ParamsEntry {
  Fraction standard_rate;
  std::optional<Fraction> reduced_rate;  // absent where the period has none
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  Citation citation;        // informative only
  ParamsEntry params;
};

struct Registry {
  std::string_view domain;
  std::vector<HistoryEntry> history;
};

}  // namespace tavro::registry::consumption_tax

namespace tavro::registry::json {

template <>
struct Fields<consumption_tax::Citation> {
  using T = consumption_tax::Citation;
  static constexpr auto list = std::tuple{
      field("law_id", &T::law_id),       field("law_name", &T::law_name), field("article", &T::article),
      field("paragraph", &T::paragraph), field("ministry", &T::ministry),
  };
};

template <>
struct Fields<consumption_tax::ParamsEntry> {
  using T = consumption_tax::ParamsEntry;
  static constexpr auto list = std::tuple{
      field("standard_rate", &T::standard_rate),
      field("reduced_rate", &T::reduced_rate),
  };
};

template <>
struct Fields<consumption_tax::HistoryEntry> {
  using T = consumption_tax::HistoryEntry;
  static constexpr auto list = std::tuple{
      field("effective_from", &T::effective_from),
      field("effective_until", &T::effective_until),
      field("status", &T::status),
      field("citation", &T::citation),
      field("params", &T::params),
  };
};

template <>
struct Fields<consumption_tax::Registry> {
  using T = consumption_tax::Registry;
  static constexpr auto list = std::tuple{
      field("domain", &T::domain),
      field("history", &T::history),
  };
};

}  // namespace tavro::registry::json
