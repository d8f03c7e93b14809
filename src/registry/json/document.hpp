#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "registry/errors.hpp"
#include "registry/json/schema.hpp"
#include "registry/json/value.hpp"

namespace tavro::registry::json {

// Reads the parsed document at `root` into the schema record T. A failure of
// the schema is a ParseError naming the document by its relative path; so is
// a tape word of a type this reader does not know, met anywhere the read
// went, whatever else the read found: such a word is never a value.
template <Record T>
[[nodiscard]] core::Result<T> read_value(Value root, ListMemory& lists, std::string_view document_path) {
  T document{};
  Reader reader(lists);
  const bool read = json::read(root, document, Path{}, reader);
  if (root.tape().unknown_word) {
    return core::fail(parse_error(document_path, unknown_tape_word(root.tape())));
  }
  if (!read) {
    return core::fail(parse_error(document_path, reader.take_cause()));
  }
  return document;
}

// Parses `source` and reads it into the schema record T. Any failure, of the
// JSON itself or of the schema, is a ParseError naming the document by its
// relative path. T borrows its strings and lists from `parser`.
template <Record T>
[[nodiscard]] core::Result<T> read_document(Parser& parser, Source source, std::string_view document_path) {
  Value root;
  std::string cause;
  if (!parser.parse(source, root, cause)) {
    return core::fail(parse_error(document_path, std::move(cause)));
  }
  return read_value<T>(root, parser.lists(), document_path);
}

}  // namespace tavro::registry::json
