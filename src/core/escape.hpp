#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::core {

// How the control characters of a quoted text are written, so that a message
// stays one line and no NUL cuts it short for a C caller. Texts a message
// quotes can come from an edited law document.
enum class ControlEscapes : std::uint8_t {
  // As a JSON string writes them: \b \t \n \f \r, any other byte below 0x20
  // as \u00XX; DEL is kept. Every rendered message.
  Json,
  // Every byte below 0x20, and DEL, as \u00XX: the keys of a JSON path in a
  // reader's cause.
  Unicode,
};

// Whether `text` holds a byte that `style` escapes.
[[nodiscard]] bool needs_escaping(std::string_view text, ControlEscapes style) noexcept;

// `text` appended to `out`, every byte that `style` escapes escaped.
void append_escaped(std::string& out, std::string_view text, ControlEscapes style);

}  // namespace tavro::core
