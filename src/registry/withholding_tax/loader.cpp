#include "registry/withholding_tax/loader.hpp"

#include <fmt/format.h>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/json/document.hpp"
#include "registry/period.hpp"
#include "registry/withholding_tax/schema.hpp"

namespace tavro::registry {

namespace {

// Faults inside a category are placed by its code as the document writes it.
std::string category_path(std::string_view code) {
  return fmt::format("{}/{}", withholding_tax_document().path, code);
}

core::Result<core::WithholdingTaxCategoryParams> convert(const withholding_tax::CategoryEntry& entry) {
  const auto& method = entry.method;
  if (method.base_rate.denom == 0) {
    return core::fail(zero_denominator(category_path(entry.code) + "/method/base_rate/denom"));
  }
  if (method.excess_rate.denom == 0) {
    return core::fail(zero_denominator(category_path(entry.code) + "/method/excess_rate/denom"));
  }
  if (method.kind != "two_tier") {
    return core::fail(
        parse_error(category_path(entry.code), fmt::format("未知の計算方式です: {}", method.kind)));
  }
  auto category = parse_category_code(entry.code);
  if (!category) {
    return core::fail(std::move(category));
  }
  return core::WithholdingTaxCategoryParams{
      .category = *category,
      .label = std::string(entry.label),
      .threshold = method.threshold,
      .base_rate = method.base_rate.to_rate(),
      .excess_rate = method.excess_rate.to_rate(),
      .submission_prize_exemption_threshold = entry.submission_prize_exemption_threshold,
  };
}

core::Result<core::WithholdingTaxParams> load(core::LegalDate date, json::Source source) {
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  json::Parser parser;
  auto document =
      json::read_document<withholding_tax::Registry>(parser, source, withholding_tax_document().path);
  if (!document) {
    return core::fail(std::move(document));
  }

  // No sweep of every period's denominators here: only the period in force
  // is converted, and its rates are checked as it is.
  auto selected = check_and_select_period(*document, date);
  if (!selected) {
    return core::fail(std::move(selected));
  }

  core::WithholdingTaxParams params;
  const auto& categories = document->history[*selected].params.categories;
  params.categories.reserve(categories.size());
  for (const auto& entry : categories) {
    auto converted = convert(entry);
    if (!converted) {
      return core::fail(std::move(converted));
    }
    params.categories.push_back(std::move(*converted));
  }
  return params;
}

}  // namespace

core::Result<core::WithholdingTaxParams> load_withholding_tax_params(core::LegalDate date) {
  return load(date, withholding_tax_document().source);
}

core::Result<core::WithholdingTaxParams> load_withholding_tax_params_from_text(std::string_view json,
                                                                               core::LegalDate date) {
  return load(date, json::Source{json, false});
}

core::Result<core::WithholdingTaxCategory> parse_category_code(std::string_view code) {
  auto category = core::withholding_tax_category::from_text(code);
  if (!category) {
    return core::fail(parse_error(category_path(code), category.error().render()));
  }
  return *category;
}

}  // namespace tavro::registry
