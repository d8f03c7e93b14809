#pragma once

#include <cstdint>

#include "core/flag_set.hpp"
#include "core/policy_ptr.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

// Facts about the sale that the caller asserts.
enum class RealEstateFlag : std::uint8_t {
  IsLowCostVacantHouse = 0,  // the low-cost vacant house special is claimed
  IsSeller = 1,              // the fee is charged to the seller's side
};

using RealEstateFlags = FlagSet<RealEstateFlag>;

class RealEstatePolicy;

// The caller's facts about one sale.
struct RealEstateContext {
  RealEstateFlags flags;
  PolicyPtr<RealEstatePolicy> policy;
  Amount price = 0;  // before consumption tax
  LegalDate date;
};

}  // namespace tavro::core
