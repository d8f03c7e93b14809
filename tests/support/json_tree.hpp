#pragma once

// Compares two parsed JSON texts value by value: the same types, the same
// numbers (a double to the bit), the same string bytes, the same members'
// keys in the same order, duplicates included. Used to show that a compacted
// text reads exactly as the text it came from.

#include <simdjson.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::test {

// Where two values first differ, as a path such as $.history[2].params, or
// nothing when they are the same.
inline std::optional<std::string> first_difference(simdjson::dom::element a, simdjson::dom::element b,
                                                   const std::string& path = "$") {
  namespace dom = simdjson::dom;
  if (a.type() != b.type()) {
    return path + ": types differ";
  }
  switch (a.type()) {
    case dom::element_type::ARRAY: {
      auto left = dom::array(a).begin();
      auto left_end = dom::array(a).end();
      auto right = dom::array(b).begin();
      auto right_end = dom::array(b).end();
      for (std::size_t i = 0; left != left_end || right != right_end; ++i, ++left, ++right) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (left == left_end || right == right_end) {
          return at + ": present in one only";
        }
        if (auto difference = first_difference(*left, *right, at)) {
          return difference;
        }
      }
      return std::nullopt;
    }
    case dom::element_type::OBJECT: {
      auto left = dom::object(a).begin();
      auto left_end = dom::object(a).end();
      auto right = dom::object(b).begin();
      auto right_end = dom::object(b).end();
      for (std::size_t i = 0; left != left_end || right != right_end; ++i, ++left, ++right) {
        if (left == left_end || right == right_end) {
          return path + ": member " + std::to_string(i) + " present in one only";
        }
        if (left.key() != right.key()) {
          return path + ": member " + std::to_string(i) + " has keys `" + std::string(left.key()) +
                 "` and `" + std::string(right.key()) + "`";
        }
        if (auto difference =
                first_difference(left.value(), right.value(), path + "." + std::string(left.key()))) {
          return difference;
        }
      }
      return std::nullopt;
    }
    case dom::element_type::STRING:
      if (std::string_view(a) != std::string_view(b)) {
        return path + ": strings differ";
      }
      return std::nullopt;
    case dom::element_type::UINT64:
      if (std::uint64_t(a) != std::uint64_t(b)) {
        return path + ": numbers differ";
      }
      return std::nullopt;
    case dom::element_type::INT64:
      if (std::int64_t(a) != std::int64_t(b)) {
        return path + ": numbers differ";
      }
      return std::nullopt;
    case dom::element_type::DOUBLE:
      if (std::bit_cast<std::uint64_t>(double(a)) != std::bit_cast<std::uint64_t>(double(b))) {
        return path + ": numbers differ";
      }
      return std::nullopt;
    case dom::element_type::BOOL:
      if (bool(a) != bool(b)) {
        return path + ": booleans differ";
      }
      return std::nullopt;
    case dom::element_type::NULL_VALUE:
      return std::nullopt;
  }
  return path + ": unknown type";
}

}  // namespace tavro::test
