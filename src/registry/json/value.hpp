#pragma once

// Our own small view of a parsed JSON document. The parser itself (a large
// header) stays inside value.cpp; everything else in the registry sees only
// these types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::registry::json {

enum class Kind : std::uint8_t {
  Object,
  Array,
  String,
  Unsigned,  // an integer >= 0
  Negative,  // an integer < 0
  Floating,  // a number written with a fraction or an exponent
  Bool,
  Null,
  // A tape word of a type this reader does not know (a parser version whose
  // tape it does not follow). It matches no kind a schema asks for, and the
  // read of the document fails on it (json/document.hpp): it is never taken
  // for a value, least of all for a null.
  Unknown,
};

// simdjson 3's tape as Value reads it. value.cpp checks each of these against
// the parser's own definitions; see there for what to re-check on a new
// version of the parser.
namespace tape {
// The type of a word, its top byte.
enum class Type : char {
  Root = 'r',
  StartObject = '{',
  EndObject = '}',
  StartArray = '[',
  EndArray = ']',
  String = '"',
  Signed = 'l',
  Unsigned = 'u',
  Double = 'd',
  True = 't',
  False = 'f',
  Null = 'n'
};
// A word's type is its top byte, its payload the 56 bits below.
inline constexpr unsigned kTypeShift = 56;
inline constexpr std::uint64_t kPayloadMask = 0x00FF'FFFF'FFFF'FFFF;
// An array's or object's element count, saturated at kCountMask, sits at
// bit 32 of its start word.
inline constexpr unsigned kCountShift = 32;
inline constexpr std::uint64_t kCountMask = 0xFFFFFF;
// Word 0 describes the whole tape; the document's root value follows it.
inline constexpr std::size_t kRootIndex = 1;
}  // namespace tape

// Where a parse left its document: the parser's tape of 64-bit words and its
// buffer of unescaped strings. Both belong to the Parser.
struct Tape {
  const std::uint64_t* words = nullptr;
  const std::uint8_t* strings = nullptr;
  // The first word met whose type this reader does not know; once set, the
  // read of the document fails, naming it.
  std::optional<std::size_t> unknown_word;
};

// One value inside a parsed document; valid while its Parser lives.
//
// Every loader call parses its document afresh, so reading it is on the path
// of every call: the accessors read the parser's tape directly and inline
// (value.cpp pins the parser's version and layout, which this follows). A
// tape word holds the value's type in its top byte and a 56-bit payload: an
// array or object start holds its element count (saturated at 0xFFFFFF)
// above the index just past its end; a string holds the offset of its length
// (4 bytes) and text in the string buffer; a number's value is the next word.
// A word of any other type is of kind Unknown; a walk that meets one records
// it in the tape (Tape::unknown_word) and stops, as does a read that finds
// one where it expected a value.
// The accessors are forced inline: they run for every value a loader reads,
// and left to itself the compiler keeps some of them out of line.
class Value {
 public:
  Value() = default;
  // The value at word `index` of `tape` (tape::kRootIndex for the root).
  Value(Tape* tape, std::size_t index) noexcept : tape_(tape), index_(index) {}

