#include "registry/real_estate/loader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The brokerage fee periods split where the consumption tax changes: one
// parameter record for each pair of a fee period and a consumption tax
// period (or none, for the years before it) that meet on some date.
core::Result<LawBook<core::BrokerageFeeParams>> join(
    const BuiltinDocument& document, const LawBook<core::ConsumptionTaxParams>& consumption_tax) {
  auto fees = load_every_period(document, BrokerageFeeLoading{});
  if (!fees) {
    return fees;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  std::vector<core::BrokerageFeeParams> params;
  auto index =
      DateIndex::join(fees->index(), consumption_tax.index(), [&](std::uint32_t fee, std::uint32_t tax) {
        if (fee == DateIndex::kNone) {
          return DateIndex::kNone;  // a DateOutOfRange whatever the consumption tax
        }
        const auto pair = std::pair(fee, tax);
        if (const auto found = std::ranges::find(pairs, pair); found != pairs.end()) {
          return static_cast<std::uint32_t>(found - pairs.begin());
        }
        core::BrokerageFeeParams joined = fees->params()[fee];
        joined.consumption_tax =
            tax == DateIndex::kNone ? *consumption_tax.uncovered() : consumption_tax.params()[tax];
        pairs.push_back(pair);
        params.push_back(std::move(joined));
        return static_cast<std::uint32_t>(params.size() - 1);
      });
  return LawBook<core::BrokerageFeeParams>(std::move(index), std::move(params));
}

}  // namespace

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params(core::LegalDate date) {
  return load(date, brokerage_fee_document(), std::nullopt);
}

core::Result<core::BrokerageFeeParams> load_brokerage_fee_params_from_text(
    std::string_view json, core::LegalDate date, std::optional<std::string_view> consumption_tax_json) {
  return load(date, brokerage_fee_document().with_text(json), consumption_tax_json);
}

core::Result<LawBook<core::BrokerageFeeParams>> load_brokerage_fee_book(
    const LawBook<core::ConsumptionTaxParams>& consumption_tax) {
  return join(brokerage_fee_document(), consumption_tax);
}

core::Result<LawBook<core::BrokerageFeeParams>> load_brokerage_fee_book_from_text(
    std::string_view json, const LawBook<core::ConsumptionTaxParams>& consumption_tax) {
  return join(brokerage_fee_document().with_text(json), consumption_tax);
}

}  // namespace tavro::registry
