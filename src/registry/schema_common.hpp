#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/types/rate.hpp"
#include "registry/json/schema.hpp"

namespace tavro::registry {

// A rate as written in a law document: { "numer": n, "denom": d }. A zero
// denominator is read here and rejected by each loader with its own path.
struct Fraction {
  std::uint64_t numer = 0;
  std::uint64_t denom = 0;

  [[nodiscard]] core::Rate to_rate() const { return core::Rate{numer, denom}; }
};

// The dates of one period of law, as texts. Every document's period record
// starts with these two keys.
struct PeriodDates {
  std::string_view effective_from;
  std::optional<std::string_view> effective_until;  // absent: open-ended
};

}  // namespace tavro::registry

template <>
struct tavro::registry::json::Fields<tavro::registry::Fraction> {
  static constexpr auto list = std::tuple{
      field("numer", &Fraction::numer),
      field("denom", &Fraction::denom),
  };
};
