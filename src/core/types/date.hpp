#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavro::core {

// The date on which the law is applied. Building one checks nothing: the C
// interface passes the caller's triple through unchanged, and every loader
// and calculator calls validate() before using it.
struct LegalDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;

  // Fails with InputError::InvalidDate naming the first field that is wrong:
  // year, then month, then day.
  [[nodiscard]] std::expected<void, InputError> validate() const;

  // YYYY-MM-DD with minimum widths 4, 2, 2; printed as supplied, valid or not.
  [[nodiscard]] std::string to_date_str() const;

  // Reads exactly YYYY-MM-DD where a field may also be written with a leading
  // plus sign in place of its first digit (+999-01-01); absent for anything
  // that is not a real calendar date from year 1 on.
  [[nodiscard]] static std::optional<LegalDate> from_date_str(std::string_view text);

  // The following calendar day; only meaningful for a valid date.
  [[nodiscard]] LegalDate next_day() const;

  friend bool operator==(const LegalDate&, const LegalDate&) = default;
};

[[nodiscard]] bool is_leap_year(std::uint32_t year) noexcept;
[[nodiscard]] std::uint8_t days_in_month(std::uint32_t year, std::uint8_t month) noexcept;

// Longest text to_date_str() can produce: a five-digit year, a month and a day
// of up to three digits each (an invalid date is printed as supplied), and the
// two hyphens.
inline constexpr std::size_t kMaxDateTextLength = 13;

// to_date_str() without allocating, for the selection of a period on every
// call. Returns the number of bytes written into `out`.
std::size_t write_date_text(const LegalDate& date, char (&out)[kMaxDateTextLength]) noexcept;

}  // namespace tavro::core
