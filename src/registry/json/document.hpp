#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "registry/errors.hpp"
#include "registry/json/schema.hpp"
#include "registry/json/value.hpp"

namespace tavro::registry::json {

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
  T document{};
  Reader reader(parser.lists());
  if (!read(root, document, Path{}, reader)) {
    return core::fail(parse_error(document_path, reader.take_cause()));
  }
  return document;
}

}  // namespace tavro::registry::json
