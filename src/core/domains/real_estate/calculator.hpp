#pragma once

#include <string_view>

#include "core/domains/real_estate/context.hpp"
#include "core/domains/real_estate/params.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The fee charged on the part of the price that one tier holds. The label
// borrows from the parameters, so a result lives no longer than they do.
struct BrokerageFeeStep {
  std::string_view label;
  Amount base_amount = 0;
  Rate rate;  // as in the law data, not reduced
  Amount fee_amount = 0;
};

struct BrokerageFeeResult {
  SmallList<BrokerageFeeStep, 8> steps;  // one per tier holding part of the price, in tier order
  RealEstateFlags flags;
  Amount total_without_tax = 0;
  Amount total_with_tax = 0;
  Amount tax_amount = 0;
  bool low_cost_special_applied = false;
};

// The ceiling of a broker's fee for arranging a sale (宅地建物取引業法
// article 46): each tier's rate on the slice of the price it holds, raised to
// the low-cost vacant house ceiling where that special applies, then the
// consumption tax of the date on the fee.
[[nodiscard]] Result<BrokerageFeeResult> calculate_brokerage_fee(const RealEstateContext& context,
                                                                 const BrokerageFeeParams& params);

}  // namespace tavro::core
