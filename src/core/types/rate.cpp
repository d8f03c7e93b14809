#include "core/types/rate.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace tavro::core {

Amount divide_rounded(std::uint64_t n, std::uint64_t d, RoundingStrategy rounding) noexcept {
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

Result<Amount> IntermediateAmount::finalize(RoundingStrategy rounding) const {
  if (numer == 0) {
    return whole;
  }
  if (denom == 0) {
    return fail(InputError{InputError::ZeroDenominator{}});
  }
  const Amount fraction = divide_rounded(numer, denom, rounding);
  const auto total = checked_add(whole, fraction);
  if (!total) {
    return overflow(fmt::format("finalize: {} + {}", whole, fraction));
  }
  return *total;
}

std::expected<Amount, RateFault> Rate::share_of(Amount amount, RoundingStrategy rounding) const noexcept {
  if (denom == 0) {
    return std::unexpected(RateFault::ZeroDenominator);
  }
  const auto product = checked_mul(amount, numer);
  if (!product) {
    return std::unexpected(RateFault::Overflow);
  }
  return divide_rounded(*product, denom, rounding);
}

Result<IntermediateAmount> Rate::apply(Amount amount, RoundingStrategy rounding) const {
  const auto share = share_of(amount, rounding);
  if (!share) {
    if (share.error() == RateFault::ZeroDenominator) {
      return fail(InputError{InputError::ZeroDenominator{}});
    }
    return overflow(fmt::format("rate_apply: {} * {}", amount, numer));
  }
  return IntermediateAmount{*share, 0, 1};
}

Result<Amount> Rate::apply_in_yen(Amount amount, RoundingStrategy rounding,
                                  std::string_view rate_name) const {
  if (denom == 0) {
    return overflow(std::string(rate_name));
  }
  auto applied = apply(amount, rounding);
  if (!applied) {
    return fail(std::move(applied));
  }
  return applied->whole;
}

}  // namespace tavro::core
