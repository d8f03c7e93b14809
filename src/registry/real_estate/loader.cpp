#include "registry/real_estate/loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/types/date.hpp"
#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/errors.hpp"
#include "registry/json/document.hpp"
#include "registry/period.hpp"
#include "registry/real_estate/schema.hpp"

namespace tavro::registry {

namespace {

bool is_date(std::string_view text) {
  return core::read_date_text(text, core::DateTextForm::Fixed).has_value();
}

// Each period in document order: its two date texts, then its tiers'
// denominators. A zero denominator is named by the tier's label, not by its
// period: the same label in two periods gives the same path.
core::Result<void> check_period_entries(const real_estate::BrokerageFeeRegistry& document) {
  for (const auto& period : document.history) {
    if (!is_date(period.effective_from)) {
      return core::fail(invalid_date_format(document.domain, period.effective_from));
    }
    if (period.effective_until && !is_date(*period.effective_until)) {
      return core::fail(invalid_date_format(document.domain, *period.effective_until));
    }
    for (const auto& tier : period.params.tiers) {
      if (tier.rate.denom == 0) {
        return core::fail(zero_denominator(fmt::format("{}/{}/rate.denom", document.domain, tier.label)));
      }
    }
  }
  return {};
}

core::BrokerageFeeParams convert(const real_estate::ParamsEntry& params) {
  core::BrokerageFeeParams result;
  result.tiers.reserve(params.tiers.size());
  for (const auto& tier : params.tiers) {
    result.tiers.push_back(core::TierParam{
        .label = std::string(tier.label),
        .price_from = tier.price_from,
        .price_to_inclusive = tier.price_to_inclusive,
        .rate = tier.rate.to_rate(),
    });
  }
  if (params.low_cost_special) {
    const auto& special = *params.low_cost_special;
    result.low_cost_special = core::LowCostSpecialParam{
        .price_ceiling_inclusive = special.price_ceiling_inclusive,
        .fee_ceiling_exclusive_tax = special.fee_ceiling_exclusive_tax,
        .seller_only = special.seller_only,
    };
  }
  return result;
}

core::Result<core::BrokerageFeeParams> load(core::LegalDate date, json::Source source,
                                            std::optional<std::string_view> consumption_tax_json) {
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  core::BrokerageFeeParams result;
  {
    // The parsed document lives only as long as this block: everything the
    // result needs is copied out of it before the parser goes.
    json::Parser parser;
    auto document =
        json::read_document<real_estate::BrokerageFeeRegistry>(parser, source, brokerage_fee_document().path);
    if (!document) {
      return core::fail(std::move(document));
    }
    if (auto checked = check_period_entries(*document); !checked) {
      return core::fail(std::move(checked));
    }
    // An open-ended period followed by another is an overlap here as in every
    // other document.
    auto selected = check_and_select_period(*document, date);
    if (!selected) {
      return core::fail(std::move(selected));
    }
    result = convert(document->history[*selected].params);
  }

  auto consumption_tax = consumption_tax_json
                             ? load_consumption_tax_params_from_text(*consumption_tax_json, date)
                             : load_consumption_tax_params(date);
  if (!consumption_tax) {
    return core::fail(std::move(consumption_tax));
  }
  result.consumption_tax = *std::move(consumption_tax);
  return result;
}

}  // namespace

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params(core::LegalDate date) {
  return load(date, brokerage_fee_document().source, std::nullopt);
}

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params_from_text(
    std::string_view json, core::LegalDate date, std::optional<std::string_view> consumption_tax_json) {
  return load(date, json::Source{json, false}, consumption_tax_json);
}

}  // namespace tavro::registry
