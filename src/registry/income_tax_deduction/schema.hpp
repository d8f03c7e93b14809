#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// income_tax/deductions.json, key by key. A period's `status` and `citation`
// are informative only and not read, so they may be left out or take any
// shape.
namespace tavro::registry::income_tax_deduction {

struct BasicDeductionBracketEntry {
  std::string_view label;
  std::uint64_t income_from = 0;
  std::optional<std::uint64_t> income_to_inclusive;  // absent: no upper bound
  std::uint64_t deduction_amount = 0;
};

struct BasicDeductionParamsEntry {
  json::List<BasicDeductionBracketEntry> brackets;
};

struct SpouseIncomeBracketEntry {
  std::string_view label;
  std::uint64_t taxpayer_income_from = 0;
  std::optional<std::uint64_t> taxpayer_income_to_inclusive;  // absent: no upper bound
  std::uint64_t deduction_amount = 0;
  std::uint64_t elderly_deduction_amount = 0;
};

struct SpouseDeductionParamsEntry {
  std::uint64_t qualifying_spouse_income_max = 0;
  json::List<SpouseIncomeBracketEntry> taxpayer_income_brackets;
};

struct DependentDeductionParamsEntry {
  std::uint64_t general_deduction_amount = 0;
  std::uint64_t specific_deduction_amount = 0;
  std::uint64_t elderly_cohabiting_deduction_amount = 0;
  std::uint64_t elderly_other_deduction_amount = 0;
};

struct PersonalDeductionParamsEntry {
  BasicDeductionParamsEntry basic;
  SpouseDeductionParamsEntry spouse;
  DependentDeductionParamsEntry dependent;
};

// Social insurance premiums are deducted in full, so the law data has nothing
// to say about them; the key must still be there, holding an object, and
// whatever that object holds is skipped.
struct SocialInsuranceDeductionParamsEntry {};

struct MedicalDeductionParamsEntry {
  Fraction income_threshold_rate;
  std::uint64_t threshold_cap_amount = 0;
  std::uint64_t deduction_cap_amount = 0;
};

struct LifeInsuranceDeductionBracketEntry {
  std::string_view label;
  std::uint64_t paid_from = 0;
  std::optional<std::uint64_t> paid_to_inclusive;  // absent: no upper bound
  Fraction rate;
  std::uint64_t addition_amount = 0;
  std::uint64_t deduction_cap_amount = 0;
};

struct LifeInsuranceDeductionParamsEntry {
  json::List<LifeInsuranceDeductionBracketEntry> new_contract_brackets;
  json::List<LifeInsuranceDeductionBracketEntry> old_contract_brackets;
  std::uint64_t mixed_contract_cap_amount = 0;
  std::uint64_t new_contract_cap_amount = 0;
  std::uint64_t old_contract_cap_amount = 0;
  std::uint64_t combined_cap_amount = 0;
};

struct DonationDeductionParamsEntry {
  Fraction income_cap_rate;
  std::uint64_t non_deductible_amount = 0;
};

struct ExpenseDeductionParamsEntry {
  SocialInsuranceDeductionParamsEntry social_insurance;
  MedicalDeductionParamsEntry medical;
  LifeInsuranceDeductionParamsEntry life_insurance;
  DonationDeductionParamsEntry donation;
};

struct IncomeTaxDeductionParamsEntry {
  PersonalDeductionParamsEntry personal;
  ExpenseDeductionParamsEntry expense;
};

struct IncomeTaxDeductionHistoryEntry : PeriodDates {
  IncomeTaxDeductionParamsEntry params;
};

using IncomeTaxDeductionRegistry = LawDocument<IncomeTaxDeductionHistoryEntry>;

}  // namespace tavro::registry::income_tax_deduction

namespace tavro::registry::json {

template <>
struct Fields<income_tax_deduction::BasicDeductionBracketEntry> {
  using T = income_tax_deduction::BasicDeductionBracketEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("income_from", &T::income_from),
      field("income_to_inclusive", &T::income_to_inclusive),
      field("deduction_amount", &T::deduction_amount),
  };
};

template <>
struct Fields<income_tax_deduction::BasicDeductionParamsEntry> {
  using T = income_tax_deduction::BasicDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("brackets", &T::brackets),
  };
};

