#pragma once

#include <string_view>

#include "core/domains/withholding_tax/category.hpp"
#include "core/domains/withholding_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

// The withholding rules in force on `date`, from the built-in document, one
// record per category in document order. A date no period covers is
// DateOutOfRange. Only the selected period's categories are converted, so
// only their rates, kinds and codes are checked.
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_params_from_text(
    std::string_view json, core::LegalDate date);

// What a call needs: the same load, every category of the period checked in
// the same order (so the same first fault), but only the first category of
// `category`'s code copied; none where the period has no such category.
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_category_params(
    core::LegalDate date, core::WithholdingTaxCategory category);
[[nodiscard]] core::Result<core::WithholdingTaxParams> load_withholding_tax_category_params_from_text(
    std::string_view json, core::LegalDate date, core::WithholdingTaxCategory category);

// A category code of the document; an unknown one is a ParseError at the
// code's path whose cause is the full text of the input error.
[[nodiscard]] core::Result<core::WithholdingTaxCategory> parse_category_code(std::string_view code);

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle; the first fault a load could meet ends it.
[[nodiscard]] core::Result<LawBook<core::WithholdingTaxParams>> load_withholding_tax_book();

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::WithholdingTaxParams>> load_withholding_tax_book_from_text(
    std::string_view json);

}  // namespace tavro::registry
