#include "registry/income_tax_deduction/loader.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "registry/builtin.hpp"
#include "registry/errors.hpp"
#include "registry/income_tax_deduction/schema.hpp"
#include "registry/json/document.hpp"
#include "registry/period.hpp"

namespace tavro::registry {

namespace {

namespace schema = income_tax_deduction;

// The end of a period is read in the wide form (any number of digits,
// 32-bit fields, year 0 accepted), so that no year is cut down to one that
// could chain by accident; an unreadable end is a ParseError of its own.
core::TavroError unreadable_end(std::string_view /*domain*/, std::string_view end) {
  return parse_error(fmt::format("{}/effective_until", income_tax_deduction_document().path),
                     fmt::format("invalid ISO date: {}", end));
}

constexpr EndDateReading kEndDate{&next_day_text<core::DateTextForm::Wide>, &unreadable_end};

// The first zero denominator, period by period in document order: the
// medical threshold rate, the donation cap rate, then the new-contract and
// the old-contract life insurance brackets in list order.
std::optional<std::string> first_zero_denominator(const schema::IncomeTaxDeductionRegistry& document) {
  const auto& history = document.history;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const auto& expense = history[i].params.expense;
    if (expense.medical.income_threshold_rate.denom == 0) {
      return fmt::format("{}/history[{}]/expense/medical/income_threshold_rate.denom", document.domain, i);
    }
    if (expense.donation.income_cap_rate.denom == 0) {
      return fmt::format("{}/history[{}]/expense/donation/income_cap_rate.denom", document.domain, i);
    }
    const auto& life = expense.life_insurance;
    for (const auto& [list, brackets] : {std::pair{"new_contract_brackets", &life.new_contract_brackets},
                                         std::pair{"old_contract_brackets", &life.old_contract_brackets}}) {
      for (std::size_t j = 0; j < brackets->size(); ++j) {
        if ((*brackets)[j].rate.denom == 0) {
          return fmt::format("{}/history[{}]/expense/life_insurance/{}[{}]/rate.denom", document.domain, i,
                             list, j);
        }
      }
    }
  }
  return std::nullopt;
}

std::vector<core::LifeInsuranceDeductionBracket> convert(
    const std::vector<schema::LifeInsuranceDeductionBracketEntry>& brackets) {
  std::vector<core::LifeInsuranceDeductionBracket> result;
  result.reserve(brackets.size());
  for (const auto& bracket : brackets) {
    result.push_back(core::LifeInsuranceDeductionBracket{
        .label = std::string(bracket.label),
        .paid_from = bracket.paid_from,
        .paid_to_inclusive = bracket.paid_to_inclusive,
        .rate = bracket.rate.to_rate(),
        .addition_amount = bracket.addition_amount,
        .deduction_cap_amount = bracket.deduction_cap_amount,
    });
  }
  return result;
}

core::IncomeDeductionParams convert(const schema::IncomeTaxDeductionParamsEntry& params) {
  core::IncomeDeductionParams result;

  const auto& basic = params.personal.basic;
  result.personal.basic.brackets.reserve(basic.brackets.size());
  for (const auto& bracket : basic.brackets) {
    result.personal.basic.brackets.push_back(core::BasicDeductionBracket{
        .label = std::string(bracket.label),
        .income_from = bracket.income_from,
        .income_to_inclusive = bracket.income_to_inclusive,
        .deduction_amount = bracket.deduction_amount,
    });
  }

  const auto& spouse = params.personal.spouse;
  result.personal.spouse.qualifying_spouse_income_max = spouse.qualifying_spouse_income_max;
  result.personal.spouse.taxpayer_income_brackets.reserve(spouse.taxpayer_income_brackets.size());
  for (const auto& bracket : spouse.taxpayer_income_brackets) {
    result.personal.spouse.taxpayer_income_brackets.push_back(core::SpouseIncomeBracket{
        .label = std::string(bracket.label),
        .taxpayer_income_from = bracket.taxpayer_income_from,
        .taxpayer_income_to_inclusive = bracket.taxpayer_income_to_inclusive,
        .deduction_amount = bracket.deduction_amount,
        .elderly_deduction_amount = bracket.elderly_deduction_amount,
    });
  }

  const auto& dependent = params.personal.dependent;
  result.personal.dependent = core::DependentDeductionParams{
      .general_deduction_amount = dependent.general_deduction_amount,
      .specific_deduction_amount = dependent.specific_deduction_amount,
      .elderly_cohabiting_deduction_amount = dependent.elderly_cohabiting_deduction_amount,
      .elderly_other_deduction_amount = dependent.elderly_other_deduction_amount,
  };

  const auto& medical = params.expense.medical;
  result.expense.medical = core::MedicalDeductionParams{
      .income_threshold_rate = medical.income_threshold_rate.to_rate(),
      .threshold_cap_amount = medical.threshold_cap_amount,
      .deduction_cap_amount = medical.deduction_cap_amount,
  };

  const auto& life = params.expense.life_insurance;
  result.expense.life_insurance = core::LifeInsuranceDeductionParams{
      .new_contract_brackets = convert(life.new_contract_brackets),
      .old_contract_brackets = convert(life.old_contract_brackets),
      .mixed_contract_cap_amount = life.mixed_contract_cap_amount,
      .new_contract_cap_amount = life.new_contract_cap_amount,
      .old_contract_cap_amount = life.old_contract_cap_amount,
      .combined_cap_amount = life.combined_cap_amount,
  };

  const auto& donation = params.expense.donation;
  result.expense.donation = core::DonationDeductionParams{
      .income_cap_rate = donation.income_cap_rate.to_rate(),
      .non_deductible_amount = donation.non_deductible_amount,
  };
  return result;
}

// Unlike the other documents, the periods are checked before the
// denominators, and the end of a period is read by this document's own
// reader.
core::Result<core::IncomeDeductionParams> load(core::LegalDate date, json::Source source) {
  if (auto valid = date.validate(); !valid) {
    return core::fail(std::move(valid));
  }
  json::Parser parser;
  auto document = json::read_document<schema::IncomeTaxDeductionRegistry>(
      parser, source, income_tax_deduction_document().path);
  if (!document) {
    return core::fail(std::move(document));
  }

  const PeriodList list(document->history);
  const auto periods = list.view();
  if (auto checked = check_periods(document->domain, periods, kEndDate); !checked) {
    return core::fail(std::move(checked));
  }

  if (auto zero = first_zero_denominator(*document)) {
    return core::fail(zero_denominator(std::move(*zero)));
  }

  const DateText date_text(date);
  const auto selected = select_period(periods, date_text.view());
  if (!selected) {
    return core::fail(date_out_of_range(date_text.view()));
  }
  return convert(document->history[*selected].params);
}

}  // namespace

core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params(core::LegalDate date) {
  return load(date, income_tax_deduction_document().source);
}

core::Result<core::IncomeDeductionParams> load_income_tax_deduction_params_from_text(std::string_view json,
                                                                                     core::LegalDate date) {
  return load(date, json::Source{json, false});
}

}  // namespace tavro::registry
