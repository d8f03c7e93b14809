#pragma once

#include <string_view>

#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/context.hpp"
#include "core/domains/withholding_tax/params.hpp"
#include "core/domains/withholding_tax/two_tier.hpp"
#include "core/error.hpp"
#include "core/small_list.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// The category's label borrows from the parameters, so a result lives no
// longer than they do.
struct WithholdingTaxResult {
  std::string_view category_label;         // the category's label in the law data
  SmallList<WithholdingTaxStep, 2> steps;  // none when nothing is taxed, else one per tier
  WithholdingTaxFlags flags;
  Amount payment_amount = 0;
  Amount taxable_payment_amount = 0;  // payment less the separated consumption tax
  Amount withholding_tax_amount = 0;
  Amount net_payment_amount = 0;  // payment less the tax withheld
  bool submission_prize_exemption_applied = false;
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
};

// Income tax withheld from a fee paid to an individual (所得税法 article
// 204): the separately stated consumption tax is taken out first, then the
// rest is taxed in two tiers by the rules of the payment's category, unless
// the policy finds it exempt prize money. What is paid out is the payment
// less the tax.
[[nodiscard]] Result<WithholdingTaxResult> calculate_withholding_tax(const WithholdingTaxContext& context,
                                                                     const WithholdingTaxParams& params);

}  // namespace tavro::core
