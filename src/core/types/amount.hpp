#pragma once

#include <cstdint>
#include <optional>

namespace tavro::core {

// A sum of money in whole yen. There are no fractional yen in any input,
// parameter or result; a value that would leave this range is an error.
using Amount = std::uint64_t;

[[nodiscard]] constexpr std::optional<Amount> checked_add(Amount a, Amount b) noexcept {
  Amount sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return std::nullopt;
  }
  return sum;
}

[[nodiscard]] constexpr std::optional<Amount> checked_mul(Amount a, Amount b) noexcept {
  Amount product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    return std::nullopt;
  }
  return product;
}

}  // namespace tavro::core
