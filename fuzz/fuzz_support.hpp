#pragma once

// What the fuzz targets share: a check that stops the run with a readable
// reason (libFuzzer then saves the input), and the checks of a message text.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tavro::fuzz {

// Stops the run when `holds` is false; abort() makes libFuzzer keep the input.
inline void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF).
[[nodiscard]] inline bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, min = 0x80, value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, min = 0x800, value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, min = 0x10000, value = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) {
        return false;
      }
      value = (value << 6) | (next & 0x3Fu);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// A message as callers receive it: not empty, one line, no NUL inside (a C
// caller would lose what follows it), well-formed UTF-8.
inline void require_message(std::string_view text) {
  require(!text.empty(), "the message is empty");
  require(text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos,
          "the message is not a single line of text");
  require(is_utf8(text), "the message is not UTF-8");
}

}  // namespace tavro::fuzz
