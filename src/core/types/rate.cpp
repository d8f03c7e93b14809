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

TavroError Rate::fault_error(RateFault fault, Amount amount) const {
  if (fault == RateFault::ZeroDenominator) {
    return InputError{InputError::ZeroDenominator{}};
  }
  return TavroError::Overflow{fmt::format("rate_apply: {} * {}", amount, numer)};
}

Result<Amount> Rate::named_denominator(std::string_view rate_name) {
  return overflow(std::string(rate_name));
}

}  // namespace tavro::core
