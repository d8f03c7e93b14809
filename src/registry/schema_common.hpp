#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/types/rate.hpp"
#include "registry/json/schema.hpp"

// The records that several law documents write the same way: the envelope,
// the dates that open every period, fractions and the five-key citation.
namespace tavro::registry {

// A rate as written in a law document: { "numer": n, "denom": d }. A zero
// denominator is read here and rejected by each loader with its own path.
struct Fraction {
  std::uint64_t numer = 0;
  std::uint64_t denom = 0;

  [[nodiscard]] core::Rate to_rate() const { return core::Rate{numer, denom}; }
};

// The dates of one period of law, as texts. Every document's period record
// starts with these two keys.
struct PeriodDates {
  std::string_view effective_from;
  std::optional<std::string_view> effective_until;  // absent: open-ended
};

// A whole law document: its field of law, named in registry errors and in
// zero-denominator paths, and its periods in document order.
template <class HistoryEntry>
struct LawDocument {
  std::string_view domain;
  json::List<HistoryEntry> history;
};

// The law a period rests on, where a document cites it by identifier, name,
// article, paragraph and ministry. Informative only: nothing of it reaches a
// calculation.
struct CitationEntry {
  std::string_view law_id;
  std::string_view law_name;
  std::uint16_t article = 0;
  std::optional<std::uint16_t> paragraph;
  std::string_view ministry;
};

}  // namespace tavro::registry

namespace tavro::registry::json {

template <>
struct Fields<Fraction> {
  static constexpr auto list = std::tuple{
      field("numer", &Fraction::numer),
      field("denom", &Fraction::denom),
  };
};

template <class HistoryEntry>
struct Fields<LawDocument<HistoryEntry>> {
  using T = LawDocument<HistoryEntry>;
  static constexpr auto list = std::tuple{
      field("domain", &T::domain),
      field("history", &T::history),
  };
};

template <>
struct Fields<CitationEntry> {
  using T = CitationEntry;
  static constexpr auto list = std::tuple{
      field("law_id", &T::law_id),       field("law_name", &T::law_name), field("article", &T::article),
      field("paragraph", &T::paragraph), field("ministry", &T::ministry),
  };
};

// The keys of a period record derived from PeriodDates: its two dates first,
// then `own`, the keys of its document, in the order given.
template <class... Own>
constexpr auto period_fields(Own... own) {
  return std::tuple{
      field("effective_from", &PeriodDates::effective_from),
      field("effective_until", &PeriodDates::effective_until),
      own...,
  };
}

}  // namespace tavro::registry::json
