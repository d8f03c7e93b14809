#pragma once

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/domains/income_tax/deduction/types.hpp"
#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/domains/income_tax/year_end_adjustment/types.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// 生命保険料控除 (⑮) as the year-end adjustment computes it (所得税法 article
// 76): each premium by its brackets with a fraction of a yen rounded up;
// in each of the general and pension categories the larger of new contracts
// alone, old contracts alone, and both together within the mixed ceiling;
// care and medical premiums (new contracts only) on their own; all within
// the combined ceiling. `raised`, when given, replaces the general
// category's new-contract brackets and its new and mixed ceilings (a
// taxpayer with a dependent under 23, where the law of the year raises them).
[[nodiscard]] Result<Amount> calculate_year_end_life_insurance(
    const LifeInsuranceDeductionInput& premiums, const LifeInsuranceDeductionParams& params,
    const YoungDependentLifeInsuranceParams* raised);

// 地震保険料控除 (⑯, article 77): earthquake premiums in full up to their cap,
// old long-term damage premiums by their brackets (rounded up), both
// together within the combined cap.
[[nodiscard]] Result<Amount> calculate_earthquake_insurance(const EarthquakePremiums& premiums,
                                                            const EarthquakeInsuranceParams& params);

}  // namespace tavro::core
