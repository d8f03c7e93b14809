#pragma once

#include <optional>
#include <string_view>

#include "core/domains/real_estate/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"

namespace tavro::registry {

// The brokerage fee law in force on `date`, from the built-in document, with
// the consumption tax parameters of the same date. A date before the first
// period is a DateOutOfRange; a date before the first consumption tax carries
// the rate 0/1.
[[nodiscard]] core::Result<core::BrokerageFeeParams> load_brokerage_fee_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document and, when given,
// `consumption_tax_json` in place of the built-in consumption tax document.
[[nodiscard]] core::Result<core::BrokerageFeeParams> load_brokerage_fee_params_from_text(
    std::string_view json, core::LegalDate date,
    std::optional<std::string_view> consumption_tax_json = std::nullopt);

}  // namespace tavro::registry
