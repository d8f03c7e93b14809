#pragma once

#include <cstdint>

#include "core/flag_set.hpp"
#include "core/policy_ptr.hpp"
#include "core/types/amount.hpp"
#include "core/types/date.hpp"

namespace tavro::core {

enum class ConsumptionTaxFlag : std::uint8_t {
  ApplyReducedRate = 0,  // tax at the period's reduced rate
};

using ConsumptionTaxFlags = FlagSet<ConsumptionTaxFlag>;

class ConsumptionTaxPolicy;

// The caller's facts about one taxable amount.
struct ConsumptionTaxContext {
  ConsumptionTaxFlags flags;
  PolicyPtr<ConsumptionTaxPolicy> policy;
  Amount amount = 0;  // before tax
  LegalDate date;
};

}  // namespace tavro::core
