#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "registry/json/value.hpp"

namespace tavro::registry {

// A law document built into the library. Its relative path names it in parse
// errors; nothing is looked up by it.
struct BuiltinDocument {
  std::string_view path;
  json::Source source;

  // The same document with `text` in place of its built-in text, as a
  // loader's text twin reads it (tests of edited documents, fuzzing).
  [[nodiscard]] BuiltinDocument with_text(std::string_view text) const { return {path, {text, false}}; }
};

}  // namespace tavro::registry

// Each document's text and its accessor, <name>_document(), generated from
// the one list of law documents.
#include "registry/builtin_documents.hpp"

namespace tavro::registry {

// The payroll table document at `path`, exactly as the payroll index writes
// it (one of payroll_table_documents(), generated from the list of table
// documents).
inline std::optional<BuiltinDocument> payroll_table_document(std::string_view path) {
  for (const BuiltinDocument& document : payroll_table_documents()) {
    if (document.path == path) {
      return document;
    }
  }
  return std::nullopt;
}

}  // namespace tavro::registry
