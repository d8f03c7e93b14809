#pragma once

#include <expected>

#include "core/domains/social_insurance/params.hpp"
#include "core/domains/social_insurance/premium.hpp"
#include "core/error.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

// One bonus of one insured.
struct BonusSocialInsuranceContext {
  LegalDate payment_date;  // its month chooses the rates and the ages
  Amount bonus_amount = 0;
  // 標準賞与額 already counted with this insurer in the fiscal year (from
  // April), and for the pension in the month of payment.
  Amount health_fiscal_year_standard_bonus_total = 0;
  Amount pension_month_standard_bonus_total = 0;
  PremiumInsured insured;
};

struct BonusSocialInsuranceResult {
  Amount standard_bonus_amount = 0;          // the bonus, its part below 1,000 yen dropped
  Amount health_standard_bonus_amount = 0;   // within the fiscal year's cap
  Amount pension_standard_bonus_amount = 0;  // within the month's cap
  PremiumBreakdown premiums;
};

// The checks of the context that need no law: a payment date that is no
// date, a birth date that is no date or falls after the payment. Run first by
// a caller that looks the law up for the payment's month.
[[nodiscard]] std::expected<void, TavroError> check_bonus_social_insurance_context(
    const BonusSocialInsuranceContext& context);

// The premiums of a bonus on its 標準賞与額 (健康保険法 article 45, 厚生年金保険法
// article 24-4): the bonus with its part below the unit dropped, counted for
// the health premium up to what the fiscal year's cap leaves and for the
// pension up to what the month's cap leaves; then shared as a month's
// premiums are. Refuses, naming the field, a payment date that is no date
// and a birth date that is no date or falls after the payment.
[[nodiscard]] Result<BonusSocialInsuranceResult> calculate_bonus_social_insurance(
    const BonusSocialInsuranceContext& context, const PremiumLaw& law);

}  // namespace tavro::core
