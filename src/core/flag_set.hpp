#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace tavro::core {

// A set of the flags of one field of law. Flag enums number their values
// from 0 (at most 64 of them); iteration runs in ascending ordinal order, so
// any report that names "the first" flag is predictable.
template <class Flag>
requires std::is_enum_v<Flag>
class FlagSet {
 public:
  constexpr FlagSet() noexcept = default;
  constexpr FlagSet(std::initializer_list<Flag> flags) noexcept {
    for (const Flag flag : flags) {
      insert(flag);
    }
  }

  constexpr void insert(Flag flag) noexcept { bits_ |= bit(flag); }
  constexpr void erase(Flag flag) noexcept { bits_ &= ~bit(flag); }
  [[nodiscard]] constexpr bool contains(Flag flag) const noexcept { return (bits_ & bit(flag)) != 0; }
  [[nodiscard]] constexpr bool empty() const noexcept { return bits_ == 0; }
  [[nodiscard]] constexpr int size() const noexcept { return std::popcount(bits_); }

  // Calls f(flag) for each member, lowest ordinal first.
  template <class F>
  constexpr void for_each(F&& f) const {
    for (std::uint64_t rest = bits_; rest != 0; rest &= rest - 1) {
      f(static_cast<Flag>(std::countr_zero(rest)));
    }
  }

  friend constexpr bool operator==(FlagSet, FlagSet) noexcept = default;

 private:
  static constexpr std::uint64_t bit(Flag flag) noexcept {
    return std::uint64_t{1} << static_cast<unsigned>(flag);
  }

  std::uint64_t bits_ = 0;
};

}  // namespace tavro::core
