#pragma once

#include <optional>
#include <string_view>

#include "core/domains/consumption_tax/params.hpp"
#include "core/domains/real_estate/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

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

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle, each joined with the consumption tax of its
// dates from `consumption_tax`: the book answers for a date what a load
// answers, the consumption tax of that same date included.
[[nodiscard]] core::Result<LawBook<core::BrokerageFeeParams>> load_brokerage_fee_book(
    const LawBook<core::ConsumptionTaxParams>& consumption_tax);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::BrokerageFeeParams>> load_brokerage_fee_book_from_text(
    std::string_view json, const LawBook<core::ConsumptionTaxParams>& consumption_tax);

}  // namespace tavro::registry
