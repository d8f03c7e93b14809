#pragma once

// Reading rules shared by every law document, applied to plain structs whose
// keys are listed one line per key:
//
//   template <> struct Fields<Fraction> {
//     static constexpr auto list = std::tuple{field("numer", &Fraction::numer),
//                                             field("denom", &Fraction::denom)};
//   };
//
// - a member of type std::optional<T> is an optional key: absent or null
//   reads as absent; every other member is a required key;
// - keys a schema does not name are skipped whatever their shape;
// - a named key given twice in one object is an error;
// - std::uint64_t takes any integer from 0 to 2^64 - 1, std::uint16_t 0 to
//   65535; negative, fractional or larger numbers are errors;
// - std::string_view borrows from the Parser, so a read document lives no
//   longer than its Parser;
// - List<T> (or std::vector<T>) reads an array, std::array<T, N> an array of
//   exactly N elements (a table row of fixed width), Members<T> an object used
//   as a map (every member kept, duplicates included, in document order); a
//   List and a Members hold their elements in the Parser's memory, so, like
//   the strings, they live no longer than the Parser;
// - a record whose list names no key (std::tuple{}) reads any object and
//   skips all of its members: the key holding it must be there and hold an
//   object, whatever the object holds.
//
// The first failure ends the read with a one-line cause naming what was
// wrong and where, such as: missing key `params` in history[2].

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "registry/json/value.hpp"

namespace tavro::registry::json {

template <class T>
struct Fields;  // specialised by each schema record

template <class T>
concept Record = requires {
  Fields<T>::list;
};

// An array read into the memory of the parse (Parser::lists()): given back
// with the parser all at once, one block for every list of the document
// rather than an allocation each, so its elements need no destructor.
template <class T>
class List {
  static_assert(std::is_trivially_destructible_v<T>, "a List's memory is given back without destructors");

 public:
  using value_type = T;
  using iterator = const T*;
  using const_iterator = const T*;

  List() = default;
  List(const T* data, std::size_t size) noexcept : data_(data), size_(size) {}

  [[nodiscard]] const T* begin() const noexcept { return data_; }
  [[nodiscard]] const T* end() const noexcept { return data_ + size_; }
  [[nodiscard]] const T* data() const noexcept { return data_; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return data_[i]; }

  // The same elements in the same order as any other list (a std::vector).
  template <std::ranges::sized_range Other>
  friend bool operator==(const List& list, const Other& other) {
    return std::ranges::equal(list, other);
  }

 private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

template <class T>
struct Members {
  List<std::pair<std::string_view, T>> entries;
};

template <class Owner, class Member>
struct Field {
  std::string_view key;
  Member Owner::*member;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member) {
  return {key, member};
}

// A position in the document, kept on the stack while reading and rendered
// only when something fails: history[2].params.standard_rate.
struct Path {
  const Path* parent = nullptr;  // none at the document's root
  std::string_view key;
  std::size_t index = 0;
  bool is_index = false;

  [[nodiscard]] Path member(std::string_view name) const { return Path{this, name, 0, false}; }
  [[nodiscard]] Path element(std::size_t i) const { return Path{this, {}, i, true}; }
  [[nodiscard]] bool is_root() const { return parent == nullptr; }
  [[nodiscard]] std::string render() const;
};

// The cause of a read that met a tape word of unknown type (Tape::unknown_word).
[[nodiscard]] std::string unknown_tape_word(const Tape& tape);

// The first failure of a read, and the memory the lists are read into.
class Reader {
 public:
  explicit Reader(ListMemory& lists) noexcept : lists_(&lists) {}

  // Room for `count` elements of a list (none for none).
  template <class T>
  [[nodiscard]] T* list_of(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return count == 0 ? nullptr : static_cast<T*>(lists_->allocate(count * sizeof(T), alignof(T)));
  }

  bool type_mismatch(const Path& path, std::string_view expected, Value found);
  bool out_of_range(const Path& path, std::string_view expected, std::uint64_t found);
  bool missing_key(const Path& path, std::string_view key);
  bool duplicate_key(const Path& path, std::string_view key);
  bool wrong_length(const Path& path, std::size_t expected, std::size_t found);

