#include "core/escape.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace tavro::core {

namespace {

bool escaped(char c, ControlEscapes style) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || (style == ControlEscapes::Unicode && byte == 0x7f);
}

// The short form JSON has for `c`, or none.
std::string_view short_form(char c) noexcept {
  switch (c) {
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}

}  // namespace

bool needs_escaping(std::string_view text, ControlEscapes style) noexcept {
  return std::ranges::any_of(text, [style](char c) { return escaped(c, style); });
}

void append_escaped(std::string& out, std::string_view text, ControlEscapes style) {
  for (const char c : text) {
    if (!escaped(c, style)) {
      out.push_back(c);
      continue;
    }
    if (const std::string_view form = short_form(c); style == ControlEscapes::Json && !form.empty()) {
      out += form;
      continue;
    }
    fmt::format_to(std::back_inserter(out), "\\u{:04x}",
                   static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
}

}  // namespace tavro::core
