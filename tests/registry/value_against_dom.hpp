#pragma once

// Value reads the parser's tape itself. This compares everything it reads
// with what the parser's own DOM accessors read from the same text: the kind
// of every value, integers, strings (NULs and all), sizes, and the members of
// every object in document order, duplicates included. Shared by the table
// test (json_value_test.cpp) and the differential fuzz target.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "registry/json/value.hpp"

namespace tavro::value_check {

namespace dom = simdjson::dom;
using registry::json::Kind;
using registry::json::Value;

inline std::optional<std::string> difference(Value ours, dom::element theirs);

// The children of an array or object against the parser's: as many (both
// counted by walking, since the DOM's own size() saturates as the tape
// does), then each pair, visited by `walk` in document order, compared by
// `compare(their_child, our_child...)`, and none left over on either side.
template <class Range, class Walk, class Compare>
std::optional<std::string> children_difference(Value ours, const Range& theirs, Walk walk, Compare compare) {
  std::size_t count = 0;
  for ([[maybe_unused]] auto&& child : theirs) {
    ++count;
  }
  if (ours.size() != count) {
    return ": size " + std::to_string(ours.size()) + " against " + std::to_string(count);
  }
  auto next = theirs.begin();
  std::optional<std::string> found;
  const bool walked = walk([&](auto... our_child) {
    found = next == theirs.end() ? ": more children than the parser's" : compare(next, our_child...);
    ++next;
    return !found;
  });
  if (found) {
    return found;
  }
  if (!walked || next != theirs.end()) {
    return ": fewer children than the parser's";
  }
  return std::nullopt;
}

// The first difference below `ours` and `theirs`, as "path: what", or none.
// Nothing is allocated unless they differ.
inline std::optional<std::string> difference(Value ours, dom::element theirs) {
  const auto differs = [](std::string what) { return std::optional<std::string>(": " + std::move(what)); };
  const Kind kind = ours.kind();
  switch (theirs.type()) {
    case dom::element_type::ARRAY: {
      if (kind != Kind::Array) {
        return differs("an array read as another kind");
      }
      std::size_t i = 0;
      return children_difference(
          ours, dom::array(theirs), [&](auto visit) { return ours.for_each_element(visit); },
          [&i](auto next, Value element) -> std::optional<std::string> {
            const std::size_t at = i++;
            if (auto below = difference(element, *next)) {
              std::string path = "[";
              path += std::to_string(at);
              path += "]";
              path += *below;
              return path;
            }
            return std::nullopt;
          });
    }
    case dom::element_type::OBJECT:
      if (kind != Kind::Object) {
        return differs("an object read as another kind");
      }
      return children_difference(
          ours, dom::object(theirs), [&](auto visit) { return ours.for_each_member(visit); },
          [](auto next, std::string_view key, Value member) -> std::optional<std::string> {
            if (key != next.key()) {
              return ": key `" + std::string(key) + "` against `" + std::string(next.key()) + "`";
            }
            if (auto below = difference(member, next.value())) {
              return "." + std::string(key) + *below;
            }
            return std::nullopt;
          });
    case dom::element_type::STRING:
      if (kind != Kind::String) {
        return differs("a string read as another kind");
      }
      if (ours.string() != std::string_view(theirs)) {
        return differs("string `" + std::string(ours.string()) + "`");
      }
      return std::nullopt;
    case dom::element_type::INT64: {
      const auto number = std::int64_t(theirs);
      if (number < 0) {
        return kind == Kind::Negative ? std::nullopt : differs("a negative integer read as another kind");
      }
      if (kind != Kind::Unsigned || ours.unsigned_integer() != static_cast<std::uint64_t>(number)) {
        return differs("integer " + std::to_string(number) + " read otherwise");
      }
      return std::nullopt;
    }
    case dom::element_type::UINT64:
      if (kind != Kind::Unsigned || ours.unsigned_integer() != std::uint64_t(theirs)) {
        return differs("integer " + std::to_string(std::uint64_t(theirs)) + " read otherwise");
      }
      return std::nullopt;
    case dom::element_type::DOUBLE:
      return kind == Kind::Floating ? std::nullopt : differs("a fractional number read as another kind");
    case dom::element_type::BOOL:
      if (kind != Kind::Bool || ours.boolean() != bool(theirs)) {
        return differs("a boolean read otherwise");
      }
      return std::nullopt;
    case dom::element_type::NULL_VALUE:
      return kind == Kind::Null ? std::nullopt : differs("null read as another kind");
  }
  return differs("a value of a type the parser's DOM does not name");
}

// Parses `text` with our Parser and with a parser of the DOM API: both must
// accept it or both refuse it with the same cause, and what ours accepted
// must read as the DOM reads it.
inline std::optional<std::string> compare_with_dom(std::string_view text) {
  registry::json::Parser ours;
  Value root;
  std::string cause;
  const bool parsed = ours.parse(registry::json::Source{text, false}, root, cause);
  dom::parser parser;
  dom::element theirs;
  const simdjson::error_code error = parser.parse(text.data(), text.size(), true).get(theirs);
  if (parsed != (error == simdjson::SUCCESS)) {
    return parsed ? "accepted what the parser refuses" : "refused what the parser accepts: " + cause;
  }
  if (!parsed) {
    return cause == simdjson::error_message(error) ? std::nullopt
                                                   : std::optional<std::string>("another cause: " + cause);
  }
  if (auto found = difference(root, theirs)) {
    return "$" + *found;
  }
  if (root.tape().unknown_word) {
    return "a word of unknown type in a document the parser made";
  }
  return std::nullopt;
}

}  // namespace tavro::value_check
