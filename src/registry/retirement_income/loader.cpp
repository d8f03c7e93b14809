#include "registry/retirement_income/loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/load_document.hpp"
#include "registry/retirement_income/schema.hpp"

namespace tavro::registry {

namespace {

namespace schema = retirement_income;

std::string zero_path(std::string_view domain, std::size_t i, std::string_view where) {
  return fmt::format("{}/history[{}]/params.{}.denom", domain, i, where);
}

// What the calculation relies on, in the period starting on `from`: units
// to round to that are not 0, a deduction that counts at least one year at
// its first rate, and brackets from 0 that follow each other, the last one
// open.
std::optional<core::TavroError> check_params(const schema::Params& p, std::string_view from) {
  const auto fault = [&](std::string_view where, std::string_view reason) {
    return parse_error(retirement_income_document().path,
                       fmt::format("{}から適用する期間の params.{}: {}", from, where, reason));
  };
  if (p.taxable_income_unit == 0) {
    return fault("taxable_income_unit", "端数処理の単位は1以上です");
  }
  if (p.resident_tax_unit == 0) {
    return fault("resident_tax_unit", "端数処理の単位は1以上です");
  }
  if (p.deduction.first_years == 0) {
    return fault("deduction.first_years", "最初の率で数える年数は1以上です");
  }
  if (p.brackets.empty()) {
    return fault("brackets", "税率表に行がありません");
  }
  for (std::size_t i = 0; i < p.brackets.size(); ++i) {
    const auto& b = p.brackets[i];
    const bool last = i + 1 == p.brackets.size();
    const bool starts = i == 0 ? b.income_from == 0
                               : p.brackets[i - 1].income_to_inclusive &&
                                     b.income_from == *p.brackets[i - 1].income_to_inclusive + 1;
    const bool ends =
        last ? !b.income_to_inclusive : b.income_to_inclusive && *b.income_to_inclusive >= b.income_from;
    if (!starts || !ends) {
      return fault(fmt::format("brackets[{}]", i),
                   "税率表は0から切れ目なく続き、最後の行だけが上限を持ちません");
    }
  }
  return std::nullopt;
}

struct RetirementIncomeLoading {
  using Schema = schema::Document;
  using Params = core::RetirementIncomeParams;

  static constexpr LoadRules rules{.sweep = Sweep::BeforePeriodChecks};

  // Every rate in document order.
  static std::optional<std::string> zero_denominator(const Schema& document, std::size_t i) {
    const auto& p = document.history[i].params;
    for (std::size_t j = 0; j < p.brackets.size(); ++j) {
      if (p.brackets[j].rate.denom == 0) {
        return zero_path(document.domain, i, fmt::format("brackets[{}].rate", j));
      }
    }
    const std::pair<std::string_view, const Fraction*> rates[] = {
        {"surtax_factor", &p.surtax_factor},
        {"no_declaration_rate", &p.no_declaration_rate},
        {"municipal_rate", &p.municipal_rate},
        {"prefectural_rate", &p.prefectural_rate},
    };
    for (const auto& [name, rate] : rates) {
      if (rate->denom == 0) {
        return zero_path(document.domain, i, name);
      }
    }
    return std::nullopt;
  }

  static core::Result<Params> convert(const schema::HistoryEntry& period) {
    const auto& p = period.params;
    if (auto fault = check_params(p, period.effective_from)) {
      return core::fail(std::move(*fault));
    }
    Params params;
    params.deduction = {
        .per_year = p.deduction.per_year,
        .first_years = p.deduction.first_years,
        .per_year_beyond = p.deduction.per_year_beyond,
        .minimum = p.deduction.minimum,
        .disability_addition = p.deduction.disability_addition,
    };
    if (p.officer_max_years) {
      params.officer_max_years = *p.officer_max_years;
    }
    if (p.short_service) {
      params.short_service = core::ShortServiceRule{p.short_service->max_years, p.short_service->half_limit};
    }
    params.taxable_income_unit = p.taxable_income_unit;
    params.income_tax.brackets.reserve(p.brackets.size());
    for (const auto& bracket : p.brackets) {
      params.income_tax.brackets.push_back(core::IncomeTaxBracket{
          .label = std::string(bracket.label),
          .income_from = bracket.income_from,
          .income_to_inclusive = bracket.income_to_inclusive,
          .rate = bracket.rate.to_rate(),
          .deduction = bracket.deduction,
      });
    }
    params.surtax_factor = p.surtax_factor.to_rate();
    params.no_declaration_rate = p.no_declaration_rate.to_rate();
    params.municipal_rate = p.municipal_rate.to_rate();
    params.prefectural_rate = p.prefectural_rate.to_rate();
    params.resident_tax_unit = p.resident_tax_unit;
    return params;
  }
};

}  // namespace

core::Result<LawBook<core::RetirementIncomeParams>> load_retirement_income_book(const BookRequest& request) {
  return load_book(request, retirement_income_document(), RetirementIncomeLoading{});
}

}  // namespace tavro::registry
