#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// The five social insurance documents (social_insurance/*.json), key by key.
// Each document's top-level `description` is not read, and each cites its
// law in an object of its own shape: informative only, so any object is
// accepted there.
namespace tavro::registry::social_insurance {

// A period's citation: it must be an object, and whatever it holds is skipped.
struct AnyCitation {};

template <class Params>
struct HistoryEntry : PeriodDates {
  std::string_view status;  // informative only
  AnyCitation citation;     // informative only
  Params params;
};

// kyokai_kenpo.json
struct PrefectureRateEntry {
  std::uint64_t prefecture = 0;
  std::string_view name;
  Fraction rate;
};

struct KyokaiKenpoParamsEntry {
  std::string_view label;
  Fraction care_rate;
  json::List<PrefectureRateEntry> health_rates;
};

// child_support.json
struct ChildSupportParamsEntry {
  std::string_view label;
  Fraction rate;
};

// standard_remuneration.json
struct GradeRowEntry {
  std::uint64_t grade = 0;
  std::uint64_t amount = 0;
  std::uint64_t from = 0;
  std::optional<std::uint64_t> below;  // null for the top grade
  std::string_view label;
};

struct StandardRemunerationParamsEntry {
  std::string_view label;
  json::List<GradeRowEntry> health_grades;
  json::List<GradeRowEntry> pension_grades;
  std::uint64_t health_bonus_cap_per_fiscal_year = 0;
  std::uint64_t pension_bonus_cap_per_month = 0;
  std::uint64_t standard_bonus_unit = 0;
};

// welfare_pension.json
struct WelfarePensionParamsEntry {
  std::string_view label;
  Fraction pension_rate;
  Fraction child_contribution_rate;
};

// employment_insurance.json
struct EmploymentRatesEntry {
  Fraction employee_rate;
  Fraction employer_rate;
};

struct EmploymentInsuranceParamsEntry {
  std::string_view label;
  EmploymentRatesEntry general;
  EmploymentRatesEntry agriculture;
  EmploymentRatesEntry construction;
};

using KyokaiKenpoPeriod = HistoryEntry<KyokaiKenpoParamsEntry>;
using ChildSupportPeriod = HistoryEntry<ChildSupportParamsEntry>;
using StandardRemunerationPeriod = HistoryEntry<StandardRemunerationParamsEntry>;
using WelfarePensionPeriod = HistoryEntry<WelfarePensionParamsEntry>;
using EmploymentInsurancePeriod = HistoryEntry<EmploymentInsuranceParamsEntry>;

using KyokaiKenpoRegistry = LawDocument<KyokaiKenpoPeriod>;
using ChildSupportRegistry = LawDocument<ChildSupportPeriod>;
using StandardRemunerationRegistry = LawDocument<StandardRemunerationPeriod>;
using WelfarePensionRegistry = LawDocument<WelfarePensionPeriod>;
using EmploymentInsuranceRegistry = LawDocument<EmploymentInsurancePeriod>;

}  // namespace tavro::registry::social_insurance

namespace tavro::registry::json {

template <>
struct Fields<social_insurance::AnyCitation> {
  static constexpr auto list = std::tuple{};
};

template <class Params>
struct Fields<social_insurance::HistoryEntry<Params>> {
  using T = social_insurance::HistoryEntry<Params>;
  static constexpr auto list = period_fields(field("status", &T::status), field("citation", &T::citation),
                                             field("params", &T::params));
};

template <>
struct Fields<social_insurance::PrefectureRateEntry> {
  using T = social_insurance::PrefectureRateEntry;
  static constexpr auto list = std::tuple{
      field("prefecture", &T::prefecture),
      field("name", &T::name),
      field("rate", &T::rate),
  };
};

template <>
struct Fields<social_insurance::KyokaiKenpoParamsEntry> {
  using T = social_insurance::KyokaiKenpoParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("care_rate", &T::care_rate),
      field("health_rates", &T::health_rates),
  };
};

template <>
struct Fields<social_insurance::ChildSupportParamsEntry> {
  using T = social_insurance::ChildSupportParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("rate", &T::rate),
  };
};

template <>
struct Fields<social_insurance::GradeRowEntry> {
  using T = social_insurance::GradeRowEntry;
  static constexpr auto list = std::tuple{
      field("grade", &T::grade), field("amount", &T::amount), field("from", &T::from),
      field("below", &T::below), field("label", &T::label),
  };
};

template <>
struct Fields<social_insurance::StandardRemunerationParamsEntry> {
  using T = social_insurance::StandardRemunerationParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("health_grades", &T::health_grades),
      field("pension_grades", &T::pension_grades),
      field("health_bonus_cap_per_fiscal_year", &T::health_bonus_cap_per_fiscal_year),
      field("pension_bonus_cap_per_month", &T::pension_bonus_cap_per_month),
      field("standard_bonus_unit", &T::standard_bonus_unit),
  };
};

template <>
struct Fields<social_insurance::WelfarePensionParamsEntry> {
  using T = social_insurance::WelfarePensionParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("pension_rate", &T::pension_rate),
      field("child_contribution_rate", &T::child_contribution_rate),
  };
};

template <>
struct Fields<social_insurance::EmploymentRatesEntry> {
  using T = social_insurance::EmploymentRatesEntry;
  static constexpr auto list = std::tuple{
      field("employee_rate", &T::employee_rate),
      field("employer_rate", &T::employer_rate),
  };
};

template <>
struct Fields<social_insurance::EmploymentInsuranceParamsEntry> {
  using T = social_insurance::EmploymentInsuranceParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("general", &T::general),
      field("agriculture", &T::agriculture),
      field("construction", &T::construction),
  };
};

}  // namespace tavro::registry::json
