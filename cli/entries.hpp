#pragma once

// What the files under entries/ share: the table's types and the C interface.
// Each file defines one Entry; entries.cpp lists them.

#include <tavro.h>

#include "entry.hpp"

namespace tavro::cli {

extern const Entry kConsumptionTaxEntry;
extern const Entry kWithholdingTaxEntry;
extern const Entry kIncomeTaxEntry;
extern const Entry kBrokerageFeeEntry;
extern const Entry kStampTaxEntry;
extern const Entry kIncomeDeductionsEntry;
extern const Entry kIncomeTaxAssessmentEntry;
extern const Entry kYearEndAdjustmentEntry;
extern const Entry kSalaryWithholdingEntry;
extern const Entry kBonusWithholdingEntry;

}  // namespace tavro::cli
