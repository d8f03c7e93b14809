#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/domains/consumption_tax/params.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// One slice of the price and the fee rate charged on it. The slice holds the
// yen from `price_from` up to `price_to_inclusive` (or without bound).
struct TierParam {
  std::string label;
  Amount price_from = 0;
  std::optional<Amount> price_to_inclusive;  // absent: no upper bound
  Rate rate;
};

// The fee a broker may charge for a low-cost vacant house, whatever the tiers
// give, when the price is at most `price_ceiling_inclusive`.
struct LowCostSpecialParam {
  Amount price_ceiling_inclusive = 0;
  Amount fee_ceiling_exclusive_tax = 0;  // before consumption tax
  bool seller_only = false;              // only the seller's side may be charged it
};

// The brokerage fee law of the period in force, with the consumption tax of
// the same date that the fee carries.
struct BrokerageFeeParams {
  std::vector<TierParam> tiers;  // in the order they are applied
  std::optional<LowCostSpecialParam> low_cost_special;
  ConsumptionTaxParams consumption_tax;
};

}  // namespace tavro::core
