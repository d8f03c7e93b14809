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
  // year, then month, then day. Inline, since every call of every entry
  // checks its date at least once; the failure is written out of line.
  [[nodiscard]] std::expected<void, InputError> validate() const {
    if (is_valid()) [[likely]] {
      return {};
    }
    return invalid_date();
  }

  // Whether validate() succeeds.
  [[nodiscard]] constexpr bool is_valid() const noexcept;

  // YYYY-MM-DD with minimum widths 4, 2, 2; printed as supplied, valid or not.
  [[nodiscard]] std::string to_date_str() const;

  // Reads exactly YYYY-MM-DD where a field may also be written with a leading
  // plus sign in place of its first digit (+999-01-01); absent for anything
  // that is not a real calendar date from year 1 on.
  [[nodiscard]] static std::optional<LegalDate> from_date_str(std::string_view text);

  // The following calendar day; only meaningful for a valid date.
  [[nodiscard]] LegalDate next_day() const;

  friend bool operator==(const LegalDate&, const LegalDate&) = default;

 private:
  // The InvalidDate of a date that is not valid, built in the caller's
  // result.
  [[gnu::cold]] std::expected<void, InputError> invalid_date() const;
};

[[nodiscard]] constexpr bool is_leap_year(std::uint32_t year) noexcept {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

[[nodiscard]] constexpr std::uint8_t days_in_month(std::uint32_t year, std::uint8_t month) noexcept {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return is_leap_year(year) ? 29 : 28;
    default:
      return 31;
  }
}

constexpr bool LegalDate::is_valid() const noexcept {
  // Every month has its first 28 days, so most dates need nothing more. The
  // test is one value of the fields alone, so that a second check of the
  // same date (a lookup's, then a calculation's) is found to be the first.
  const bool ordinary = (year != 0) & (month - 1U < 12U) & (day - 1U < 28U);
  if (ordinary) [[likely]] {
    return true;
  }
  return year != 0 && month - 1U < 12U && day != 0 && day <= days_in_month(year, month);
}

// A calendar date read from a text. Its year is wider than a LegalDate's, so
// that a document's date is never cut down into another one.
struct CalendarDate {
  std::uint32_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// How a date text may be written. Both forms are year-month-day with a
// hyphen between the fields, each field digits with at most one plus sign in
// front, and both need a real month and a real day of that month.
enum class DateTextForm : std::uint8_t {
  // Exactly YYYY-MM-DD (the plus sign, where given, takes the place of the
  // first digit) and a year from 1: what from_date_str reads.
  Fixed,
  // Split at every hyphen into exactly three fields of any number of digits,
  // each an unsigned 32-bit number; year 0 is a year like any other.
  Wide,
};

// The one reader of date texts: absent for a text that is not a date of
// `form`.
[[nodiscard]] std::optional<CalendarDate> read_date_text(std::string_view text, DateTextForm form) noexcept;

// The text of the day after `date`, written as to_date_str writes a date. The
// year is carried whole: the day after 4294967295-12-31 is 4294967296-01-01.
[[nodiscard]] std::string next_day_text(const CalendarDate& date);

// Whether `text` is exactly next_day_text(date), mostly without writing it:
// every call checks that its document's periods follow each other.
[[nodiscard]] bool is_next_day_text(const CalendarDate& date, std::string_view text);

// Whether `next` is exactly the text of the day after `end`, a date text of
// the fixed form, or absent when `end` is no such date: the answer of
// read_date_text(end, Fixed) and is_next_day_text, found for the usual
// YYYY-MM-DD in digits by editing the end's own text into the next day's
// rather than reading both, since every call checks its document's periods.
[[nodiscard]] std::optional<bool> fixed_next_day_is(std::string_view end, std::string_view next);

// Longest text to_date_str() can produce: a five-digit year, a month and a day
// of up to three digits each (an invalid date is printed as supplied), and the
// two hyphens.
inline constexpr std::size_t kMaxDateTextLength = 13;

// to_date_str() without allocating, for the selection of a period on every
// call. Returns the number of bytes written into `out`.
std::size_t write_date_text(const LegalDate& date, char (&out)[kMaxDateTextLength]) noexcept;

}  // namespace tavro::core