  [[nodiscard]] std::string take_cause() { return std::move(cause_); }

 private:
  ListMemory* lists_;
  std::string cause_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsFixedArray : std::false_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {};

template <class T>
struct IsMembers : std::false_type {};
template <class T>
struct IsMembers<Members<T>> : std::true_type {};

template <class T>
bool read(Value value, T& out, const Path& path, Reader& reader);

// Calls f(field, index) for each field in order until f answers true. A
// record may name no field at all.
template <class Tuple, class F>
constexpr void find_field(const Tuple& fields, F&& f) {
  std::apply(
      [&](const auto&... each) {
        [[maybe_unused]] std::size_t i = 0;
        static_cast<void>((f(each, i++) || ...));
      },
      fields);
}

// A string, boolean or integer read where it stands: the number of tape words
// the value takes (a number two, anything else one), or 0 when the value is
// not of the member's type (nothing is reported: see read_in_order). Knowing
// the value's length lets the reader step past it without asking its type
// again.
template <class T>
[[gnu::always_inline]] inline std::size_t take_scalar(Value value, T& out) noexcept {
  if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
      return 1;
    }
    return take_scalar(value, out.emplace());
  } else if constexpr (std::same_as<T, std::string_view>) {
    if (!value.is_string()) {
      return 0;
    }
    out = value.string();
    return 1;
  } else if constexpr (std::same_as<T, bool>) {
    if (!value.is_bool()) {
      return 0;
    }
    out = value.boolean();
    return 1;
  } else if constexpr (std::same_as<T, std::uint64_t>) {
    if (!value.is_unsigned()) {
      return 0;
    }
    out = value.unsigned_integer();
    return 2;
  } else {
    static_assert(std::same_as<T, std::uint16_t>);
    if (!value.is_unsigned() || value.unsigned_integer() > 65535) {
      return 0;
    }
    out = static_cast<std::uint16_t>(value.unsigned_integer());
    return 2;
  }
}

template <class T>
struct IsScalar : std::bool_constant<std::same_as<T, std::string_view> || std::same_as<T, bool> ||
                                     std::same_as<T, std::uint64_t> || std::same_as<T, std::uint16_t>> {};
template <class T>
struct IsScalar<std::optional<T>> : IsScalar<T> {};

enum class InOrder : std::uint8_t { Read, Failed, Elsewhere };

// The first N bytes of `a` and `b` are the same. With N and `b` constants,
// as a record's keys are, this is a few loads and compares, where memcmp
// would be a call for all but the shortest keys.
template <class Word>
[[gnu::always_inline]] inline bool same_word(const char* a, const char* b) noexcept {
  Word x = 0;
  Word y = 0;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

template <std::size_t N, std::size_t... Chunk>
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b,
                                              std::index_sequence<Chunk...> /*unused*/) noexcept {
  constexpr std::size_t tail = N / 8 * 8;
  bool same = (same_word<std::uint64_t>(a + Chunk * 8, b + Chunk * 8) && ...);
  if constexpr (N % 8 >= 4) {
    same = same && same_word<std::uint32_t>(a + tail, b + tail);
  }
  if constexpr (N % 4 >= 2) {
    same = same && same_word<std::uint16_t>(a + tail + N % 8 / 4 * 4, b + tail + N % 8 / 4 * 4);
  }
  if constexpr (N % 2 == 1) {
    same = same && a[N - 1] == b[N - 1];
  }
  return same;
}

template <std::size_t N>
[[gnu::always_inline]] inline bool same_bytes(const char* a, const char* b) noexcept {
  return same_bytes<N>(a, b, std::make_index_sequence<N / 8>());
}

// The way every document is written: a record's members in the order its
// schema lists its keys, optional ones perhaps left out. Each field in turn
// takes the member at the cursor when the key is its own. This reads exactly
// what read_record's general loop would, member by member, only without
// looking a key up among all of them. It stops at the first member it does
// not expect (a key out of order, given twice or not named, or a scalar of
// another type) and leaves that member and the rest to the general loop,
// which picks up where it stopped, with the same keys seen. A failure it
// meets in a record or list inside is the general loop's own, and final.
template <Record T, std::size_t... I>
InOrder read_in_order(MemberCursor& member, [[maybe_unused]] T& out, [[maybe_unused]] const Path& path,
                      [[maybe_unused]] Reader& reader, [[maybe_unused]] std::uint64_t& seen,
                      std::index_sequence<I...> /*unused*/) {
  bool failed = false;
  [[maybe_unused]] auto take = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
    if (member.done()) {
      return false;
    }
    // The key is a constant here, so comparing it is a few loads.
    constexpr auto& f = std::get<Index>(Fields<T>::list);
    constexpr std::string_view expected = f.key;
    const std::string_view key = member.key();
    if (key.size() != expected.size() || !same_bytes<expected.size()>(key.data(), expected.data())) {
      return true;  // not here: maybe absent, the next field may take it
    }
    auto& target = out.*(f.member);
    if constexpr (IsScalar<std::remove_cvref_t<decltype(target)>>::value) {
      const std::size_t words = take_scalar(member.value(), target);
      if (words == 0) {
        return false;
      }
      member.advance_past_scalar(words);
    } else {
      if (!read(member.value(), target, path.member(expected), reader)) {
        failed = true;
        return false;
      }
      member.advance();
    }
    seen |= std::uint64_t{1} << Index;
    return true;
  };
  static_cast<void>((take(std::integral_constant<std::size_t, I>{}) && ...));
  if (failed) {
    return InOrder::Failed;
  }
  return member.done() ? InOrder::Read : InOrder::Elsewhere;
}

