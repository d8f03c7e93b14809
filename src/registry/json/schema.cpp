/*
 * Turns a failed read into a one-line cause that names the position in the document. Each Reader
 * method stores its message in cause_ and returns false, so a reading rule can return the call
 * itself and the failure passes up through the enclosing reads. The text stays in the Reader until
 * take_cause() moves it out.
 */
#include "registry/json/schema.hpp"

#include <fmt/format.h>

#include "core/escape.hpp"

namespace tavro::registry::json {

namespace {

// Recurses to the parent first, so the steps come out from the root down: `history`, then `[2]`,
// then `.params` gives history[2].params.
void append_path(std::string& out, const Path& path) {
  if (path.is_root()) {
    return;
  }
  append_path(out, *path.parent);
  if (path.is_index) {
    fmt::format_to(std::back_inserter(out), "[{}]", path.index);
    return;
  }
  // A key directly under the root takes no dot, so the path starts `history`, not `.history`.
  if (!path.parent->is_root()) {
    out.push_back('.');
  }
  // Keys come from the document: anything that would break the one-line
  // message is escaped.
  core::append_escaped(out, path.key, core::ControlEscapes::Unicode);
}

std::string_view describe(Value value) {
  switch (value.kind()) {
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "an array";
    case Kind::String:
      return "a string";
    case Kind::Unsigned:
      return "an integer";
    case Kind::Negative:
      return "a negative integer";
    case Kind::Floating:
      return "a number with a fraction or exponent";
    case Kind::Bool:
      return "a boolean";
    case Kind::Null:
      return "null";
    case Kind::Unknown:
      break;
  }
  return "a value of unknown type";
}

// "in history[2]" or, at the top, "in the document".
std::string where(const Path& path) { return path.is_root() ? std::string("the document") : path.render(); }

}  // namespace

std::string unknown_tape_word(const Tape& tape) {
  // With no word marked this falls back to word 0, so call it only once unknown_word is set.
  const std::size_t at = tape.unknown_word.value_or(0);
  return fmt::format(
      "the JSON parser's tape holds a value of unknown type 0x{:02x} at word {}; this build "
      "reads the tape of simdjson 3.0",
      tape.words[at] >> tape::kTypeShift, at);
}

std::string Path::render() const {
  std::string out;
  append_path(out, *this);
  return out;
}

// The mark outlasts the cause stored here: read_value looks at the tape first and reports the
// unknown word instead.
bool Reader::type_mismatch(const Path& path, std::string_view expected, Value found) {
  if (found.kind() == Kind::Unknown) {
    // Not a value at all: the read of the document fails on the tape itself.
    found.mark_unknown();
  }
  cause_ = fmt::format("{}: expected {}, found {}", where(path), expected, describe(found));
  return false;
}

bool Reader::out_of_range(const Path& path, std::string_view expected, std::uint64_t found) {
  cause_ = fmt::format("{}: expected {}, found {}", where(path), expected, found);
  return false;
}

// `path` is the record that lacks the key, not the absent member.
bool Reader::missing_key(const Path& path, std::string_view key) {
  cause_ = fmt::format("missing key `{}` in {}", key, where(path));
  return false;
}

bool Reader::wrong_length(const Path& path, std::size_t expected, std::size_t found) {
  cause_ = fmt::format("{}: expected an array of {} elements, found {}", where(path), expected, found);
  return false;
}

bool Reader::duplicate_key(const Path& path, std::string_view key) {
  cause_ = fmt::format("duplicate key `{}` in {}", key, where(path));
  return false;
}

}  // namespace tavro::registry::json
