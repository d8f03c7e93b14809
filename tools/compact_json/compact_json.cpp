/*
 * Checks a text against JSON's grammar and builds its compact form in the same pass, so the output
 * is handed over only if the whole text fits. A loop alternates between reading the start of a
 * value and dealing with what follows a finished one, while smaller readers take keys, strings,
 * literals and numbers. They share one read position, which moves forward as bytes are copied or
 * whitespace is skipped. The first mismatch records its offset and reason, and the false it
 * returns is passed straight up to end the run. A separate helper turns such an offset into a line
 * and column.
 */
#include "compact_json.hpp"

#include <string>
#include <vector>

namespace tavro::tools {

namespace {

bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the well-formed UTF-8 sequence that starts `text` with a
// byte of 0x80 or above, or 0: no overlong forms, no surrogates, nothing
// above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view text) {
  // Past the end this yields 0, which lies below every allowed range, so a sequence cut short
  // fails without a separate length check.
  auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U; };
  auto continues = [&](std::size_t i, unsigned lowest = 0x80, unsigned highest = 0xBF) {
    return byte(i) >= lowest && byte(i) <= highest;
  };
  const unsigned lead = byte(0);
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. A
  // continuation byte in the lead position matches no branch and gives 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return continues(1) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // Only the second byte's range depends on the lead: E0 80 80 would be overlong, and ED A0 80
    // would be the surrogate U+D800.
    const unsigned lowest = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned highest = lead == 0xED ? 0x9F : 0xBF;
    return continues(1, lowest, highest) && continues(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 90 80 80 is U+10000, the first code point that needs four bytes, and F4 8F BF BF is
    // U+10FFFF, the last one there is.
    const unsigned lowest = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned highest = lead == 0xF4 ? 0x8F : 0xBF;
    return continues(1, lowest, highest) && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}

// Reads the text once, front to back, keeping the open arrays and objects
// on a stack of its own (so no nesting depth can exhaust the call stack) and
// copying every byte but whitespace outside strings.
class Compactor {
 public:
  // The output can't outgrow the input, so one reservation is enough. The text is only viewed and
  // must outlive this object.
  explicit Compactor(std::string_view text) : text_(text) { out_.reserve(text.size()); }

  // Good for one call per object, since the result or the error is moved out.
  std::expected<std::string, CompactError> run() {
    if (!document()) {
      return std::unexpected(std::move(error_));
    }
    return std::move(out_);
  }

 private:
  bool document() {
    skip_whitespace();
    for (;;) {
      // A value starts here.
      if (at_end()) {
        return fail("expected a value");
      }
      const char c = text_[at_];
      if (c == '{' || c == '[') {
        copy(1);
        open_.push_back(c);
        skip_whitespace();
        const char close = c == '{' ? '}' : ']';
        // An empty container is closed here, before a value or key is demanded. After a comma
        // there is no such check, which is why `[]` passes and `[1, ]` does not.
        if (!at_end() && text_[at_] == close) {
          copy(1);
          open_.pop_back();
        } else if (c == '{' && !member_key()) {
          return false;
        } else {
          continue;
        }
      } else if (!scalar()) {
        return false;
      }
      // A value ended: what follows closes its array or object, separates
      // it from the next value, or ends the text.
      for (;;) {
        skip_whitespace();
        if (open_.empty()) {
          return at_end() || fail("content after the JSON value");
        }
        const bool in_object = open_.back() == '{';
        const char close = in_object ? '}' : ']';
        if (!at_end() && text_[at_] == close) {
          copy(1);
          open_.pop_back();
          // The container just closed is itself a finished value, so the same questions are asked
          // again one level up: in `[[1]]` both brackets are consumed by this loop.
          continue;
        }
        if (at_end() || text_[at_] != ',') {
          return fail(in_object ? "expected `,` or `}`" : "expected `,` or `]`");
        }
        copy(1);
        skip_whitespace();
        if (in_object && !member_key()) {
          return false;
        }
        // Back to the outer loop for the next value; in an object its key and colon have been
        // copied by now.
        break;
      }
    }
  }

  // A member's key and its colon, and the whitespace before its value.
  bool member_key() {
    if (at_end() || text_[at_] != '"') {
      return fail("expected a string (a member's key)");
    }
    if (!string()) {
      return false;
    }
    skip_whitespace();
    if (at_end() || text_[at_] != ':') {
      return fail("expected `:`");
    }
    copy(1);
    skip_whitespace();
    return true;
  }