// One bit per required key of T, as `seen` marks them.
template <Record T>
consteval std::uint64_t required_keys() {
  std::uint64_t mask = 0;
  std::apply(
      [&](const auto&... each) {
        std::uint64_t bit = 1;
        ((mask |=
          IsOptional<std::remove_cvref_t<decltype(std::declval<T&>().*(each.member))>>::value ? 0 : bit,
          bit <<= 1),
         ...);
      },
      Fields<T>::list);
  return mask;
}

template <Record T>
bool read_record(Value value, T& out, const Path& path, Reader& reader) {
  if (value.kind() != Kind::Object) {
    return reader.type_mismatch(path, "an object", value);
  }
  constexpr auto& fields = Fields<T>::list;
  constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
  static_assert(count <= 64, "a record names at most 64 keys");
  std::uint64_t seen = 0;
  MemberCursor member(value);
  const InOrder in_order = read_in_order(member, out, path, reader, seen, std::make_index_sequence<count>());
  if (in_order == InOrder::Failed) {
    return false;
  }
  // The general loop: any member in any order.
  for (; !member.done(); member.advance()) {
    const std::string_view key = member.key();
    bool member_ok = true;
    find_field(fields, [&](const auto& f, std::size_t i) {
      if (key != f.key) {
        return false;
      }
      const std::uint64_t bit = std::uint64_t{1} << i;
      member_ok = (seen & bit) != 0 ? reader.duplicate_key(path, f.key)
                                    : read(member.value(), out.*(f.member), path.member(f.key), reader);
      seen |= bit;
      return true;
    });
    if (!member_ok) {
      return false;
    }
  }
  if ((seen & required_keys<T>()) == required_keys<T>()) {
    return true;
  }
  bool complete = true;
  find_field(fields, [&](const auto& f, std::size_t i) {
    using Member = std::remove_cvref_t<decltype(out.*(f.member))>;
    if (IsOptional<Member>::value || (seen >> i & 1) != 0) {
      return false;
    }
    complete = reader.missing_key(path, f.key);
    return true;
  });
  return complete;
}

template <Record T>
consteval bool flat_record();

// Whether a member of type M is read in place in a flat record: a scalar, or
// a flat record itself, required or optional.
template <class M>
consteval bool flat_member() {
  if constexpr (IsScalar<M>::value) {
    return true;
  } else if constexpr (IsOptional<M>::value) {
    return flat_member<typename M::value_type>();
  } else if constexpr (Record<M>) {
    return flat_record<M>();
  } else {
    return false;
  }
}

