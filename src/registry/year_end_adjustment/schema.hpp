#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/income_tax_deduction/schema.hpp"
#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// income_tax/year_end_adjustment.json, key by key. A period's `status` and
// `citation` are informative only and not read. Every label is read (it must
// be a string) for the people who read the document; none reaches a
// calculation.
namespace tavro::registry::year_end_adjustment {

// A premium bracket is written as in the deductions document.
using PremiumBracketEntry = income_tax_deduction::LifeInsuranceDeductionBracketEntry;

struct EmploymentIncomeBandEntry {
  std::string_view label;
  std::uint64_t salary_from = 0;
  std::optional<std::uint64_t> salary_to_inclusive;  // absent: no upper bound
  std::uint64_t row_width = 0;
  Fraction rate;
  std::uint64_t subtraction = 0;
};

struct EmploymentIncomeEntry {
  json::List<EmploymentIncomeBandEntry> bands;
};

struct IncomeAdjustmentEntry {
  std::uint64_t salary_threshold_amount = 0;
  std::uint64_t salary_cap_amount = 0;
  Fraction rate;
};

struct SpouseSpecialColumnEntry {
  std::string_view label;
  std::uint64_t taxpayer_income_from = 0;
  std::optional<std::uint64_t> taxpayer_income_to_inclusive;  // absent: no upper bound
};

struct SpouseSpecialRowEntry {
  std::string_view label;
  std::uint64_t spouse_income_from = 0;
  std::uint64_t spouse_income_to_inclusive = 0;
  json::List<std::uint64_t> deduction_amounts;  // one per column
};

struct SpouseSpecialEntry {
  json::List<SpouseSpecialColumnEntry> taxpayer_income_columns;
  json::List<SpouseSpecialRowEntry> rows;
};

struct SpecificRelativeBracketEntry {
  std::string_view label;
  std::uint64_t income_from = 0;
  std::uint64_t income_to_inclusive = 0;
  std::uint64_t deduction_amount = 0;
};

struct SpecificRelativeEntry {
  json::List<SpecificRelativeBracketEntry> brackets;
};

struct DisabilityEntry {
  std::uint64_t general_amount = 0;
  std::uint64_t special_amount = 0;
  std::uint64_t special_cohabiting_amount = 0;
};

// A deduction granted only within a total income limit.
struct LimitedDeductionEntry {
  std::uint64_t deduction_amount = 0;
  std::uint64_t income_max_amount = 0;
};

struct EarthquakeInsuranceEntry {
  std::uint64_t earthquake_cap_amount = 0;
  json::List<PremiumBracketEntry> old_long_term_brackets;
  std::uint64_t combined_cap_amount = 0;
};

struct YoungDependentLifeInsuranceEntry {
  json::List<PremiumBracketEntry> new_contract_brackets;
  std::uint64_t new_contract_cap_amount = 0;
  std::uint64_t mixed_contract_cap_amount = 0;
};

struct YearEndAdjustmentParamsEntry {
  std::uint64_t adjustable_salary_max_amount = 0;
  EmploymentIncomeEntry employment_income;
  IncomeAdjustmentEntry income_adjustment;
  SpouseSpecialEntry spouse_special;
  SpecificRelativeEntry specific_relative;
  DisabilityEntry disability;
  LimitedDeductionEntry widow;
  LimitedDeductionEntry single_parent;
  LimitedDeductionEntry working_student;
  EarthquakeInsuranceEntry earthquake_insurance;
  std::optional<YoungDependentLifeInsuranceEntry> life_insurance_with_young_dependent;  // absent: not raised
};

struct YearEndAdjustmentHistoryEntry : PeriodDates {
  YearEndAdjustmentParamsEntry params;
};

using YearEndAdjustmentRegistry = LawDocument<YearEndAdjustmentHistoryEntry>;

}  // namespace tavro::registry::year_end_adjustment

namespace tavro::registry::json {

template <>
struct Fields<year_end_adjustment::EmploymentIncomeBandEntry> {
  using T = year_end_adjustment::EmploymentIncomeBandEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("salary_from", &T::salary_from),
      field("salary_to_inclusive", &T::salary_to_inclusive),
      field("row_width", &T::row_width),
      field("rate", &T::rate),
      field("subtraction", &T::subtraction),
  };
};

template <>
struct Fields<year_end_adjustment::EmploymentIncomeEntry> {
  using T = year_end_adjustment::EmploymentIncomeEntry;
  static constexpr auto list = std::tuple{field("bands", &T::bands)};
};

