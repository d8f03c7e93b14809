#include "registry/json/value.hpp"

#include <simdjson.h>

#include <cstring>
#include <new>

namespace tavro::registry::json {

namespace dom = simdjson::dom;

static_assert(sizeof(dom::element) <= sizeof(std::array<std::byte, 16>));
static_assert(std::is_trivially_copyable_v<dom::element>);

struct ValueAccess {
  static dom::element get(const Value& value) noexcept {
    dom::element element;
    std::memcpy(static_cast<void*>(&element), value.handle_.data(), sizeof element);
    return element;
  }
  static Value make(const dom::element& element) noexcept {
    Value value;
    std::memcpy(value.handle_.data(), static_cast<const void*>(&element), sizeof element);
    return value;
  }
};

Kind Value::kind() const noexcept {
  const dom::element element = ValueAccess::get(*this);
  switch (element.type()) {
    case dom::element_type::OBJECT:
      return Kind::Object;
    case dom::element_type::ARRAY:
      return Kind::Array;
    case dom::element_type::STRING:
      return Kind::String;
    case dom::element_type::UINT64:
      return Kind::Unsigned;
    case dom::element_type::INT64:
      return element.get_int64().value_unsafe() < 0 ? Kind::Negative : Kind::Unsigned;
    case dom::element_type::DOUBLE:
      return Kind::Floating;
    case dom::element_type::BOOL:
      return Kind::Bool;
    case dom::element_type::NULL_VALUE:
      break;
  }
  return Kind::Null;
}

std::string_view Value::string() const noexcept {
  return ValueAccess::get(*this).get_string().value_unsafe();
}

std::uint64_t Value::unsigned_integer() const noexcept {
  const dom::element element = ValueAccess::get(*this);
  if (element.type() == dom::element_type::INT64) {
    return static_cast<std::uint64_t>(element.get_int64().value_unsafe());
  }
  return element.get_uint64().value_unsafe();
}

bool Value::boolean() const noexcept { return ValueAccess::get(*this).get_bool().value_unsafe(); }

std::size_t Value::size() const noexcept {
  const dom::element element = ValueAccess::get(*this);
  if (element.type() == dom::element_type::ARRAY) {
    return element.get_array().value_unsafe().size();
  }
  return element.get_object().value_unsafe().size();
}

bool Value::for_each_element(FunctionRef<bool(Value)> visit) const {
  // Held in a local: a range over the temporary result would dangle.
  const dom::array array = ValueAccess::get(*this).get_array().value_unsafe();
  for (const dom::element element : array) {
    if (!visit(ValueAccess::make(element))) {
      return false;
    }
  }
  return true;
}

bool Value::for_each_member(FunctionRef<bool(std::string_view, Value)> visit) const {
  const dom::object object = ValueAccess::get(*this).get_object().value_unsafe();
  for (const dom::key_value_pair member : object) {
    if (!visit(member.key, ValueAccess::make(member.value))) {
      return false;
    }
  }
  return true;
}

namespace {

// The parser picks its implementation for this processor on first use, in
// functions that may not throw: memory running out there would end the host
// process. Picking it while the library loads keeps that out of every call.
[[gnu::constructor]] void choose_parser_implementation() noexcept {
  static_cast<void>(simdjson::get_active_implementation()->name());
}

}  // namespace

struct Parser::Impl {
  dom::parser parser;
};

Parser::Parser() : impl_(std::make_unique<Impl>()) {}
Parser::~Parser() = default;

bool Parser::parse(Source source, Value& root, std::string& cause) {
  // A built-in document is read in place: its zero padding is part of the
  // embedded bytes. Anything else is copied into a padded buffer.
  auto parsed = impl_->parser.parse(source.text.data(), source.text.size(), !source.padded);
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
  root = ValueAccess::make(parsed.value_unsafe());
  return true;
}

}  // namespace tavro::registry::json
