#pragma once

#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// consumption_tax/consumption_tax.json, key by key. The top-level
// `description` is not read.
namespace tavro::registry::consumption_tax {

struct ParamsEntry {
  Fraction standard_rate;
  std::optional<Fraction> reduced_rate;  // absent where the period has none
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  CitationEntry citation;   // informative only
  ParamsEntry params;
};

using Registry = LawDocument<HistoryEntry>;

}  // namespace tavro::registry::consumption_tax

namespace tavro::registry::json {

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
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
