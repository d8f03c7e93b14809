#pragma once

#include <string>
#include <string_view>

#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

// The texts of the payroll tables' rows as the NTA prints them: yen grouped by
// thousands ("175,000円以上177,000円未満"), the bonus table's 千円 and rates
// as percentages.
namespace tavro::core::payroll_labels {

// "175,000"
void append_grouped(std::string& out, Amount amount);

// "175,000円"
void append_yen(std::string& out, Amount amount);

// "68千円" for a whole number of thousands, else as append_yen.
void append_thousands(std::string& out, Amount amount);

// "10.21%" for a rate over a power of ten (as the law writes its rates),
// else "1021/10000".
void append_percent(std::string& out, const Rate& rate);

// One text from pieces: a yen amount, a fixed text, ...
struct Yen {
  Amount amount;
};
struct Thousands {
  Amount amount;
};
struct Percent {
  Rate rate;
};

inline void append(std::string& out, std::string_view text) { out.append(text); }
inline void append(std::string& out, Yen yen) { append_yen(out, yen.amount); }
inline void append(std::string& out, Thousands thousands) { append_thousands(out, thousands.amount); }
inline void append(std::string& out, Percent percent) { append_percent(out, percent.rate); }

template <class... Pieces>
[[nodiscard]] std::string label(const Pieces&... pieces) {
  std::string out;
  out.reserve(64);
  (append(out, pieces), ...);
  return out;
}

}  // namespace tavro::core::payroll_labels
