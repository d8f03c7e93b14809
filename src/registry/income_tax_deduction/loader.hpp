#pragma once

#include <string_view>

#include "core/domains/income_tax/deduction/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// The deduction tables in force on `date`, from the built-in document. Dates
// before 2018 are a DateOutOfRange.
[[nodiscard]] core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params(
    core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params_from_text(
    std::string_view json, core::LegalDate date);

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle; the first fault a load could meet ends it.
[[nodiscard]] core::Result<LawBook<core::IncomeDeductionParams>> load_income_tax_deduction_book();

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::IncomeDeductionParams>> load_income_tax_deduction_book_from_text(
    std::string_view json);

}  // namespace tavro::registry