template <>
struct Fields<income_tax_deduction::SpouseIncomeBracketEntry> {
  using T = income_tax_deduction::SpouseIncomeBracketEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("taxpayer_income_from", &T::taxpayer_income_from),
      field("taxpayer_income_to_inclusive", &T::taxpayer_income_to_inclusive),
      field("deduction_amount", &T::deduction_amount),
      field("elderly_deduction_amount", &T::elderly_deduction_amount),
  };
};

template <>
struct Fields<income_tax_deduction::SpouseDeductionParamsEntry> {
  using T = income_tax_deduction::SpouseDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("qualifying_spouse_income_max", &T::qualifying_spouse_income_max),
      field("taxpayer_income_brackets", &T::taxpayer_income_brackets),
  };
};

template <>
struct Fields<income_tax_deduction::DependentDeductionParamsEntry> {
  using T = income_tax_deduction::DependentDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("general_deduction_amount", &T::general_deduction_amount),
      field("specific_deduction_amount", &T::specific_deduction_amount),
      field("elderly_cohabiting_deduction_amount", &T::elderly_cohabiting_deduction_amount),
      field("elderly_other_deduction_amount", &T::elderly_other_deduction_amount),
  };
};

template <>
struct Fields<income_tax_deduction::PersonalDeductionParamsEntry> {
  using T = income_tax_deduction::PersonalDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("basic", &T::basic),
      field("spouse", &T::spouse),
      field("dependent", &T::dependent),
  };
};

// A record that names no key: it must be an object, and every member of it is
// skipped.
template <>
struct Fields<income_tax_deduction::SocialInsuranceDeductionParamsEntry> {
  static constexpr auto list = std::tuple{};
};

template <>
struct Fields<income_tax_deduction::MedicalDeductionParamsEntry> {
  using T = income_tax_deduction::MedicalDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("income_threshold_rate", &T::income_threshold_rate),
      field("threshold_cap_amount", &T::threshold_cap_amount),
      field("deduction_cap_amount", &T::deduction_cap_amount),
  };
};

template <>
struct Fields<income_tax_deduction::LifeInsuranceDeductionBracketEntry> {
  using T = income_tax_deduction::LifeInsuranceDeductionBracketEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("paid_from", &T::paid_from),
      field("paid_to_inclusive", &T::paid_to_inclusive),
      field("rate", &T::rate),
      field("addition_amount", &T::addition_amount),
      field("deduction_cap_amount", &T::deduction_cap_amount),
  };
};

template <>
struct Fields<income_tax_deduction::LifeInsuranceDeductionParamsEntry> {
  using T = income_tax_deduction::LifeInsuranceDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("new_contract_brackets", &T::new_contract_brackets),
      field("old_contract_brackets", &T::old_contract_brackets),
      field("mixed_contract_cap_amount", &T::mixed_contract_cap_amount),
      field("new_contract_cap_amount", &T::new_contract_cap_amount),
      field("old_contract_cap_amount", &T::old_contract_cap_amount),
      field("combined_cap_amount", &T::combined_cap_amount),
  };
};

template <>
struct Fields<income_tax_deduction::DonationDeductionParamsEntry> {
  using T = income_tax_deduction::DonationDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("income_cap_rate", &T::income_cap_rate),
      field("non_deductible_amount", &T::non_deductible_amount),
  };
};

template <>
struct Fields<income_tax_deduction::ExpenseDeductionParamsEntry> {
  using T = income_tax_deduction::ExpenseDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("social_insurance", &T::social_insurance),
      field("medical", &T::medical),
      field("life_insurance", &T::life_insurance),
      field("donation", &T::donation),
  };
};

template <>
struct Fields<income_tax_deduction::IncomeTaxDeductionParamsEntry> {
  using T = income_tax_deduction::IncomeTaxDeductionParamsEntry;
  static constexpr auto list = std::tuple{
      field("personal", &T::personal),
      field("expense", &T::expense),
  };
};

template <>
struct Fields<income_tax_deduction::IncomeTaxDeductionHistoryEntry> {
  using T = income_tax_deduction::IncomeTaxDeductionHistoryEntry;
  static constexpr auto list = period_fields(field("params", &T::params));
};

}  // namespace tavro::registry::json