  [[nodiscard, gnu::always_inline]] Kind kind() const noexcept {
    switch (type()) {
      case tape::Type::StartObject:
        return Kind::Object;
      case tape::Type::StartArray:
        return Kind::Array;
      case tape::Type::String:
        return Kind::String;
      case tape::Type::Unsigned:
        return Kind::Unsigned;
      case tape::Type::Signed:
        return static_cast<std::int64_t>(next_word()) < 0 ? Kind::Negative : Kind::Unsigned;
      case tape::Type::Double:
        return Kind::Floating;
      case tape::Type::True:
      case tape::Type::False:
        return Kind::Bool;
      case tape::Type::Null:
        return Kind::Null;
      default:
        return Kind::Unknown;
    }
  }
  // kind() == Kind::String and the like, asked of the tape word directly.
  [[nodiscard, gnu::always_inline]] bool is_object() const noexcept {
    return type() == tape::Type::StartObject;
  }
  [[nodiscard, gnu::always_inline]] bool is_string() const noexcept { return type() == tape::Type::String; }
  [[nodiscard, gnu::always_inline]] bool is_bool() const noexcept {
    return type() == tape::Type::True || type() == tape::Type::False;
  }
  [[nodiscard, gnu::always_inline]] bool is_unsigned() const noexcept {
    return type() == tape::Type::Unsigned ||
           (type() == tape::Type::Signed && static_cast<std::int64_t>(next_word()) >= 0);
  }
  [[nodiscard, gnu::always_inline]] bool is_null() const noexcept { return type() == tape::Type::Null; }
  // Each accessor requires the matching kind.
  [[nodiscard, gnu::always_inline]] std::string_view string() const noexcept {
    const std::uint8_t* at = tape_->strings + payload();
    std::uint32_t length = 0;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
  }
  // A non-negative signed integer reads as the same unsigned one.
  [[nodiscard, gnu::always_inline]] std::uint64_t unsigned_integer() const noexcept { return next_word(); }
  [[nodiscard, gnu::always_inline]] bool boolean() const noexcept { return type() == tape::Type::True; }
  // Elements of an array or members of an object.
  [[nodiscard]] std::size_t size() const noexcept {
    const std::uint64_t count = word() >> tape::kCountShift & tape::kCountMask;
    if (count != tape::kCountMask) {
      return count;
    }
    // The tape stops counting here; count by walking.
    std::size_t counted = 0;
    const bool object = type() == tape::Type::StartObject;
    for (std::size_t at = index_ + 1; at < end(); at = after(object ? at + 1 : at)) {
      ++counted;
    }
    return counted;
  }
  // Visit in document order until the callback answers false; answers false
  // when a callback did, or when a word of unknown type cut the walk short.
  // Duplicate member keys are all visited.
  template <class Visit>
  bool for_each_element(Visit&& visit) const {
    const std::size_t stop = end();
    std::size_t at = index_ + 1;
    for (; at < stop; at = after(at)) {
      if (!visit(Value(tape_, at))) {
        return false;
      }
    }
    return at == stop;
  }
  template <class Visit>
  bool for_each_member(Visit&& visit) const {
    const std::size_t stop = end();
    std::size_t at = index_ + 1;
    for (; at < stop; at = after(at + 1)) {
      if (!visit(Value(tape_, at).string(), Value(tape_, at + 1))) {
        return false;
      }
    }
    return at == stop;
  }

  // The leading elements of an array that are integers >= 0, at most `max`
  // of them, copied into `out`: how many there were. A table of figures is
  // read this way, a few loads a figure; whatever else the array holds is
  // left to the general reading.
  [[nodiscard]] std::size_t take_unsigned_elements(std::uint64_t* out, std::size_t max) const noexcept {
    const std::size_t stop = end();
    std::size_t at = index_ + 1;
    std::size_t taken = 0;
    for (; taken < max && at < stop; at += 2) {
      const tape::Type type = type_of(tape_->words[at]);
      const std::uint64_t number = tape_->words[at + 1];
      if (type != tape::Type::Unsigned &&
          (type != tape::Type::Signed || static_cast<std::int64_t>(number) < 0)) {
        break;
      }
      out[taken++] = number;
    }
    return taken;
  }

  [[nodiscard]] const Tape& tape() const noexcept { return *tape_; }
  // The type of the tape word `w`.
  [[nodiscard]] static tape::Type type_of(std::uint64_t w) noexcept {
    return static_cast<tape::Type>(static_cast<char>(w >> tape::kTypeShift));
  }
  // Records this value, of kind Unknown, as the tape's first unknown word
  // (unless one was met before), so that the read of the document fails.
  void mark_unknown() const noexcept { record_unknown(index_); }

 private:
  friend class MemberCursor;

  [[nodiscard, gnu::always_inline]] std::uint64_t word() const noexcept { return tape_->words[index_]; }
  [[nodiscard, gnu::always_inline]] tape::Type type() const noexcept { return type_of(word()); }
  [[nodiscard, gnu::always_inline]] std::size_t payload() const noexcept {
    return static_cast<std::size_t>(word() & tape::kPayloadMask);
  }
  [[nodiscard, gnu::always_inline]] std::uint64_t next_word() const noexcept {
    return tape_->words[index_ + 1];
  }
  // The close of an array or object: its start's index just past it, less one.
  [[nodiscard, gnu::always_inline]] std::size_t end() const noexcept {
    return static_cast<std::uint32_t>(word()) - std::size_t{1};
  }
  // The index of the value after the one at `at`; past every index when that
  // value's type is unknown, whose length cannot be told.
  [[nodiscard, gnu::always_inline]] std::size_t after(std::size_t at) const noexcept {
    const std::uint64_t w = tape_->words[at];
    switch (type_of(w)) {
      case tape::Type::StartArray:
      case tape::Type::StartObject:
        return static_cast<std::uint32_t>(w);
      case tape::Type::Signed:
      case tape::Type::Unsigned:
      case tape::Type::Double:
        return at + 2;
      case tape::Type::String:
      case tape::Type::True:
      case tape::Type::False:
      case tape::Type::Null:
        return at + 1;
      default:
        record_unknown(at);
        return static_cast<std::size_t>(-1);
    }
  }
  void record_unknown(std::size_t at) const noexcept {
    if (!tape_->unknown_word) {
      tape_->unknown_word = at;
    }
  }