// Whether every field of T is a scalar or a record of such fields, however
// deep: a fraction, a citation, a bracket with its rate, a category with its
// method and the method's two rates.
template <Record T>
consteval bool flat_record() {
  if constexpr (std::tuple_size_v<std::remove_cvref_t<decltype(Fields<T>::list)>> == 0) {
    return false;  // reads any object
  } else {
    return std::apply(
        [](const auto&... each) {
          return (flat_member<std::remove_cvref_t<decltype(std::declval<T&>().*(each.member))>>() && ...);
        },
        Fields<T>::list);
  }
}

template <Record T, bool Forced, std::size_t... I>
[[gnu::always_inline]] inline bool take_flat_in_order(Value value, T& out,
                                                      std::index_sequence<I...> /*unused*/) noexcept;

// A flat record taken where it stands (see take_flat_in_order); false at
// anything it does not expect. Forced: every field's step inline.
template <Record T, bool Forced>
[[gnu::always_inline]] inline bool take_flat_record(Value value, T& out) noexcept {
  constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Fields<T>::list)>>;
  return take_flat_in_order<T, Forced>(value, out, std::make_index_sequence<count>());
}

// Field Index of a flat record taken at the cursor where its key is there
// (see take_flat_in_order); an optional field whose key is not there is
// absent. False at anything else.
template <Record T, std::size_t Index>
[[gnu::always_inline]] inline bool take_flat_field(MemberCursor& member, T& out) noexcept {
  constexpr auto& f = std::get<Index>(Fields<T>::list);
  constexpr std::string_view expected = f.key;
  auto& target = out.*(f.member);
  using Target = std::remove_cvref_t<decltype(target)>;
  if (!member.done()) {
    const std::string_view key = member.key();
    if (key.size() == expected.size() && same_bytes<expected.size()>(key.data(), expected.data())) {
      if constexpr (IsScalar<Target>::value) {
        const std::size_t words = take_scalar(member.value(), target);
        member.advance_past_scalar(words);
        return words != 0;
      } else {
        const Value inner = member.value();
        if constexpr (IsOptional<Target>::value) {
          if (inner.is_null()) {
            target.reset();
            member.advance_past_scalar(1);
            return true;
          }
          if (!take_flat_record<typename Target::value_type, true>(inner, target.emplace())) {
            return false;
          }
        } else if (!take_flat_record<Target, true>(inner, target)) {
          return false;
        }
        member.advance_past_container();  // an object, or it would not have been taken
        return true;
      }
    }
  }
  if constexpr (IsOptional<Target>::value) {
    target.reset();  // left out
    return true;
  } else {
    return false;
  }
}

// Whether a flat record holds records (a category's method, its rates).
template <Record T>
consteval bool holds_records() {
  return std::apply(
      [](const auto&... each) {
        return (!IsScalar<std::remove_cvref_t<decltype(std::declval<T&>().*(each.member))>>::value || ...);
      },
      Fields<T>::list);
}

// A flat record read where it stands, without a call, when it is written as
// documents write it: an object whose members come in the schema's order,
// each of its type, optional keys perhaps left out (or null), nothing else,
// and the same of every record inside it. Answers false at the first thing
// it does not expect, and then the record is read again, from its first
// member, by read_record, whose answer and message are the final ones; what
// this left in `out` is overwritten or not looked at (it writes a member only
// where its key is, and read_record reads every key that is there).
template <Record T, bool Forced, std::size_t... I>
[[gnu::always_inline]] inline bool take_flat_in_order(Value value, T& out,
                                                      std::index_sequence<I...> /*unused*/) noexcept {
  if (!value.is_object()) {
    return false;
  }
  MemberCursor member(value);
  if constexpr (Forced) {
    // Each field's step inline: left to itself the compiler calls out for
    // the fields that hold records, and for each field of those.
    const auto take = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>)
        __attribute__((always_inline)) {
      return take_flat_field<T, Index>(member, out);
    };
    return (take(std::integral_constant<std::size_t, I>{}) && ...) && member.done();
  } else {
    // A record of scalars alone, read from a list or a record that is not
    // flat: the compiler's own choice of what to inline reads the stamp
    // tax's brackets faster than forcing every field inline.
    const auto take = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
      return take_flat_field<T, Index>(member, out);
    };
    return (take(std::integral_constant<std::size_t, I>{}) && ...) && member.done();
  }
}

