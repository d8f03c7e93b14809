#include "registry/real_estate/loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "registry/builtin.hpp"
#include "registry/consumption_tax/loader.hpp"
#include "registry/load_document.hpp"
#include "registry/real_estate/schema.hpp"

namespace tavro::registry {

namespace {

struct BrokerageFeeLoading {
  using Schema = real_estate::BrokerageFeeRegistry;
  using Params = core::BrokerageFeeParams;

  // Every period before anything else: its two date texts read as dates,
  // then its tiers' rates. An open-ended period followed by another is an
  // overlap here as in every other document.
  static constexpr LoadRules rules{
      .sweep = Sweep::BeforePeriodChecks,
      .date_texts = DateTexts::ReadInSweep,
  };

  // A zero denominator is named by the tier's label, not by its period: the
  // same label in two periods gives the same path.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    for (const auto& tier : document.history[i].params.tiers) {
      if (tier.rate.denom == 0) {
        return fmt::format("{}/{}/rate.denom", document.domain, tier.label);
      }
    }
    return std::nullopt;
  }

  // The consumption tax parameters are added by the loader once this
  // document is converted: their parse reuses its parser.
  static Params convert(const real_estate::HistoryEntry& period) {
    const auto& params = period.params;
    Params result;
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
};

// The fee is taxed with the consumption tax of the same date, loaded last and
// its errors passed on unchanged.
core::Result<core::BrokerageFeeParams> load(core::LegalDate date, const BuiltinDocument& document,
                                            std::optional<std::string_view> consumption_tax_json) {
  // One parser for both documents: the second parse reuses its buffers.
  json::Parser parser;
  auto result = load_document(date, document, BrokerageFeeLoading{}, parser);
  if (!result) {
    return result;
  }
  auto consumption_tax = load_consumption_tax_params_reusing(parser, date, consumption_tax_json);
  if (!consumption_tax) {
    return core::fail(std::move(consumption_tax));
  }
  result->consumption_tax = *std::move(consumption_tax);
  return result;
}

}  // namespace

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params(core::LegalDate date) {
  return load(date, brokerage_fee_document(), std::nullopt);
}

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params_from_text(
    std::string_view json, core::LegalDate date, std::optional<std::string_view> consumption_tax_json) {
  return load(date, brokerage_fee_document().with_text(json), consumption_tax_json);
}

}  // namespace tavro::registry
