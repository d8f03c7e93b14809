#pragma once

// What every exported function shares: the argument check, the copy of an
// error text into the caller's buffer, the copy of a label into a char[64]
// and of a result's steps into a fixed array, and the one place where
// nothing is allowed to escape.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <ranges>
#include <string_view>

#include "core/error.hpp"

namespace tavro::c_ffi {

inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFailure = 1;
inline constexpr std::int32_t kUnusableArguments = -1;

// The message of a call that ran out of memory.
inline constexpr std::string_view kOutOfMemory = "メモリの確保に失敗しました";

// The result pointer and the buffer must be there and the buffer hold at
// least its NUL; otherwise the call answers -1 and writes nothing.
[[nodiscard]] inline bool arguments_usable(const void* result, const char* error_buffer,
                                           std::int32_t error_buffer_length) noexcept {
  // One branch for the three tests: every call of every entry runs it.
  return (result != nullptr) & (error_buffer != nullptr) & (error_buffer_length > 0);
}

// Copies the first min(size, length - 1) bytes of `text`, then a NUL.
// `length` must be positive.
void write_error_text(std::string_view text, char* buffer, std::int32_t length) noexcept;

// Copies the first min(size, N - 1) bytes of `text` and a NUL right after
// them; the bytes after that NUL are left as they were.
template <std::size_t N>
void copy_label(std::string_view text, char (&label)[N]) noexcept {
  const std::size_t n = std::min(text.size(), sizeof label - 1);
  std::copy_n(text.data(), n, label);
  label[n] = '\0';
}

// Copies the first min(steps.size(), N) steps into `target`, each with
// `write_step(step, element)`, and answers how many were written. Elements
// from that count on are left as they were.
template <class Steps, class Element, std::size_t N, class WriteStep>
[[nodiscard]] std::uint32_t write_steps(const Steps& steps, Element (&target)[N],
                                        WriteStep&& write_step) noexcept {
  static_assert(noexcept(write_step(*std::ranges::begin(steps), target[0])), "writing a step must not fail");
  const std::size_t count = std::min(std::ranges::size(steps), N);
  for (std::size_t i = 0; i < count; ++i) {
    write_step(steps[i], target[i]);
  }
  return static_cast<std::uint32_t>(count);
}

// Runs one entry behind the C boundary. Unusable arguments are answered -1
// before anything else is looked at. Then `compute` (the entry's own
// conversions, the loader, the calculator, in the entry's order) answers a
// result or an error, and `write` copies a success into the caller's record
// (and must not fail). A failure renders its text into the buffer and leaves
// the record alone; anything thrown (memory exhaustion included) is caught
// here and reported with a fixed text, so no exception crosses into C.
template <class Record, class Compute, class Write>
[[nodiscard]] std::int32_t run_entry(Record* result, char* error_buffer, std::int32_t error_buffer_length,
                                     Compute&& compute, Write&& write) noexcept {
  if (!arguments_usable(result, error_buffer, error_buffer_length)) {
    return kUnusableArguments;
  }
  try {
    auto outcome = compute();
    if (!outcome) {
      write_error_text(outcome.error().render(), error_buffer, error_buffer_length);
      return kFailure;
    }
    static_assert(noexcept(write(*outcome, *result)), "writing a result record must not fail");
    write(*outcome, *result);
    return kSuccess;
  } catch (const std::bad_alloc&) {
    write_error_text(kOutOfMemory, error_buffer, error_buffer_length);
  } catch (...) {
    write_error_text("内部エラーが発生しました", error_buffer, error_buffer_length);
  }
  return kFailure;
}

}  // namespace tavro::c_ffi
