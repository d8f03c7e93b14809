#include "core/domains/payroll_withholding/labels.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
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

void append_grouped(PayrollLabel& out, Amount amount) {
  char buffer[20];
  const std::string_view digits = digits_of(amount, buffer);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      out.append(",");
    }
    out.append(digits.substr(i, 1));
  }
}

void append_yen(PayrollLabel& out, Amount amount) {
  append_grouped(out, amount);
  out.append("円");
}

void append_thousands(PayrollLabel& out, Amount amount) {
  if (amount != 0 && amount % 1000 == 0) {
    append_grouped(out, amount / 1000);
    out.append("千円");
    return;
  }
  append_yen(out, amount);
}

void append_percent(PayrollLabel& out, const Rate& rate) {
  char buffer[20];
  const int places = decimal_places(rate.denom);
  if (places < 2) {
    // A denominator of 1 or 10, or none a power of ten: the fraction itself.
    out.append(digits_of(rate.numer, buffer));
    out.append("/");
    out.append(digits_of(rate.denom, buffer));
    return;
  }
  // numer / 10^places as a percentage: the point moves two places right.
  const auto fraction_digits = static_cast<std::size_t>(places - 2);
  std::string_view digits = digits_of(rate.numer, buffer);
  // Zeros before digits fewer than the fraction's places: a denominator of
  // at most 10^19 has at most 17 of them, a numerator at most 20 digits.
  char padded[40];
  if (digits.size() <= fraction_digits) {
    const std::size_t zeros = fraction_digits + 1 - digits.size();
    std::fill_n(padded, zeros, '0');
    std::copy(digits.begin(), digits.end(), padded + zeros);
    digits = {padded, zeros + digits.size()};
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
    out.append(".");
    out.append(fraction);
  }
  out.append("%");
}

}  // namespace tavro::core::payroll_labels
