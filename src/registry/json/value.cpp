#include "registry/json/value.hpp"

#include <simdjson.h>

#include <cstring>
#include <new>

namespace tavro::registry::json {

namespace dom = simdjson::dom;

// The first tape word describes the whole tape; the document's root value
// follows it.
constexpr std::size_t kRootIndex = 1;

// Value reads the tape the way this major version lays it out; the layout is
// the parser's own business and may change with its next major version.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "Value follows simdjson 3's tape layout");
static_assert(sizeof(dom::parser) <= Parser::kStorageSize);
static_assert(alignof(dom::parser) <= Parser::kStorageAlignment);

namespace {

// The parser picks its implementation for this processor on first use, in
// functions that may not throw: memory running out there would end the host
// process. Picking it while the library loads keeps that out of every call.
[[gnu::constructor]] void choose_parser_implementation() noexcept {
  static_cast<void>(simdjson::get_active_implementation()->name());
}

dom::parser& parser_in(std::byte* storage) noexcept {
  return *std::launder(reinterpret_cast<dom::parser*>(storage));
}
}  // namespace

// Constructing the parser allocates nothing; its buffers come with the first
// parse.
Parser::Parser() noexcept { new (storage_.data()) dom::parser(); }
Parser::~Parser() { parser_in(storage_.data()).~parser(); }

bool Parser::parse(Source source, Value& root, std::string& cause) {
  // A built-in document is read in place: its zero padding is part of the
  // embedded bytes. Anything else is copied into a padded buffer.
  dom::parser& parser = parser_in(storage_.data());
  auto parsed = parser.parse(source.text.data(), source.text.size(), !source.padded);
  if (parsed.error() == simdjson::MEMALLOC) {
    // The parser answers exhausted memory as a value. Raised as every other
    // allocation failure is, it reaches the caller as what it is rather than
    // as a fault of the law document.
    throw std::bad_alloc();
  }
  if (parsed.error() != simdjson::SUCCESS) {
    cause = simdjson::error_message(parsed.error());
    return false;
  }
  tape_ = Tape{parser.doc.tape.get(), parser.doc.string_buf.get()};
  root = Value(&tape_, kRootIndex);
  return true;
}

}  // namespace tavro::registry::json
