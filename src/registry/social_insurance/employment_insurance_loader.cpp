#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "registry/builtin.hpp"
#include "registry/load_document.hpp"
#include "registry/social_insurance/faults.hpp"
#include "registry/social_insurance/loader.hpp"
#include "registry/social_insurance/schema.hpp"

namespace tavro::registry {

namespace {

namespace schema = social_insurance;

struct EmploymentInsuranceLoading {
  using Schema = schema::EmploymentInsuranceRegistry;
  using Params = core::EmploymentInsuranceParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  // The kinds of business in document order, each the employee's rate first.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    const auto& params = document.history[i].params;
    const std::pair<std::string_view, const schema::EmploymentRatesEntry*> kinds[] = {
        {"general", &params.general},
        {"agriculture", &params.agriculture},
        {"construction", &params.construction},
    };
    for (const auto& [name, rates] : kinds) {
      if (rates->employee_rate.denom == 0) {
        return schema::zero_path(document.domain, i, fmt::format("{}.employee_rate", name));
      }
      if (rates->employer_rate.denom == 0) {
        return schema::zero_path(document.domain, i, fmt::format("{}.employer_rate", name));
      }
    }
    return std::nullopt;
  }

  static core::EmploymentRates rates_of(const schema::EmploymentRatesEntry& entry) {
    return {entry.employee_rate.to_rate(), entry.employer_rate.to_rate()};
  }

  static Params convert(const schema::EmploymentInsurancePeriod& period) {
    const auto& params = period.params;
    return Params{std::string(params.label), rates_of(params.general), rates_of(params.agriculture),
                  rates_of(params.construction)};
  }
};

}  // namespace

core::Result<LawBook<core::EmploymentInsuranceParams>> load_employment_insurance_book(
    const BookRequest& request) {
  return load_book(request, employment_insurance_document(), EmploymentInsuranceLoading{});
}

}  // namespace tavro::registry
