#include "core/types/date.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace tavro::core {

std::expected<void, InputError> LegalDate::invalid_date() const {
  auto invalid = [this](std::string reason) {
    return std::unexpected(InputError{InputError::InvalidDate{to_date_str(), std::move(reason)}});
  };
  if (year == 0) {
    return invalid("年は1以上を指定してください");
  }
  if (month < 1 || month > 12) {
    return invalid("月は1〜12で指定してください");
  }
  if (day == 0) {
    return invalid("日は1以上を指定してください");
  }
  // Called only for a date is_valid() refused: what is left is a day past
  // the month's end.
  return invalid(fmt::format("指定された月の日数を超えています: max_day={}", days_in_month(year, month)));
}

std::size_t write_date_text(const LegalDate& date, char (&out)[kMaxDateTextLength]) noexcept {
  if (date.year < 10000 && date.month < 100 && date.day < 100) {
    // YYYY-MM-DD, as every valid date is written: a pair of digits at a time.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const auto pair = [&out](std::size_t at, unsigned value) {
      std::memcpy(out + at, kPairs + 2 * value, 2);
    };
    pair(0, date.year / 100U);
    pair(2, date.year % 100U);
    out[4] = '-';
    pair(5, date.month);
    out[7] = '-';
    pair(8, date.day);
    return 10;
  }
  std::size_t n = 0;
  const unsigned year = date.year;
  if (year >= 10000) {
    out[n++] = static_cast<char>('0' + year / 10000);
  }
  out[n++] = static_cast<char>('0' + year / 1000 % 10);
  out[n++] = static_cast<char>('0' + year / 100 % 10);
  out[n++] = static_cast<char>('0' + year / 10 % 10);
  out[n++] = static_cast<char>('0' + year % 10);
  out[n++] = '-';
  auto two_or_more = [&](unsigned value) {
    if (value >= 100) {
      out[n++] = static_cast<char>('0' + value / 100);
    }
    out[n++] = static_cast<char>('0' + value / 10 % 10);
    out[n++] = static_cast<char>('0' + value % 10);
  };
  two_or_more(date.month);
  out[n++] = '-';
  two_or_more(date.day);
  return n;
}

std::string LegalDate::to_date_str() const {
  char text[kMaxDateTextLength];
  return std::string(text, write_date_text(*this, text));
}

namespace {

// One field of a date text: ASCII digits, as many as written, with at most
// one plus sign in front, and a value that fits in 32 bits.
std::optional<std::uint32_t> read_field(std::string_view field) noexcept {
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
  }
  if (field.empty()) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    if (__builtin_mul_overflow(value, 10U, &value) ||
        __builtin_add_overflow(value, static_cast<std::uint32_t>(c - '0'), &value)) {
      return std::nullopt;
    }
  }
  return value;
}

// Whether a fixed-form text (hyphens at 4 and 7, ten bytes) has nothing but
// digits in its fields.
[[gnu::always_inline]] inline bool plain_digits(std::string_view text) noexcept {
  const auto digit = [text](std::size_t i) { return static_cast<unsigned char>(text[i] - '0') <= 9; };
  return digit(0) && digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9);
}

// The calendar's next-day rule, on fields as wide as the caller keeps them.
template <class Year, class Field>
void advance_one_day(Year& year, Field& month, Field& day) noexcept {
  if (day < days_in_month(static_cast<std::uint32_t>(year), static_cast<std::uint8_t>(month))) {
    ++day;
  } else if (month < 12) {
    ++month;
    day = 1;
  } else {
    ++year;
    month = 1;
    day = 1;
  }
}

}  // namespace

std::optional<CalendarDate> read_date_text(std::string_view text, DateTextForm form) noexcept {
  std::size_t first = 4;
  std::size_t second = 7;
  if (form == DateTextForm::Fixed) {
    if (text.size() != 10 || text[first] != '-' || text[second] != '-') {
      return std::nullopt;
    }
  } else {
    first = text.find('-');
    second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos) {
      return std::nullopt;
    }
  }
  std::optional<std::uint32_t> year;
  std::optional<std::uint32_t> month;
  std::optional<std::uint32_t> day;
  if (form == DateTextForm::Fixed && plain_digits(text)) {
    // YYYY-MM-DD in digits, as every document writes its dates and every
    // period check reads them: read in place.
    const auto digit = [text](std::size_t i) { return static_cast<std::uint32_t>(text[i] - '0'); };
    year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    month = digit(5) * 10 + digit(6);
    day = digit(8) * 10 + digit(9);
  } else {
    year = read_field(text.substr(0, first));
    month = read_field(text.substr(first + 1, second - first - 1));
    day = read_field(text.substr(second + 1));
  }
  if (!year || !month || !day || *month < 1 || *month > 12) {
    return std::nullopt;
  }
  if (form == DateTextForm::Fixed && *year < 1) {
    return std::nullopt;
  }
  const auto month8 = static_cast<std::uint8_t>(*month);
  if (*day < 1 || *day > days_in_month(*year, month8)) {
    return std::nullopt;
  }
  return CalendarDate{*year, month8, static_cast<std::uint8_t>(*day)};
}

