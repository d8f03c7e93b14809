#pragma once

#include <string_view>

#include "core/domains/income_tax/year_end_adjustment/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// The year-end adjustment's own law in force on `date` (the adjustment of a
// year asks for its 31 December), from the built-in document. Only the
// years whose adjustment the library knows have a period: any other date is
// a DateOutOfRange.
[[nodiscard]] core::Result<core::YearEndAdjustmentParams> load_year_end_adjustment_params(
    core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::YearEndAdjustmentParams> load_year_end_adjustment_params_from_text(
    std::string_view json, core::LegalDate date);

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle; the first fault a load could meet ends it.
// The shape of the spouse special rows, which a load checks in the period in
// force only, is checked here in every period.
[[nodiscard]] core::Result<LawBook<core::YearEndAdjustmentParams>> load_year_end_adjustment_book();

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::YearEndAdjustmentParams>> load_year_end_adjustment_book_from_text(
    std::string_view json);

}  // namespace tavro::registry
