#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/domains/withholding_tax/category.hpp"
#include "core/types/amount.hpp"
#include "core/types/rate.hpp"

namespace tavro::core {

// The withholding rule of one category: a base rate up to and including the
// threshold, an excess rate above it.
struct WithholdingTaxCategoryParams {
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
  std::string label;
  Amount threshold = 0;
  Rate base_rate;
  Rate excess_rate;
  // Prize money for a submitted work up to this amount is exempt; absent
  // where the category has no such exemption.
  std::optional<Amount> submission_prize_exemption_threshold;
};

// The rules of the period in force, in document order.
struct WithholdingTaxParams {
  std::vector<WithholdingTaxCategoryParams> categories;
};

}  // namespace tavro::core
