#pragma once

#include <string_view>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"

namespace tavro::registry {

// The deduction tables in force on `date`, from the built-in document. Dates
// before 2018 are a DateOutOfRange.
[[nodiscard]] core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params(
    core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params_from_text(
    std::string_view json, core::LegalDate date);

}  // namespace tavro::registry
