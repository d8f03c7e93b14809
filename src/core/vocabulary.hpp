#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

// The closed vocabularies of the fields of law (the stamp tax document codes
// and flags, the withholding categories, ...) are enums numbered from 0, each
// with a table that holds one row per value in ordinal order: its text key,
// and whatever the field keeps beside it. These read such a table both ways
// and give a value's C code, its ordinal plus one, so that 0 names nothing.
// `key` picks the text key out of a row; a table of bare keys needs none.
// What a failed lookup reports stays with each vocabulary.
namespace tavro::core::vocabulary {

// The text key of `value`; empty for a value beyond the table.
template <class E, class Row, std::size_t N, class Key = std::identity>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::string_view key_of(const std::array<Row, N>& table, E value,
                                                Key key = {}) noexcept {
  const auto i = static_cast<std::size_t>(value);
  return i < N ? std::string_view(std::invoke(key, table[i])) : std::string_view();
}

// The value whose text key is exactly `text`, byte for byte: no trimming, no
// case folding, no prefix.
template <class E, class Row, std::size_t N, class Key = std::identity>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::optional<E> find_key(const std::array<Row, N>& table, std::string_view text,
                                                  Key key = {}) noexcept {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::string_view(std::invoke(key, table[i])) == text) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::uint32_t c_code(E value) noexcept {
  return static_cast<std::uint32_t>(value) + 1;
}

// The value of the C code `code`: 1 up to the number of rows of the table.
template <class E, class Row, std::size_t N>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::optional<E> from_c_code(const std::array<Row, N>& /*table*/,
                                                     std::uint32_t code) noexcept {
  if (code >= 1 && code <= N) {
    return static_cast<E>(code - 1);
  }
  return std::nullopt;
}

}  // namespace tavro::core::vocabulary
