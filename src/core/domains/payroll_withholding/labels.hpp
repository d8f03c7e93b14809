#pragma once

#include <cstddef>
#include <string_view>

#include "core/types/amount.hpp"
#include "core/types/inline_text.hpp"
#include "core/types/rate.hpp"

// The texts of the payroll tables' rows as the NTA prints them: yen grouped by
// thousands ("175,000円以上177,000円未満"), the bonus table's 千円 and rates
// as percentages.
namespace tavro::core {

// A row's or a rate's text, held inside the result rather than on the heap,
// so that a calculation over tables read once allocates nothing. Its room
// holds the longest text the tables can give (three amounts of 20 digits and
// a rate of two), well past the 63 bytes a C record keeps of it.
using PayrollLabel = InlineText<192>;

}  // namespace tavro::core

namespace tavro::core::payroll_labels {

// "175,000"
void append_grouped(PayrollLabel& out, Amount amount);

// "175,000円"
void append_yen(PayrollLabel& out, Amount amount);

// "68千円" for a whole number of thousands, else as append_yen.
void append_thousands(PayrollLabel& out, Amount amount);

// "10.21%" for a rate over a power of ten (as the law writes its rates),
// else "1021/10000".
void append_percent(PayrollLabel& out, const Rate& rate);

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

inline void append(PayrollLabel& out, std::string_view text) { out.append(text); }
inline void append(PayrollLabel& out, Yen yen) { append_yen(out, yen.amount); }
inline void append(PayrollLabel& out, Thousands thousands) { append_thousands(out, thousands.amount); }
inline void append(PayrollLabel& out, Percent percent) { append_percent(out, percent.rate); }

template <class... Pieces>
[[nodiscard]] PayrollLabel label(const Pieces&... pieces) {
  PayrollLabel out;
  (append(out, pieces), ...);
  return out;
}

}  // namespace tavro::core::payroll_labels
