#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// real_estate/brokerage_fee.json, key by key. The top-level `description`
// and the citations' `item` and `notice_date` are not read.
namespace tavro::registry::real_estate {

struct TierParam {
  std::string_view label;
  std::uint64_t price_from = 0;
  std::optional<std::uint64_t> price_to_inclusive;  // absent: no upper bound
  Fraction rate;
};

struct LowCostSpecialParam {
  std::uint64_t price_ceiling_inclusive = 0;
  std::uint64_t fee_ceiling_exclusive_tax = 0;
  bool seller_only = false;
};

struct ParamsEntry {
  json::List<TierParam> tiers;
  std::optional<LowCostSpecialParam> low_cost_special;  // absent where the period has none
};

struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  CitationEntry citation;   // informative only
  ParamsEntry params;
};

using BrokerageFeeRegistry = LawDocument<HistoryEntry>;

}  // namespace tavro::registry::real_estate

namespace tavro::registry::json {

template <>
struct Fields<real_estate::TierParam> {
  using T = real_estate::TierParam;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("price_from", &T::price_from),
      field("price_to_inclusive", &T::price_to_inclusive),
      field("rate", &T::rate),
  };
};

template <>
struct Fields<real_estate::LowCostSpecialParam> {
  using T = real_estate::LowCostSpecialParam;
  static constexpr auto list = std::tuple{
      field("price_ceiling_inclusive", &T::price_ceiling_inclusive),
      field("fee_ceiling_exclusive_tax", &T::fee_ceiling_exclusive_tax),
      field("seller_only", &T::seller_only),
  };
};

template <>
struct Fields<real_estate::ParamsEntry> {
  using T = real_estate::ParamsEntry;
  static constexpr auto list = std::tuple{
      field("tiers", &T::tiers),
      field("low_cost_special", &T::low_cost_special),
  };
};

template <>
struct Fields<real_estate::HistoryEntry> {
  using T = real_estate::HistoryEntry;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

}  // namespace tavro::registry::json
