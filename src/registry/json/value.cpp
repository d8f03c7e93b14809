#include "registry/json/value.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace tavro::registry::json {

namespace dom = simdjson::dom;

// Value (value.hpp) reads the parser's tape itself, so each fact of the tape
// it relies on is checked here, where the parser's own definitions are in
// sight. The layout is the parser's business and may change with any new
// version, not only a major one. On an upgrade, re-read the parser's tape
// description (doc/tape.md, internal::tape_ref) for what these checks cannot
// see: the element count at bit 32 of an array's or object's start word and
// the index past its end in the low 32 bits, a number's value in the word
// after it, a string's 4-byte length before its bytes in the string buffer,
// the root at word 1. Then run the differential test and fuzz target
// (ValueAgainstDom in the registry tests, fuzz_json_value), which compare
// every read of Value with the parser's own DOM accessors.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3 && simdjson::SIMDJSON_VERSION_MINOR == 0,
              "Value follows simdjson 3.0's tape layout: re-check it (above) before moving on");
using simdjson::internal::tape_type;
constexpr std::pair<tape::Type, tape_type> kTypes[] = {{tape::Type::Root, tape_type::ROOT},
                                                       {tape::Type::StartObject, tape_type::START_OBJECT},
                                                       {tape::Type::EndObject, tape_type::END_OBJECT},
                                                       {tape::Type::StartArray, tape_type::START_ARRAY},
                                                       {tape::Type::EndArray, tape_type::END_ARRAY},
                                                       {tape::Type::String, tape_type::STRING},
                                                       {tape::Type::Signed, tape_type::INT64},
                                                       {tape::Type::Unsigned, tape_type::UINT64},
                                                       {tape::Type::Double, tape_type::DOUBLE},
                                                       {tape::Type::True, tape_type::TRUE_VALUE},
                                                       {tape::Type::False, tape_type::FALSE_VALUE},
                                                       {tape::Type::Null, tape_type::NULL_VALUE}};
static_assert(std::ranges::all_of(kTypes, [](const auto& types) {
  return static_cast<char>(types.first) == static_cast<char>(types.second);
}));
static_assert(simdjson::internal::JSON_VALUE_MASK == tape::kPayloadMask);
static_assert(simdjson::internal::JSON_COUNT_MASK == tape::kCountMask);
static_assert(std::is_same_v<decltype(dom::document::tape)::element_type, std::uint64_t>);
static_assert(std::is_same_v<decltype(dom::document::string_buf)::element_type, std::uint8_t>);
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
  tape_ = Tape{parser.doc.tape.get(), parser.doc.string_buf.get(), std::nullopt};
  root = Value(&tape_, tape::kRootIndex);
  // A document's records take less memory than its text.
  lists_.expect(source.text.size());
  return true;
}

ListMemory::~ListMemory() {
  while (blocks_ != nullptr) {
    Block* previous = blocks_->previous;
    ::operator delete(blocks_);
    blocks_ = previous;
  }
}

void* ListMemory::allocate(std::size_t size, std::size_t alignment) {
  const auto fits = [&]() -> void* {
    const auto at = reinterpret_cast<std::uintptr_t>(at_);
    const std::uintptr_t aligned = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    if (aligned > reinterpret_cast<std::uintptr_t>(end_) ||
        size > reinterpret_cast<std::uintptr_t>(end_) - aligned) {
      return nullptr;
    }
    at_ += aligned - at + size;
    return reinterpret_cast<void*>(aligned);
  };
  if (void* room = fits()) {
    return room;
  }
  // A new block after its header, aligned for anything.
  constexpr std::size_t kHeader = alignof(std::max_align_t);
  static_assert(sizeof(Block) <= kHeader);
  const std::size_t payload = std::max(size, block_size_);
  auto* block = static_cast<Block*>(::operator new(kHeader + payload));
  block->previous = blocks_;
  blocks_ = block;
  at_ = reinterpret_cast<std::byte*>(block) + kHeader;
  end_ = at_ + payload;
  // Later blocks of the same parse need not be as large.
  block_size_ /= 2;
  return fits();
}

}  // namespace tavro::registry::json
