#pragma once

#include <optional>

#include "core/types/amount.hpp"

namespace tavro::core {

// The first bracket in list order whose lower bound `from` is at most `value`
// and whose inclusive upper bound `to_inclusive`, where it has one, is at
// least `value`; null when none is. Law tables are searched this way, so a
// list with holes or overlaps answers as written.
template <class Brackets, class Bracket>
[[nodiscard]] const Bracket* first_bracket_covering(const Brackets& brackets, Amount value,
                                                    Amount Bracket::*from,
                                                    std::optional<Amount> Bracket::*to_inclusive) noexcept {
  for (const Bracket& bracket : brackets) {
    const std::optional<Amount>& upper = bracket.*to_inclusive;
    if (bracket.*from <= value && (!upper || value <= *upper)) {
      return &bracket;
    }
  }
  return nullptr;
}

}  // namespace tavro::core
