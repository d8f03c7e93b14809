#pragma once

#include <string_view>

#include "core/domains/consumption_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"

namespace tavro::registry {

// The consumption tax rates in force on `date`, from the built-in document.
// A date before the first period carries no consumption tax: the standard
// rate is then 0/1 and there is no reduced rate.
[[nodiscard]] core::Result<core::ConsumptionTaxParams> load_consumption_tax_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::ConsumptionTaxParams> load_consumption_tax_params_from_text(
    std::string_view json, core::LegalDate date);

}  // namespace tavro::registry
