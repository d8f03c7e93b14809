#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "registry/json/schema.hpp"
#include "registry/schema_common.hpp"

// stamp_tax/stamp_tax.json, key by key. Periods carry no status and no
// citation of their own: each document cites its law instead.
namespace tavro::registry::stamp_tax {

struct StampTaxCitationEntry {
  std::string_view law_name;
  std::string_view article;
};

struct StampTaxBracketEntry {
  std::string_view label;
  std::uint64_t amount_from = 0;
  std::optional<std::uint64_t> amount_to_inclusive;  // absent: no upper bound
  std::uint64_t tax_amount = 0;
};

struct StampTaxSpecialRuleEntry {
  std::string_view code;
  std::string_view label;
  std::uint16_t priority = 0;
  std::optional<std::string_view> effective_from;
  std::optional<std::string_view> effective_until;
  json::List<std::string_view> required_flags;  // flag keys, converted by the loader
  std::optional<std::uint64_t> tax_amount;
  std::optional<std::string_view> rule_label;
  json::List<StampTaxBracketEntry> brackets;
  std::optional<std::uint64_t> no_amount_tax_amount;
  std::optional<std::string_view> no_amount_rule_label;
};

struct StampTaxDocumentParamsEntry {
  std::string_view label;
  StampTaxCitationEntry citation;
  std::string_view charge_mode;   // converted by the loader
  std::string_view amount_usage;  // converted by the loader
  std::string_view base_rule_label;
  std::optional<std::uint64_t> base_tax_amount;
  json::List<StampTaxBracketEntry> brackets;
  std::optional<std::uint64_t> no_amount_tax_amount;
  std::optional<std::string_view> no_amount_rule_label;
  json::List<StampTaxSpecialRuleEntry> special_rules;
};

struct StampTaxParamsEntry {
  // Keyed by document text key. Read as a map: a key given twice is kept
  // twice here, and the loader lets the later one win.
  json::Members<StampTaxDocumentParamsEntry> documents;
};

struct StampTaxHistoryEntry : PeriodDates {
  StampTaxParamsEntry params;
};

using StampTaxRegistry = LawDocument<StampTaxHistoryEntry>;

}  // namespace tavro::registry::stamp_tax

namespace tavro::registry::json {

template <>
struct Fields<stamp_tax::StampTaxCitationEntry> {
  using T = stamp_tax::StampTaxCitationEntry;
  static constexpr auto list = std::tuple{
      field("law_name", &T::law_name),
      field("article", &T::article),
  };
};

template <>
struct Fields<stamp_tax::StampTaxBracketEntry> {
  using T = stamp_tax::StampTaxBracketEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("amount_from", &T::amount_from),
      field("amount_to_inclusive", &T::amount_to_inclusive),
      field("tax_amount", &T::tax_amount),
  };
};

template <>
struct Fields<stamp_tax::StampTaxSpecialRuleEntry> {
  using T = stamp_tax::StampTaxSpecialRuleEntry;
  static constexpr auto list = std::tuple{
      field("code", &T::code),
      field("label", &T::label),
      field("priority", &T::priority),
      field("effective_from", &T::effective_from),
      field("effective_until", &T::effective_until),
      field("required_flags", &T::required_flags),
      field("tax_amount", &T::tax_amount),
      field("rule_label", &T::rule_label),
      field("brackets", &T::brackets),
      field("no_amount_tax_amount", &T::no_amount_tax_amount),
      field("no_amount_rule_label", &T::no_amount_rule_label),
  };
};

template <>
struct Fields<stamp_tax::StampTaxDocumentParamsEntry> {
  using T = stamp_tax::StampTaxDocumentParamsEntry;
  static constexpr auto list = std::tuple{
      field("label", &T::label),
      field("citation", &T::citation),
      field("charge_mode", &T::charge_mode),
      field("amount_usage", &T::amount_usage),
      field("base_rule_label", &T::base_rule_label),
      field("base_tax_amount", &T::base_tax_amount),
      field("brackets", &T::brackets),
      field("no_amount_tax_amount", &T::no_amount_tax_amount),
      field("no_amount_rule_label", &T::no_amount_rule_label),
      field("special_rules", &T::special_rules),
  };
};

template <>
struct Fields<stamp_tax::StampTaxParamsEntry> {
  using T = stamp_tax::StampTaxParamsEntry;
  static constexpr auto list = std::tuple{
      field("documents", &T::documents),
  };
};

template <>
struct Fields<stamp_tax::StampTaxHistoryEntry> {
  using T = stamp_tax::StampTaxHistoryEntry;
  static constexpr auto list = period_fields(field("params", &T::params));
};

}  // namespace tavro::registry::json