std::optional<LegalDate> LegalDate::from_date_str(std::string_view text) {
  const auto date = read_date_text(text, DateTextForm::Fixed);
  if (!date) {
    return std::nullopt;
  }
  // A fixed four-digit year fits.
  return LegalDate{static_cast<std::uint16_t>(date->year), date->month, date->day};
}

LegalDate LegalDate::next_day() const {
  LegalDate next = *this;
  advance_one_day(next.year, next.month, next.day);
  return next;
}

std::string next_day_text(const CalendarDate& date) {
  std::uint64_t year = date.year;
  unsigned month = date.month;
  unsigned day = date.day;
  advance_one_day(year, month, day);
  if (year <= 9999) {
    // The usual four-digit year, its digits written in place.
    const char text[10] = {static_cast<char>('0' + year / 1000),
                           static_cast<char>('0' + year / 100 % 10),
                           static_cast<char>('0' + year / 10 % 10),
                           static_cast<char>('0' + year % 10),
                           '-',
                           static_cast<char>('0' + month / 10),
                           static_cast<char>('0' + month % 10),
                           '-',
                           static_cast<char>('0' + day / 10),
                           static_cast<char>('0' + day % 10)};
    return std::string(text, sizeof text);
  }
  // Written directly: a period check does this on every call.
  char text[20 + 6];
  char* at = text;
  const auto zero_padded = [&at](std::uint64_t value, std::size_t width) {
    char digits[20];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    for (auto length = static_cast<std::size_t>(written.ptr - digits); length < width; ++length) {
      *at++ = '0';
    }
    at = std::copy(digits, written.ptr, at);
  };
  zero_padded(year, 4);
  *at++ = '-';
  zero_padded(month, 2);
  *at++ = '-';
  zero_padded(day, 2);
  return std::string(text, at);
}

bool is_next_day_text(const CalendarDate& date, std::string_view text) {
  std::uint64_t year = date.year;
  unsigned month = date.month;
  unsigned day = date.day;
  advance_one_day(year, month, day);
  if (year > 9999) {
    return next_day_text(date) == text;
  }
  // A four-digit year: the text must be YYYY-MM-DD in digits, field for field.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !plain_digits(text)) {
    return false;
  }
  const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  return digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3) == year &&
         digit(5) * 10 + digit(6) == month && digit(8) * 10 + digit(9) == day;
}

std::optional<bool> fixed_next_day_is(std::string_view end, std::string_view next) {
  if (end.size() != 10 || end[4] != '-' || end[7] != '-' || !plain_digits(end)) {
    const auto date = read_date_text(end, DateTextForm::Fixed);
    if (!date) {
      return std::nullopt;
    }
    return is_next_day_text(*date, next);
  }
  const auto digit = [end](std::size_t i) { return static_cast<unsigned>(end[i] - '0'); };
  const unsigned year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
  const unsigned month = digit(5) * 10 + digit(6);
  const unsigned day = digit(8) * 10 + digit(9);
  if (year < 1 || month < 1 || month > 12 || day < 1) {
    return std::nullopt;
  }
  const unsigned last = days_in_month(year, static_cast<std::uint8_t>(month));
  if (day > last) {
    return std::nullopt;
  }
  if (next.size() != 10) {
    // The next day of a four-digit year is ten bytes long, but for 9999-12-31.
    return year == 9999 && month == 12 && day == 31 && next == "10000-01-01";
  }
  // The end's text edited into the next day's: its day, else its month and
  // day, else all of it.
  char text[10];
  std::memcpy(text, end.data(), sizeof text);
  const auto put_two = [&text](std::size_t at, unsigned value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  if (day < last) {
    put_two(8, day + 1);
  } else if (month < 12) {
    put_two(5, month + 1);
    put_two(8, 1);
  } else if (year < 9999) {
    const unsigned following = year + 1;
    put_two(0, following / 100);
    put_two(2, following % 100);
    put_two(5, 1);
    put_two(8, 1);
  } else {
    return false;  // 10000-01-01 is no ten-byte text
  }
  // Ten bytes as a word and a half-word, not a call.
  std::uint64_t head = 0;
  std::uint64_t next_head = 0;
  std::uint16_t tail = 0;
  std::uint16_t next_tail = 0;
  std::memcpy(&head, text, sizeof head);
  std::memcpy(&next_head, next.data(), sizeof next_head);
  std::memcpy(&tail, text + sizeof head, sizeof tail);
  std::memcpy(&next_tail, next.data() + sizeof next_head, sizeof next_tail);
  return head == next_head && tail == next_tail;
}

}  // namespace tavro::core
