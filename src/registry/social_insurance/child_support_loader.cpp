#include <optional>
#include <string>

#include "registry/builtin.hpp"
#include "registry/load_document.hpp"
#include "registry/social_insurance/faults.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/social_insurance/schema.hpp"

namespace tavro::registry {

namespace {

// A month before the first period is out of range like any other uncovered
// date: whether it owes no levy is the calculation's to say.
struct ChildSupportLoading {
  using Schema = social_insurance::ChildSupportRegistry;
  using Params = core::ChildSupportParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    if (document.history[i].params.rate.denom == 0) {
      return social_insurance::zero_path(document.domain, i, "rate");
    }
    return std::nullopt;
  }

  static Params convert(const social_insurance::ChildSupportPeriod& period) {
    return Params{std::string(period.params.label), period.params.rate.to_rate()};
  }
};

}  // namespace

core::Result<LawBook<core::ChildSupportParams>> load_child_support_book(const BookRequest& request) {
  return load_book(request, child_support_document(), ChildSupportLoading{});
}

}  // namespace tavro::registry
