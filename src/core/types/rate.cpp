#include "core/types/rate.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace tavro::core {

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

TavroError Rate::apply_fault(RateFault fault, Amount amount) const {
  if (fault == RateFault::ZeroDenominator) {
    return InputError{InputError::ZeroDenominator{}};
  }
  return TavroError::Overflow{fmt::format("rate_apply: {} * {}", amount, numer)};
}

TavroError Rate::unnamed_denominator(std::string_view rate_name) {
  return TavroError::Overflow{std::string(rate_name)};
}

}  // namespace tavro::core