template <class T>
bool read(Value value, T& out, const Path& path, Reader& reader) {
  if constexpr (IsOptional<T>::value) {
    if (value.kind() == Kind::Null) {
      out.reset();
      return true;
    }
    return read(value, out.emplace(), path, reader);
  } else if constexpr (std::same_as<T, std::string_view>) {
    if (value.kind() != Kind::String) {
      return reader.type_mismatch(path, "a string", value);
    }
    out = value.string();
    return true;
  } else if constexpr (std::same_as<T, bool>) {
    if (value.kind() != Kind::Bool) {
      return reader.type_mismatch(path, "true or false", value);
    }
    out = value.boolean();
    return true;
  } else if constexpr (std::same_as<T, std::uint64_t>) {
    if (value.kind() != Kind::Unsigned) {
      return reader.type_mismatch(path, "an integer from 0 to 18446744073709551615", value);
    }
    out = value.unsigned_integer();
    return true;
  } else if constexpr (std::same_as<T, std::uint16_t>) {
    constexpr std::string_view expected = "an integer from 0 to 65535";
    if (value.kind() != Kind::Unsigned) {
      return reader.type_mismatch(path, expected, value);
    }
    const std::uint64_t number = value.unsigned_integer();
    if (number > 65535) {
      return reader.out_of_range(path, expected, number);
    }
    out = static_cast<std::uint16_t>(number);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (value.kind() != Kind::Array) {
      return reader.type_mismatch(path, "an array", value);
    }
    out.clear();
    out.reserve(value.size());
    return value.for_each_element([&](Value element) {
      const Path at = path.element(out.size());
      return read(element, out.emplace_back(), at, reader);
    });
  } else if constexpr (IsFixedArray<T>::value) {
    if (value.kind() != Kind::Array) {
      return reader.type_mismatch(path, "an array", value);
    }
    const std::size_t size = value.size();
    if (size != out.size()) {
      return reader.wrong_length(path, out.size(), size);
    }
    if constexpr (std::same_as<typename T::value_type, std::uint64_t>) {
      if (value.take_unsigned_elements(out.data(), size) == size) {
        return true;
      }
    }
    std::size_t i = 0;
    return value.for_each_element([&](Value element) {
      const Path at = path.element(i);
      return read(element, out[i++], at, reader);
    });
  } else if constexpr (IsList<T>::value) {
    using Element = typename T::value_type;
    if (value.kind() != Kind::Array) {
      return reader.type_mismatch(path, "an array", value);
    }
    const std::size_t size = value.size();
    Element* elements = reader.list_of<Element>(size);
    if constexpr (std::same_as<Element, std::uint64_t>) {
      if (value.take_unsigned_elements(elements, size) == size) {
        out = T(elements, size);
        return true;
      }
    }
    std::size_t count = 0;
    const bool ok = value.for_each_element([&](Value element) {
      Element& item = *std::construct_at(elements + count);
      const Path at = path.element(count++);
      return read(element, item, at, reader);
    });
    out = T(elements, count);
    return ok;
  } else if constexpr (IsMembers<T>::value) {
    using Entry = std::pair<std::string_view, typename decltype(T::entries)::value_type::second_type>;
    if (value.kind() != Kind::Object) {
      return reader.type_mismatch(path, "an object", value);
    }
    Entry* entries = reader.list_of<Entry>(value.size());
    std::size_t count = 0;
    const bool ok = value.for_each_member([&](std::string_view key, Value member) {
      Entry& entry = *std::construct_at(entries + count++);
      entry.first = key;
      return read(member, entry.second, path.member(key), reader);
    });
    out.entries = List<Entry>(entries, count);
    return ok;
  } else {
    static_assert(Record<T>, "no reading rule for this member type");
    if constexpr (flat_record<T>()) {
      if (take_flat_record<T, holds_records<T>()>(value, out)) {
        return true;
      }
    }
    return read_record(value, out, path, reader);
  }
}

}  // namespace tavro::registry::json
