#include <fmt/format.h>

#include <optional>
#include <string>

#include "registry/builtin.hpp"
#include "registry/load_document.hpp"
#include "registry/social_insurance/faults.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/social_insurance/schema.hpp"

namespace tavro::registry {

namespace {

using social_insurance::table_fault;
using social_insurance::zero_path;

// Prefectures by their JIS X 0401 codes, 1 to 47: the calculation finds a
// prefecture's rate at its code's place.
constexpr std::size_t kPrefectures = 47;

struct KyokaiKenpoLoading {
  using Schema = social_insurance::KyokaiKenpoRegistry;
  using Params = core::KyokaiKenpoParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  // The 介護 rate first, then the prefectures' in document order.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    const auto& params = document.history[i].params;
    if (params.care_rate.denom == 0) {
      return zero_path(document.domain, i, "care_rate");
    }
    for (std::size_t j = 0; j < params.health_rates.size(); ++j) {
      if (params.health_rates[j].rate.denom == 0) {
        return zero_path(document.domain, i, fmt::format("health_rates[{}].rate", j));
      }
    }
    return std::nullopt;
  }

  static core::Result<Params> convert(const social_insurance::KyokaiKenpoPeriod& period) {
    const auto& params = period.params;
    const auto fault = [&](std::string_view where, std::string_view reason) {
      return core::fail(table_fault(kyokai_kenpo_document(), period.effective_from, where, reason));
    };
    if (params.health_rates.size() != kPrefectures) {
      return fault("health_rates", fmt::format("都道府県は47です: {}件あります", params.health_rates.size()));
    }
    Params result{std::string(params.label), params.care_rate.to_rate(), {}};
    result.health_rates.reserve(kPrefectures);
    for (std::size_t j = 0; j < kPrefectures; ++j) {
      const auto& entry = params.health_rates[j];
      if (entry.prefecture != j + 1) {
        return fault(fmt::format("health_rates[{}]", j),
                     fmt::format("都道府県はコード1から47の順に並びます: prefecture={}", entry.prefecture));
      }
      result.health_rates.push_back(
          {static_cast<std::uint32_t>(entry.prefecture), std::string(entry.name), entry.rate.to_rate()});
    }
    return result;
  }
};

}  // namespace

core::Result<LawBook<core::KyokaiKenpoParams>> load_kyokai_kenpo_book(const BookRequest& request) {
  return load_book(request, kyokai_kenpo_document(), KyokaiKenpoLoading{});
}

}  // namespace tavro::registry