  Tape* tape_ = nullptr;
  std::size_t index_ = 0;
};

// The members of an object one at a time, in document order, for a reader
// that takes them in the order it expects them.
class MemberCursor {
 public:
  // `object` must be an object.
  explicit MemberCursor(Value object) noexcept
      : tape_(object.tape_), at_(object.index_ + 1), stop_(object.end()) {}

  // Inline: they run for every member a record reads.
  [[nodiscard, gnu::always_inline]] bool done() const noexcept { return at_ >= stop_; }
  // The current member's key and value; require !done().
  [[nodiscard, gnu::always_inline]] std::string_view key() const noexcept {
    return Value(tape_, at_).string();
  }
  [[nodiscard, gnu::always_inline]] Value value() const noexcept { return Value(tape_, at_ + 1); }
  [[gnu::always_inline]] void advance() noexcept { at_ = Value(tape_, at_).after(at_ + 1); }
  // Past the current member, whose value the caller has read as a scalar of
  // `words` tape words (a number two, a string, boolean or null one).
  [[gnu::always_inline]] void advance_past_scalar(std::size_t words) noexcept { at_ += 1 + words; }
  // Past the current member, whose value the caller knows to be an object or
  // an array: its start word holds the index just past its end.
  [[gnu::always_inline]] void advance_past_container() noexcept {
    at_ = static_cast<std::uint32_t>(tape_->words[at_ + 1]);
  }

 private:
  Tape* tape_;
  std::size_t at_;
  std::size_t stop_;
};

// Where a JSON text to parse lives. Built-in documents are followed by zero
// padding that lets the parser read them in place; any other text is copied
// into a padded buffer first.
struct Source {
  std::string_view text;
  bool padded = false;
};

// Memory for the lists a schema reads from a document (json::List): a block
// inside the Parser, enough for the smaller documents, then blocks from the
// heap about the document's size, all given back at once with the Parser.
// One allocation or none per document, instead of one per list.
class ListMemory {
 public:
  ListMemory() = default;
  ~ListMemory();
  ListMemory(const ListMemory&) = delete;
  ListMemory& operator=(const ListMemory&) = delete;

  // Room for `size` bytes aligned to `alignment` (at most that of
  // std::max_align_t), valid until the Parser goes.
  [[nodiscard]] void* allocate(std::size_t size, std::size_t alignment);
  // The size of the document being read: a heap block is at least this.
  void expect(std::size_t text_size) noexcept { block_size_ = text_size; }

  static constexpr std::size_t kInline = 1024;

 private:
  struct Block {
    Block* previous;
  };
  alignas(std::max_align_t) std::array<std::byte, kInline> inline_;
  std::byte* at_ = inline_.data();
  std::byte* end_ = inline_.data() + kInline;
  Block* blocks_ = nullptr;
  std::size_t block_size_ = 0;
};

// Owns one parse. Every loader call makes its own, so nothing is shared
// between calls or threads. The parser itself lives inside this object rather
// than on the heap: one allocation fewer per call.
class Parser {
 public:
  Parser() noexcept;
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The root of the document, or the parser's description of why the text is
  // not JSON (malformed anywhere, even in parts no schema reads).
  [[nodiscard]] bool parse(Source source, Value& root, std::string& cause);

  // Where the lists read from the document live. A later parse with the same
  // parser goes on using it.
  [[nodiscard]] ListMemory& lists() noexcept { return lists_; }

  // Room for simdjson's dom::parser, checked against it in value.cpp.
  static constexpr std::size_t kStorageSize = 128;
  static constexpr std::size_t kStorageAlignment = 16;

 private:
  alignas(kStorageAlignment) std::array<std::byte, kStorageSize> storage_;
  Tape tape_;
  ListMemory lists_;
};

}  // namespace tavro::registry::json
