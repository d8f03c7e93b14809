#include <optional>
#include <string>

#include "registry/builtin.hpp"
#include "registry/load_document.hpp"
#include "registry/social_insurance/faults.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/social_insurance/schema.hpp"

namespace tavro::registry {

namespace {

struct WelfarePensionLoading {
  using Schema = social_insurance::WelfarePensionRegistry;
  using Params = core::WelfarePensionParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  // The pension rate first, then the 拠出金 rate.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    const auto& params = document.history[i].params;
    if (params.pension_rate.denom == 0) {
      return social_insurance::zero_path(document.domain, i, "pension_rate");
    }
    if (params.child_contribution_rate.denom == 0) {
      return social_insurance::zero_path(document.domain, i, "child_contribution_rate");
    }
    return std::nullopt;
  }

  static Params convert(const social_insurance::WelfarePensionPeriod& period) {
    const auto& params = period.params;
    return Params{std::string(params.label), params.pension_rate.to_rate(),
                  params.child_contribution_rate.to_rate()};
  }
};

}  // namespace

core::Result<LawBook<core::WelfarePensionParams>> load_welfare_pension_book(const BookRequest& request) {
  return load_book(request, welfare_pension_document(), WelfarePensionLoading{});
}

}  // namespace tavro::registry
