#pragma once

#include <cstdint>
#include <expected>

#include "core/domains/social_insurance/params.hpp"
#include "core/domains/social_insurance/premium.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"

namespace tavro::core {

// One month's premiums of one insured.
struct SocialInsuranceContext {
  std::uint16_t premium_year = 0;  // the month the premium is for (「○月分」): it chooses the rates
  std::uint8_t premium_month = 0;
  Amount standard_monthly_remuneration = 0;  // a health grade's standard amount
  PremiumInsured insured;
};

struct SocialInsuranceResult {
  std::uint32_t health_grade = 0;
  std::uint32_t pension_grade = 0;
  Amount pension_standard_amount = 0;  // reported whether or not the pension is owed
  PremiumBreakdown premiums;
};

// The checks of the context that need no law: a premium month that is no
// month, a birth date that is no date or falls after the month. A caller that
// looks the law up for the month runs them first, so that these faults are
// reported whatever the month.
[[nodiscard]] std::expected<void, TavroError> check_social_insurance_context(
    const SocialInsuranceContext& context);

// The health (with 介護 and 子ども・子育て支援金) and pension premiums of one
// month on a 標準報酬月額 (健康保険法 article 156, 厚生年金保険法 article 81).
// The standard amount must be a health grade's exactly; the pension's is the
// pension grade that goes with it. Refuses, naming the field, a premium month
// that is no month, a birth date that is no date or falls after the month,
// and whatever calculate_premiums refuses.
[[nodiscard]] Result<SocialInsuranceResult> calculate_social_insurance(const SocialInsuranceContext& context,
                                                                       const PremiumLaw& law);

}  // namespace tavro::core
