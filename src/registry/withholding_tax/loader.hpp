#pragma once

#include <string_view>

#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"

namespace tavro::registry {

// The withholding rules in force on `date`, from the built-in document, one
// record per category in document order. A date no period covers is
// DateOutOfRange. Only the selected period's categories are converted, so
// only their rates, kinds and codes are checked.
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_params_from_text(
    std::string_view json, core::LegalDate date);

// A category code of the document; an unknown one is a ParseError at the
// code's path whose cause is the full text of the input error.
[[nodiscard]] core::Result<core::WithholdingTaxCategory> parse_category_code(std::string_view code);

}  // namespace tavro::registry
