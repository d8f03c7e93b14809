#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// How a fraction n/d becomes whole yen. The values keep this order.
enum class RoundingStrategy : std::uint8_t {
  Floor = 0,   // n / d, the fraction cut off
  HalfUp = 1,  // (n + d / 2) / d: an exact half goes up
  Ceil = 2,    // n / d, plus one when anything is left over
};

// n/d rounded by `rounding`; d must not be zero. Exact for every n and d: the
// half-up sum n + d / 2 is never formed, so it cannot wrap.
[[nodiscard]] constexpr Amount divide_rounded(std::uint64_t n, std::uint64_t d,
                                              RoundingStrategy rounding) noexcept {
  switch (rounding) {
    case RoundingStrategy::HalfUp:
      // (n + d / 2) / d without forming the sum: the remainder reaches the
      // half exactly when r + d / 2 >= d.
      return n / d + (n % d >= d - d / 2 ? 1 : 0);
    case RoundingStrategy::Ceil:
      return n / d + (n % d != 0 ? 1 : 0);
    case RoundingStrategy::Floor:
      break;
  }
  return n / d;
}

// An amount before its final rounding: whole + numer / denom yen.
struct IntermediateAmount {
  Amount whole = 0;
  std::uint64_t numer = 0;
  std::uint64_t denom = 1;

  // Rounds the fraction and adds it to the whole. With no fraction the
  // denominator is not looked at; a sum beyond 64 bits is an Overflow.
  [[nodiscard]] Result<Amount> finalize(RoundingStrategy rounding) const;
};

// What can go wrong when a rate is applied. Each caller reports it in the
// words of its own calculation.
enum class RateFault : std::uint8_t {
  ZeroDenominator,
  Overflow,  // the product amount * numer leaves 64 bits
};

// An exact fraction, never reduced: 8/100 stays 8/100.
struct Rate {
  std::uint64_t numer = 0;
  std::uint64_t denom = 1;

  // The one application of a rate: amount * numer / denom, the product
  // formed exactly and the quotient rounded once. A zero denominator is
  // found before any product is formed.
  [[nodiscard]] constexpr std::expected<Amount, RateFault> share_of(
      Amount amount, RoundingStrategy rounding) const noexcept {
    if (denom == 0) {
      return std::unexpected(RateFault::ZeroDenominator);
    }
    // The builtin rather than checked_mul: every calculation runs this, and
    // the flag of an optional is not always kept out of memory.
    Amount product = 0;
    if (__builtin_mul_overflow(amount, numer, &product)) {
      return std::unexpected(RateFault::Overflow);
    }
    return divide_rounded(product, denom, rounding);
  }

  // The same as a step of a calculation: a zero denominator is the input
  // error ZeroDenominator, an overflowing product an Overflow naming it
  // (rate_apply: {amount} * {numer}). The result carries no fraction (numer
  // 0, denom 1).
  [[nodiscard]] Result<IntermediateAmount> apply(Amount amount, RoundingStrategy rounding) const {
    const auto share = share_of(amount, rounding);
    if (!share) [[unlikely]] {
      return apply_fault<IntermediateAmount>(share.error(), amount);
    }
    return IntermediateAmount{*share, 0, 1};
  }

  // The same in whole yen, for a rate a calculation takes from its law data.
  // A zero denominator, which checked law data never carries, is reported
  // before any product as an Overflow whose step is `rate_name`, the
  // calculation's own name for the rate ("income_tax_rate", a tier's label).
  [[nodiscard]] Result<Amount> apply_in_yen(Amount amount, RoundingStrategy rounding,
                                            std::string_view rate_name) const {
    if (denom == 0) [[unlikely]] {
      return named_denominator(rate_name);
    }
    const auto share = share_of(amount, rounding);
    if (!share) [[unlikely]] {
      return apply_fault<Amount>(share.error(), amount);
    }
    return *share;
  }

  friend bool operator==(const Rate&, const Rate&) = default;

 private:
  // The failures of apply and apply_in_yen, written out of line and built
  // in the caller's result: the hot path of every calculation is the inline
  // success above.
  template <class T>
  [[gnu::cold, gnu::noinline]] Result<T> apply_fault(RateFault fault, Amount amount) const {
    return std::unexpected(fault_error(fault, amount));
  }
  [[nodiscard]] TavroError fault_error(RateFault fault, Amount amount) const;
  [[gnu::cold, gnu::noinline]] static Result<Amount> named_denominator(std::string_view rate_name);
};

}  // namespace tavro::core
