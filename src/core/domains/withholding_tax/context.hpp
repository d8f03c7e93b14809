#pragma once

#include <cstdint>

#include "core/domains/withholding_tax/category.hpp"
#include "core/flag_set.hpp"
#include "core/policy_ptr.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

enum class WithholdingTaxFlag : std::uint8_t {
  IsSubmissionPrize = 0,  // prize money for a submitted work
};

using WithholdingTaxFlags = FlagSet<WithholdingTaxFlag>;

class WithholdingTaxPolicy;

// The caller's facts about one payment to an individual.
struct WithholdingTaxContext {
  WithholdingTaxFlags flags;
  PolicyPtr<WithholdingTaxPolicy> policy;
  Amount payment_amount = 0;                    // the total paid, separated consumption tax included
  Amount separated_consumption_tax_amount = 0;  // stated separately within the payment; 0 when none
  LegalDate date;
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
};

}  // namespace tavro::core
