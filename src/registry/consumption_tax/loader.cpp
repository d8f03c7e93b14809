#include "registry/consumption_tax/loader.hpp"

#include <fmt/format.h>

#include "registry/builtin.hpp"
#include "registry/consumption_tax/schema.hpp"
#include "registry/errors.hpp"
#include "registry/json/document.hpp"
#include "registry/period.hpp"

namespace tavro::registry {

namespace {

core::Result<core::ConsumptionTaxParams> load(core::LegalDate date, json::Source source) {
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  json::Parser parser;
  auto document =
      json::read_document<consumption_tax::Registry>(parser, source, consumption_tax_document().path);
  if (!document) {
    return core::fail(std::move(document));
  }
  const auto& history = document->history;

  for (std::size_t i = 0; i < history.size(); ++i) {
    const auto& params = history[i].params;
    const char* zero = nullptr;
    if (params.standard_rate.denom == 0) {
      zero = "standard_rate";
    } else if (params.reduced_rate && params.reduced_rate->denom == 0) {
      zero = "reduced_rate";
    }
    if (zero != nullptr) {
      return core::fail(zero_denominator(fmt::format("{}/history[{}]/{}.denom", document->domain, i, zero)));
    }
  }

  auto selected = check_and_find_period(*document, date);
  if (!selected) {
    return core::fail(std::move(selected));
  }
  if (!*selected) {
    // Before the first consumption tax there is none to charge.
    return core::ConsumptionTaxParams{core::Rate{0, 1}, std::nullopt};
  }
  const auto& params = history[**selected].params;
  core::ConsumptionTaxParams result{params.standard_rate.to_rate(), std::nullopt};
  if (params.reduced_rate) {
    result.reduced_rate = params.reduced_rate->to_rate();
  }
  return result;
}

}  // namespace

core::Result<core::ConsumptionTaxParams> load_consumption_tax_params(core::LegalDate date) {
  return load(date, consumption_tax_document().source);
}

core::Result<core::ConsumptionTaxParams> load_consumption_tax_params_from_text(std::string_view json,
                                                                               core::LegalDate date) {
  return load(date, json::Source{json, false});
}

}  // namespace tavro::registry