template <>
struct Fields<year_end_adjustment::IncomeAdjustmentEntry> {
  using T = year_end_adjustment::IncomeAdjustmentEntry;
  static constexpr auto list = std::tuple{
      field("salary_threshold_amount", &T::salary_threshold_amount),
      field("salary_cap_amount", &T::salary_cap_amount),
      field("rate", &T::rate),
  };
};

template <>
struct Fields<year_end_adjustment::SpouseSpecialColumnEntry> {
  using T = year_end_adjustment::SpouseSpecialColumnEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("taxpayer_income_from", &T::taxpayer_income_from),
      field("taxpayer_income_to_inclusive", &T::taxpayer_income_to_inclusive),
  };
};

template <>
struct Fields<year_end_adjustment::SpouseSpecialRowEntry> {
  using T = year_end_adjustment::SpouseSpecialRowEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("spouse_income_from", &T::spouse_income_from),
      field("spouse_income_to_inclusive", &T::spouse_income_to_inclusive),
      field("deduction_amounts", &T::deduction_amounts),
  };
};

template <>
struct Fields<year_end_adjustment::SpouseSpecialEntry> {
  using T = year_end_adjustment::SpouseSpecialEntry;
  static constexpr auto list = std::tuple{
      field("taxpayer_income_columns", &T::taxpayer_income_columns),
      field("rows", &T::rows),
  };
};

template <>
struct Fields<year_end_adjustment::SpecificRelativeBracketEntry> {
  using T = year_end_adjustment::SpecificRelativeBracketEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("income_from", &T::income_from),
      field("income_to_inclusive", &T::income_to_inclusive),
      field("deduction_amount", &T::deduction_amount),
  };
};

template <>
struct Fields<year_end_adjustment::SpecificRelativeEntry> {
  using T = year_end_adjustment::SpecificRelativeEntry;
  static constexpr auto list = std::tuple{field("brackets", &T::brackets)};
};

template <>
struct Fields<year_end_adjustment::DisabilityEntry> {
  using T = year_end_adjustment::DisabilityEntry;
  static constexpr auto list = std::tuple{
      field("general_amount", &T::general_amount),
      field("special_amount", &T::special_amount),
      field("special_cohabiting_amount", &T::special_cohabiting_amount),
  };
};

template <>
struct Fields<year_end_adjustment::LimitedDeductionEntry> {
  using T = year_end_adjustment::LimitedDeductionEntry;
  static constexpr auto list = std::tuple{
      field("deduction_amount", &T::deduction_amount),
      field("income_max_amount", &T::income_max_amount),
  };
};

template <>
struct Fields<year_end_adjustment::EarthquakeInsuranceEntry> {
  using T = year_end_adjustment::EarthquakeInsuranceEntry;
  static constexpr auto list = std::tuple{
      field("earthquake_cap_amount", &T::earthquake_cap_amount),
      field("old_long_term_brackets", &T::old_long_term_brackets),
      field("combined_cap_amount", &T::combined_cap_amount),
  };
};

template <>
struct Fields<year_end_adjustment::YoungDependentLifeInsuranceEntry> {
  using T = year_end_adjustment::YoungDependentLifeInsuranceEntry;
  static constexpr auto list = std::tuple{
      field("new_contract_brackets", &T::new_contract_brackets),
      field("new_contract_cap_amount", &T::new_contract_cap_amount),
      field("mixed_contract_cap_amount", &T::mixed_contract_cap_amount),
  };
};

template <>
struct Fields<year_end_adjustment::YearEndAdjustmentParamsEntry> {
  using T = year_end_adjustment::YearEndAdjustmentParamsEntry;
  static constexpr auto list = std::tuple{
      field("adjustable_salary_max_amount", &T::adjustable_salary_max_amount),
      field("employment_income", &T::employment_income),
      field("income_adjustment", &T::income_adjustment),
      field("spouse_special", &T::spouse_special),
      field("specific_relative", &T::specific_relative),
      field("disability", &T::disability),
      field("widow", &T::widow),
      field("single_parent", &T::single_parent),
      field("working_student", &T::working_student),
      field("earthquake_insurance", &T::earthquake_insurance),
      field("life_insurance_with_young_dependent", &T::life_insurance_with_young_dependent),
  };
};

template <>
struct Fields<year_end_adjustment::YearEndAdjustmentHistoryEntry> {
  using T = year_end_adjustment::YearEndAdjustmentHistoryEntry;
  static constexpr auto list = period_fields(field("params", &T::params));
};

}  // namespace tavro::registry::json
