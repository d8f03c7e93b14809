#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "registry/builtin.hpp"
#include "registry/errors.hpp"

// How the social insurance loaders name a fault of their documents.
namespace tavro::registry::social_insurance {

// The path of a zero denominator in period i, its params' key as the
// document writes it: kyokai_kenpo/history[2]/params.health_rates[12].rate.denom.
[[nodiscard]] inline std::string zero_path(std::string_view domain, std::size_t i, std::string_view where) {
  return fmt::format("{}/history[{}]/params.{}.denom", domain, i, where);
}

// A table the calculations could not rely on, in the period that starts on
// `from`, at `where` in its params.
[[nodiscard]] inline core::TavroError table_fault(const BuiltinDocument& document, std::string_view from,
                                                  std::string_view where, std::string_view reason) {
  return parse_error(document.path, fmt::format("{}から適用する期間の params.{}: {}", from, where, reason));
}

}  // namespace tavro::registry::social_insurance
