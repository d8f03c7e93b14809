#include "registry/income_tax/loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/income_tax/schema.hpp"
#include "registry/json/document.hpp"
#include "registry/period.hpp"

namespace tavro::registry {

namespace {

// The first zero denominator in document order: within a period its
// brackets in list order, then its reconstruction rate.
std::optional<std::string> first_zero_denominator(const income_tax::IncomeTaxRegistry& document) {
  const auto& history = document.history;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const auto& params = history[i].params;
    for (std::size_t j = 0; j < params.brackets.size(); ++j) {
      if (params.brackets[j].rate.denom == 0) {
        return fmt::format("{}/history[{}]/brackets[{}]/rate.denom", document.domain, i, j);
      }
    }
    if (params.reconstruction_tax && params.reconstruction_tax->rate.denom == 0) {
      return fmt::format("{}/history[{}]/reconstruction_tax/rate.denom", document.domain, i);
    }
  }
  return std::nullopt;
}

core::Result<core::IncomeTaxParams> load(core::LegalDate date, json::Source source) {
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  json::Parser parser;
  auto document =
      json::read_document<income_tax::IncomeTaxRegistry>(parser, source, income_tax_document().path);
  if (!document) {
    return core::fail(std::move(document));
  }

  if (auto zero = first_zero_denominator(*document)) {
    return core::fail(zero_denominator(std::move(*zero)));
  }

  auto selected = check_and_select_period(*document, date);
  if (!selected) {
    return core::fail(std::move(selected));
  }

  const auto& params = document->history[*selected].params;
  core::IncomeTaxParams result;
  result.brackets.reserve(params.brackets.size());
  for (const auto& bracket : params.brackets) {
    result.brackets.push_back(core::IncomeTaxBracket{
        .label = std::string(bracket.label),
        .income_from = bracket.income_from,
        .income_to_inclusive = bracket.income_to_inclusive,
        .rate = bracket.rate.to_rate(),
        .deduction = bracket.deduction,
    });
  }
  if (const auto& reconstruction = params.reconstruction_tax) {
    result.reconstruction_tax = core::ReconstructionTaxParams{
        .rate = reconstruction->rate.to_rate(),
        .effective_from_year = reconstruction->effective_from_year,
        .effective_to_year_inclusive = reconstruction->effective_to_year_inclusive,
    };
  }
  return result;
}

}  // namespace

core::Result<core::IncomeTaxParams> load_income_tax_params(core::LegalDate date) {
  return load(date, income_tax_document().source);
}

core::Result<core::IncomeTaxParams> load_income_tax_params_from_text(std::string_view json,
                                                                     core::LegalDate date) {
  return load(date, json::Source{json, false});
}

}  // namespace tavro::registry