  bool scalar() {
    // Needs a byte at the read position, which document() has checked. Anything that is no string
    // or literal goes to number(), which also reports bytes that can't start a value.
    switch (text_[at_]) {
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }

  bool literal(std::string_view word) {
    // Near the end substr returns fewer bytes, which then compare unequal. What follows the word
    // is left to document(), which refuses the x in `[truex]`.
    if (text_.substr(at_, word.size()) != word) {
      return fail("expected a value");
    }
    copy(word.size());
    return true;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, copied as spelled.
  bool number() {
    const std::size_t start = at_;
    std::size_t at = at_;
    auto digits = [&] {
      const std::size_t first = at;
      while (at < text_.size() && is_digit(text_[at])) {
        ++at;
      }
      return at > first;
    };
    auto next_is = [&](std::string_view any) { return at < text_.size() && any.find(text_[at]) != any.npos; };
    if (next_is("-")) {
      ++at;
    }
    // A leading 0 ends the integer part, so any digit after it is left for document() to refuse.
    if (next_is("0")) {
      ++at;
    } else if (!next_is("123456789") || !digits()) {
      // The read position moves only on failure, to place the error. If not even a minus was
      // taken, no number began here, and the reason says so.
      at_ = at;
      return fail(at == start ? "expected a value" : "expected a digit");
    }
    if (next_is(".")) {
      ++at;
      if (!digits()) {
        at_ = at;
        return fail("expected a digit after the decimal point");
      }
    }
    if (next_is("eE")) {
      ++at;
      if (next_is("+-")) {
        ++at;
      }
      if (!digits()) {
        at_ = at;
        return fail("expected a digit in the exponent");
      }
    }
    copy(at - start);
    return true;
  }

  // Copied byte for byte, escapes as written.
  bool string() {
    const std::size_t start = at_;
    std::size_t at = at_ + 1;
    for (;;) {
      if (at >= text_.size()) {
        // Reports the opening quote rather than the end of the text, where the missing quote could
        // belong anywhere.
        at_ = start;
        return fail("string not closed");
      }
      const auto byte = static_cast<unsigned char>(text_[at]);
      if (byte == '"') {
        ++at;
        break;
      }
      if (byte < 0x20) {
        at_ = at;
        return fail("control character in a string (write it as an escape)");
      }
      if (byte == '\\') {
        const char escaped = at + 1 < text_.size() ? text_[at + 1] : '\0';
        if (std::string_view("\"\\/bfnrt").find(escaped) != std::string_view::npos && escaped != '\0') {
          at += 2;
          continue;
        }
        // The length test comes first so that the four hex digits can be indexed: backslash, u and
        // digits make 6 bytes.
        if (escaped == 'u' && at + 6 <= text_.size() && is_hex_digit(text_[at + 2]) &&
            is_hex_digit(text_[at + 3]) && is_hex_digit(text_[at + 4]) && is_hex_digit(text_[at + 5])) {
          at += 6;
          continue;
        }
        at_ = at;
        return fail("invalid escape in a string");
      }
      if (byte < 0x80) {
        ++at;
        continue;
      }
      const std::size_t length = utf8_sequence_length(text_.substr(at));
      if (length == 0) {
        at_ = at;
        return fail("invalid UTF-8 in a string");
      }
      at += length;
    }
    // The read position is still on the opening quote, so the copy takes in both quotes.
    copy(at - start);
    return true;
  }

  void skip_whitespace() {
    while (!at_end() && is_whitespace(text_[at_])) {
      ++at_;
    }
  }
  [[nodiscard]] bool at_end() const { return at_ >= text_.size(); }
  void copy(std::size_t length) {
    out_.append(text_.substr(at_, length));
    at_ += length;
  }
  // Records the current read position, so callers that scan ahead must set it first. `{"a": 1`
  // fails at 7, its size, and gets the extra ending.
  bool fail(std::string_view reason) {
    error_ = CompactError{at_, std::string(reason)};
    if (at_end()) {
      error_.reason += ", found the end of the text";
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string out_;
  // The opening bracket of each unclosed container, innermost last; empty once the top-level value
  // is complete.
  std::vector<char> open_;
  CompactError error_;
};

}  // namespace

std::expected<std::string, CompactError> compact_json(std::string_view text) { return Compactor(text).run(); }

// The offset may equal the text's size, as it does for errors at the end, but substr throws beyond
// that.
std::string line_and_column(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  std::size_t line = 1;
  for (const char c : before) {
    line += c == '\n' ? 1 : 0;
  }
  const std::size_t line_start = before.rfind('\n');
  // Without an earlier newline the column is the offset plus 1; otherwise the distance from the
  // last newline already counts from 1.
  const std::size_t column = line_start == std::string_view::npos ? offset + 1 : offset - line_start;
  return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace tavro::tools
