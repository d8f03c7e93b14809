#include "core/domains/payroll_withholding/labels.hpp"

#include <charconv>
#include <iterator>

namespace tavro::core::payroll_labels {

namespace {

std::string_view digits_of(std::uint64_t value, char (&buffer)[20]) {
  const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value);
  return {buffer, static_cast<std::size_t>(written.ptr - buffer)};
}

// The power of ten `denom` is, or -1.
int decimal_places(std::uint64_t denom) {
  int places = 0;
  while (denom > 1 && denom % 10 == 0) {
    denom /= 10;
    ++places;
  }
  return denom == 1 ? places : -1;
}

}  // namespace

void append_grouped(std::string& out, Amount amount) {
  char buffer[20];
  const std::string_view digits = digits_of(amount, buffer);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      out.push_back(',');
    }
    out.push_back(digits[i]);
  }
}

void append_yen(std::string& out, Amount amount) {
  append_grouped(out, amount);
  out.append("円");
}

void append_thousands(std::string& out, Amount amount) {
  if (amount != 0 && amount % 1000 == 0) {
    append_grouped(out, amount / 1000);
    out.append("千円");
    return;
  }
  append_yen(out, amount);
}

void append_percent(std::string& out, const Rate& rate) {
  char buffer[20];
  const int places = decimal_places(rate.denom);
  if (places < 2) {
    // A denominator of 1 or 10, or none a power of ten: the fraction itself.
    out.append(digits_of(rate.numer, buffer));
    out.push_back('/');
    out.append(digits_of(rate.denom, buffer));
    return;
  }
  // numer / 10^places as a percentage: the point moves two places right.
  const auto fraction_digits = static_cast<std::size_t>(places - 2);
  std::string_view digits = digits_of(rate.numer, buffer);
  std::string padded;
  if (digits.size() <= fraction_digits) {
    padded.assign(fraction_digits + 1 - digits.size(), '0');
    padded.append(digits);
    digits = padded;
  }
  const std::size_t point = digits.size() - fraction_digits;
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction = digits.substr(point);
  // 40/100 is 40%, 2042/10000 is 20.42%: trailing zeros are not written.
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.remove_suffix(1);
  }
  out.append(whole);
  if (!fraction.empty()) {
    out.push_back('.');
    out.append(fraction);
  }
  out.push_back('%');
}

}  // namespace tavro::core::payroll_labels
