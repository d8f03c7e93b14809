#include "core/domains/real_estate/calculator.hpp"

#include <algorithm>
#include <utility>

#include "core/domains/consumption_tax/calculator.hpp"
#include "core/domains/consumption_tax/policy.hpp"
#include "core/domains/real_estate/policy.hpp"

namespace tavro::core {

namespace {

// The yen of `price` that fall in the tier. A tier from 0 counts the yen 1 to
// u, any other tier the yen from its start to u, u being the price cut at the
// tier's end. A tier whose end lies below its start holds nothing.
Amount base_amount(Amount price, const TierParam& tier) {
  if (price < tier.price_from) {
    return 0;
  }
  const Amount upper = tier.price_to_inclusive ? std::min(price, *tier.price_to_inclusive) : price;
  if (upper < tier.price_from) {
    return 0;
  }
  // price_from >= 1 here, so the + 1 cannot wrap.
  return tier.price_from == 0 ? upper : upper - tier.price_from + 1;
}

}  // namespace

Result<BrokerageFeeResult> calculate_brokerage_fee(const RealEstateContext& context,
                                                   const BrokerageFeeParams& params) {
  if (auto valid = context.date.validate(); !valid) {
    return fail(std::move(valid));
  }
  const RealEstatePolicy& policy = *context.policy;
  const RoundingStrategy rounding = policy.tier_rounding();

  BrokerageFeeResult result;
  result.steps.reserve(params.tiers.size());
  Amount total = 0;
  for (const TierParam& tier : params.tiers) {
    const Amount base = base_amount(context.price, tier);
    if (base == 0) {
      continue;
    }
    auto fee = tier.rate.apply_in_yen(base, rounding, tier.label);
    if (!fee) {
      return fail(std::move(fee));
    }
    const auto sum = checked_add(total, *fee);
    if (!sum) {
      return overflow(tier.label);
    }
    total = *sum;
    result.steps.push_back(BrokerageFeeStep{tier.label, base, tier.rate, *fee});
  }

  if (params.low_cost_special) {
    const LowCostSpecialParam& special = *params.low_cost_special;
    const bool asked = policy.should_apply_low_cost_special(context);
    if (asked && context.price <= special.price_ceiling_inclusive &&
        (!special.seller_only || context.flags.contains(RealEstateFlag::IsSeller))) {
      // The special lifts a lower tiered fee to its amount and never lowers
      // a higher one; either way it counts as applied.
      total = std::max(total, special.fee_ceiling_exclusive_tax);
      result.low_cost_special_applied = true;
    }
  }

  // The fee is taxed at the standard rate of its date; the policy is lent,
  // so taxing the fee allocates nothing.
  const StandardConsumptionTaxPolicy tax_policy;
  const ConsumptionTaxContext tax_context{
      .flags = {},
      .policy = PolicyPtr<ConsumptionTaxPolicy>::borrow(tax_policy),
      .amount = total,
      .date = context.date,
  };
  auto tax = calculate_consumption_tax(tax_context, params.consumption_tax);
  if (!tax) {
    return fail(std::move(tax));
  }

  result.flags = context.flags;
  result.total_without_tax = total;
  result.total_with_tax = tax->amount_with_tax;
  result.tax_amount = tax->tax_amount;
  return result;
}

}  // namespace tavro::core
