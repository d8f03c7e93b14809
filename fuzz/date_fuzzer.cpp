// The date reader and writer. from_date_str accepts exactly the texts an
// independent reading written here accepts (YYYY-MM-DD, each field digits or
// a plus sign and digits, a real calendar date from year 1 on), and what it
// reads is written back by to_date_str in canonical form and read again
// unchanged. From the other side, any year, month and day triple is written
// within the longest date text, and read back only when it is a date.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/types/date.hpp"
#include "fuzz_support.hpp"

namespace {

using tavro::core::LegalDate;
using tavro::fuzz::require;

// A field of `width` bytes: all digits, or '+' then digits.
std::optional<unsigned> field(std::string_view text) {
  std::size_t i = text.front() == '+' ? 1 : 0;
  unsigned value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

unsigned days_of(unsigned year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<LegalDate> expected_reading(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto year = field(text.substr(0, 4));
  const auto month = field(text.substr(5, 2));
  const auto day = field(text.substr(8, 2));
  if (!year || !month || !day || *year == 0 || *month == 0 || *month > 12 || *day == 0 ||
      *day > days_of(*year, *month)) {
    return std::nullopt;
  }
  return LegalDate{static_cast<std::uint16_t>(*year), static_cast<std::uint8_t>(*month),
                   static_cast<std::uint8_t>(*day)};
}

// YYYY-MM-DD with minimum widths, as the law documents write dates.
std::string canonical(const LegalDate& date) {
  std::string text;
  auto put = [&](unsigned value, std::size_t width) {
    std::string digits = std::to_string(value);
    text.append(width > digits.size() ? width - digits.size() : 0, '0');
    text += digits;
  };
  put(date.year, 4);
  text += '-';
  put(date.month, 2);
  text += '-';
  put(date.day, 2);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto read = LegalDate::from_date_str(text);
  const auto expected = expected_reading(text);
  require(read.has_value() == expected.has_value(), "from_date_str accepts what it should not, or refuses");
  if (read) {
    require(*read == *expected, "from_date_str read other fields");
    require(read->validate().has_value(), "a date read from text does not validate");
    const std::string written = read->to_date_str();
    require(written == canonical(*read), "to_date_str is not the canonical text");
    require(LegalDate::from_date_str(written) == read, "the written date does not read back");
  }

  // The first four bytes as a year, a month and a day.
  if (size >= 4) {
    const LegalDate date{static_cast<std::uint16_t>(data[0] | data[1] << 8), data[2], data[3]};
    const std::string written = date.to_date_str();
    require(written.size() <= tavro::core::kMaxDateTextLength, "a date text is longer than the longest");
    require(written == canonical(date), "to_date_str is not the canonical text");
    const bool is_date = date.validate().has_value();
    const bool four_digit_year = date.year <= 9999;
    require(LegalDate::from_date_str(written) ==
                (is_date && four_digit_year ? std::optional(date) : std::nullopt),
            "a written date reads back as something else");
    if (is_date && date.year < 65535) {
      const LegalDate next = date.next_day();
      require(next.validate().has_value(), "the day after a date is not a date");
      const bool rolls = date.day == days_of(date.year, date.month);
      require(rolls ? next.day == 1 : next.day == date.day + 1 && next.month == date.month,
              "the day after a date is not the next day");
    }
  }
  return 0;
}
