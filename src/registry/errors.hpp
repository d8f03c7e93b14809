#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

// The errors the loaders raise, built in one place: the registry errors of a
// document, and the input error of a date no period of law covers.
namespace tavro::registry {

[[nodiscard]] inline core::TavroError date_out_of_range(std::string_view date_text) {
  return core::InputError{core::InputError::DateOutOfRange{std::string(date_text)}};
}

[[nodiscard]] inline core::TavroError parse_error(std::string_view document_path, std::string cause) {
  return core::RegistryError{core::RegistryError::ParseError{std::string(document_path), std::move(cause)}};
}

[[nodiscard]] inline core::TavroError zero_denominator(std::string path) {
  return core::RegistryError{core::RegistryError::ZeroDenominator{std::move(path)}};
}

[[nodiscard]] inline core::TavroError invalid_date_format(std::string_view domain, std::string_view value) {
  return core::RegistryError{core::RegistryError::InvalidDateFormat{std::string(domain), std::string(value)}};
}

[[nodiscard]] inline core::TavroError period_overlap(std::string_view domain, std::string_view from,
                                                     std::string_view until) {
  return core::RegistryError{
      core::RegistryError::PeriodOverlap{std::string(domain), std::string(from), std::string(until)}};
}

[[nodiscard]] inline core::TavroError period_gap(std::string_view domain, std::string_view end,
                                                 std::string_view next_start) {
  return core::RegistryError{
      core::RegistryError::PeriodGap{std::string(domain), std::string(end), std::string(next_start)}};
}

}  // namespace tavro::registry
