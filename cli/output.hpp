#pragma once

// The two ways a result is written: JSON (keys are the C field names, values
// the record's) and a table for people (Japanese labels, yen grouped by
// thousands, columns aligned by display width).

#include <cstdint>
#include <string>
#include <string_view>

#include "entry.hpp"

namespace tavro::cli {

// Appends `text` as a JSON string; bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);
void append_json_number(std::string& out, std::uint64_t value);

// Appends the record's fields as JSON members ("key": value, ...), without
// the braces, so that a batch answer can put its own members first.
void append_json_members(std::string& out, const Record& record);

// The record as one JSON object and a newline.
[[nodiscard]] std::string json_line(const Record& record);

// The record as aligned text for people, headed by the entry's title and
// when it applies (applies_when).
[[nodiscard]] std::string human_text(const Entry& entry, std::string_view when, const Record& record);

// 1234567 -> "1,234,567".
[[nodiscard]] std::string grouped(std::uint64_t value);

// Columns a terminal gives `text` (East Asian wide characters take two).
[[nodiscard]] std::size_t display_width(std::string_view text);

}  // namespace tavro::cli
