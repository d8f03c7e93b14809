#pragma once

// The build step that embeds a law document: its JSON text with the
// whitespace between tokens removed and nothing else changed. Every other
// byte is copied as it stands (each key, duplicates included, each number as
// spelled, each string's bytes and escapes), so the compact text parses to
// the same values in the same order as the text it came from.
//
// Removing whitespace is only safe in JSON: in a text that is not, it could
// join two tokens into one (`[1 2]` would become `[12]`). So the whole text is
// checked against JSON's grammar first, strings' UTF-8 included, and a text
// that is not JSON is refused with the place and the reason.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace tavro::tools {

struct CompactError {
  std::size_t offset = 0;  // of the first byte that does not fit
  std::string reason;
};

[[nodiscard]] std::expected<std::string, CompactError> compact_json(std::string_view text);

// "line:column" of a byte offset, both counted from 1 (the column in bytes).
[[nodiscard]] std::string line_and_column(std::string_view text, std::size_t offset);

}  // namespace tavro::tools
