#pragma once

// Our own small view of a parsed JSON document. The parser itself (a large
// header) stays inside value.cpp; everything else in the registry sees only
// these types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tavro::registry::json {

enum class Kind : std::uint8_t {
  Object,
  Array,
  String,
  Unsigned,  // an integer >= 0
  Negative,  // an integer < 0
  Floating,  // a number written with a fraction or an exponent
  Bool,
  Null,
};

// A non-owning callable reference, so the walkers below take lambdas without
// allocating or being templates themselves.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>) FunctionRef(F&& f)
  noexcept  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* object, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
        }) {}

  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

// One value inside a parsed document; valid while its Parser lives.
class Value {
 public:
  Value() = default;

  [[nodiscard]] Kind kind() const noexcept;
  // Each accessor requires the matching kind.
  [[nodiscard]] std::string_view string() const noexcept;
  [[nodiscard]] std::uint64_t unsigned_integer() const noexcept;
  [[nodiscard]] bool boolean() const noexcept;
  // Elements of an array or members of an object.
  [[nodiscard]] std::size_t size() const noexcept;
  // Visit in document order until the callback answers false; answers false
  // when a callback did. Duplicate member keys are all visited.
  bool for_each_element(FunctionRef<bool(Value)> visit) const;
  bool for_each_member(FunctionRef<bool(std::string_view key, Value)> visit) const;

 private:
  friend struct ValueAccess;
  alignas(8) std::array<std::byte, 16> handle_{};
};

// Where a JSON text to parse lives. Built-in documents are followed by zero
// padding that lets the parser read them in place; any other text is copied
// into a padded buffer first.
struct Source {
  std::string_view text;
  bool padded = false;
};

// Owns one parse. Every loader call makes its own, so nothing is shared
// between calls or threads.
class Parser {
 public:
  Parser();
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The root of the document, or the parser's description of why the text is
  // not JSON (malformed anywhere, even in parts no schema reads).
  [[nodiscard]] bool parse(Source source, Value& root, std::string& cause);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavro::registry::json
