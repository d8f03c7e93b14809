#pragma once

// A small schema of the registry tests' own, so that each reading rule shows
// without the noise of a real document: optional and required keys of every
// field type, a list of records and a map, and lists in the parse's memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "registry/json/schema.hpp"

namespace json_test {

namespace json = tavro::registry::json;

struct Params {
  std::uint64_t wide = 0;
  std::optional<std::uint16_t> narrow;
};

struct Entry {
  std::string_view name;
  std::optional<std::string_view> note;
  Params params;
};

struct Doc {
  std::vector<Entry> history;
  std::optional<json::Members<std::uint64_t>> totals;
  std::optional<bool> flag;
};

// Lists in the parse's memory, as the law documents read theirs.
struct Lists {
  json::List<Entry> entries;
  json::List<json::List<std::uint16_t>> nested;
  // Tables of figures, which are read a figure at a time apart.
  std::optional<json::List<std::uint64_t>> figures;
  std::optional<std::array<std::uint64_t, 3>> row;
};

}  // namespace json_test

template <>
struct tavro::registry::json::Fields<json_test::Params> {
  static constexpr auto list = std::tuple{
      field("wide", &json_test::Params::wide),
      field("narrow", &json_test::Params::narrow),
  };
};

template <>
struct tavro::registry::json::Fields<json_test::Entry> {
  static constexpr auto list = std::tuple{
      field("name", &json_test::Entry::name),
      field("note", &json_test::Entry::note),
      field("params", &json_test::Entry::params),
  };
};

template <>
struct tavro::registry::json::Fields<json_test::Doc> {
  static constexpr auto list = std::tuple{
      field("history", &json_test::Doc::history),
      field("totals", &json_test::Doc::totals),
      field("flag", &json_test::Doc::flag),
  };
};

template <>
struct tavro::registry::json::Fields<json_test::Lists> {
  static constexpr auto list = std::tuple{
      field("entries", &json_test::Lists::entries),
      field("nested", &json_test::Lists::nested),
      field("figures", &json_test::Lists::figures),
      field("row", &json_test::Lists::row),
  };
};
