#include "core/types/date.hpp"

#include <fmt/format.h>

namespace tavro::core {

bool is_leap_year(std::uint32_t year) noexcept {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::uint8_t days_in_month(std::uint32_t year, std::uint8_t month) noexcept {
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

std::expected<void, InputError> LegalDate::validate() const {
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
  const auto max_day = days_in_month(year, month);
  if (day > max_day) {
    return invalid(fmt::format("指定された月の日数を超えています: max_day={}", max_day));
  }
  return {};
}

std::size_t write_date_text(const LegalDate& date, char (&out)[kMaxDateTextLength]) noexcept {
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

// One field of a date text: all ASCII digits, or a plus sign followed by
// ASCII digits.
std::optional<unsigned> read_field(std::string_view field) {
  if (field.front() == '+') {
    field.remove_prefix(1);
  }
  unsigned value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

}  // namespace

std::optional<LegalDate> LegalDate::from_date_str(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto year = read_field(text.substr(0, 4));
  const auto month = read_field(text.substr(5, 2));
  const auto day = read_field(text.substr(8, 2));
  if (!year || !month || !day) {
    return std::nullopt;
  }
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > days_in_month(*year, static_cast<std::uint8_t>(*month))) {
    return std::nullopt;
  }
  return LegalDate{static_cast<std::uint16_t>(*year), static_cast<std::uint8_t>(*month),
                   static_cast<std::uint8_t>(*day)};
}

LegalDate LegalDate::next_day() const {
  if (day < days_in_month(year, month)) {
    return LegalDate{year, month, static_cast<std::uint8_t>(day + 1)};
  }
  if (month < 12) {
    return LegalDate{year, static_cast<std::uint8_t>(month + 1), 1};
  }
  return LegalDate{static_cast<std::uint16_t>(year + 1), 1, 1};
}

}  // namespace tavro::core
