#pragma once

#include <optional>
#include <string_view>

#include "core/domains/consumption_tax/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

namespace tavro::registry {

namespace json {
class Parser;
}

// The consumption tax rates in force on `date`, from the built-in document.
// A date before the first period carries no consumption tax: the standard
// rate is then 0/1 and there is no reduced rate.
[[nodiscard]] core::Result<core::ConsumptionTaxParams> load_consumption_tax_params(core::LegalDate date);

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<core::ConsumptionTaxParams> load_consumption_tax_params_from_text(
    std::string_view json, core::LegalDate date);

// Either of the two for a loader that loads the consumption tax after its own
// document in the same call: parsed with that loader's parser, whose buffers
// it reuses. `json` in place of the built-in document where given.
[[nodiscard]] core::Result<core::ConsumptionTaxParams> load_consumption_tax_params_reusing(
    json::Parser& parser, core::LegalDate date, std::optional<std::string_view> json = std::nullopt);

// Every period of the built-in document, checked as a load checks it and
// converted, for a law handle; the first fault a load could meet ends it.
[[nodiscard]] core::Result<LawBook<core::ConsumptionTaxParams>> load_consumption_tax_book();

// The same, reading `json` in place of the built-in document.
[[nodiscard]] core::Result<LawBook<core::ConsumptionTaxParams>> load_consumption_tax_book_from_text(
    std::string_view json);

}  // namespace tavro::registry
