#pragma once

#include <string_view>

#include "core/domains/withholding_tax/params.hpp"
#include "core/domains/withholding_tax/policy.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// One tier of the breakdown. Its label borrows from the rules, so a step
// lives no longer than they do.
struct WithholdingTaxStep {
  std::string_view label;  // "1000000円以下の部分", "1000000円超の部分"
  Amount taxable_amount = 0;
  Rate rate;  // as in the law data, not reduced
  Amount tax_amount = 0;
};

// The tiers of a taxable amount and the sum of their taxes.
struct TwoTierTax {
  SmallList<WithholdingTaxStep, 2> steps;  // one, or two when the amount passes the threshold
  Amount total = 0;
};

// The tax of one tier: amount * rate, rounded as the policy says. A zero
// denominator is reported as the step "withholding_tax_rate", a product
// beyond 64 bits as "rate_apply: {amount} * {numer}".
[[nodiscard]] Result<Amount> apply_rate(Amount amount, const Rate& rate, const WithholdingTaxPolicy& policy);

// The base rate on the taxable amount up to and including the threshold and
// the excess rate on the rest, each tier rounded on its own; the tax is the
// sum of the rounded tiers. A sum beyond 64 bits is the step
// "withholding_tax_total".
[[nodiscard]] Result<TwoTierTax> calculate_two_tier(Amount taxable_amount,
                                                    const WithholdingTaxCategoryParams& rules,
                                                    const WithholdingTaxPolicy& policy);

}  // namespace tavro::core
