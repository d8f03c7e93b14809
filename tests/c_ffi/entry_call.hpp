#pragma once

// What the tests of every C entry share: a call against a record and a buffer
// filled with a marker byte, so that any write the call was not allowed to
// make shows, and the checks of the statuses -1 and 1, which every entry
// answers under the same rules.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace tavro::entry_test {

inline constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
inline constexpr unsigned char kMarker = 0xA5;
inline constexpr std::int32_t kBufferLength = 512;

// Whether the `size` bytes from `from` all still hold the marker.
[[nodiscard]] inline bool untouched(const void* from, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(from);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != kMarker) {
      return false;
    }
  }
  return true;
}

// Whether the bytes of `label` after a text of `length` bytes and its NUL
// still hold the marker.
[[nodiscard]] inline bool untouched_after_label(const char (&label)[64], std::size_t length) {
  return untouched(label + length + 1, sizeof label - length - 1);
}

// One call of an entry: `Entry(arguments, result, buffer, length)` passes the
// row's own arguments and then the record, the buffer and its length.
template <class Record, class Row, std::int32_t (*Entry)(const Row&, Record*, char*, std::int32_t)>
struct EntryCall {
  using Arguments = Row;

  Record result;
  std::array<char, kBufferLength> buffer;

  EntryCall() {
    std::memset(&result, kMarker, sizeof result);
    buffer.fill(static_cast<char>(kMarker));
  }

  std::int32_t run(const Arguments& arguments, std::int32_t length = kBufferLength) {
    return Entry(arguments, &result, buffer.data(), length);
  }
  // The entry with any record and buffer, for the checks of unusable ones.
  static std::int32_t run_with(const Arguments& arguments, Record* record, char* error_buffer,
                               std::int32_t length) {
    return Entry(arguments, record, error_buffer, length);
  }

  [[nodiscard]] bool result_untouched() const { return untouched(&result, sizeof result); }
  // The record's steps from `first` on, whole.
  [[nodiscard]] bool steps_untouched_from(std::size_t first) const {
    return untouched(&result.steps[first], sizeof result.steps - first * sizeof result.steps[0]);
  }
  [[nodiscard]] bool buffer_untouched_from(std::size_t from) const {
    return untouched(buffer.data() + from, buffer.size() - from);
  }
  [[nodiscard]] std::string text() const { return std::string(buffer.data()); }
};

// A call with these arguments answers 1 with exactly `text` and its NUL in the
// buffer, writes nothing after them and leaves the record untouched.
template <class Call>
void ExpectFailure(const typename Call::Arguments& arguments, std::string_view text) {
  Call call;
  ASSERT_EQ(call.run(arguments), 1) << text;
  EXPECT_EQ(call.text(), text);
  EXPECT_TRUE(call.result_untouched()) << text;
  EXPECT_TRUE(call.buffer_untouched_from(text.size() + 1)) << text;
}

// With these arguments, each unusable record pointer, buffer pointer or length
// answers -1 and writes nothing. The arguments are looked at before anything
// else, so a failing calculation changes nothing either.
template <class Call>
void ExpectUnusableArgumentsWriteNothing(const typename Call::Arguments& arguments) {
  Call call;
  EXPECT_EQ(Call::run_with(arguments, nullptr, call.buffer.data(), kBufferLength), -1);
  EXPECT_EQ(Call::run_with(arguments, &call.result, nullptr, kBufferLength), -1);
  for (const std::int32_t length : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(call.run(arguments, length), -1) << length;
  }
  char untouched_byte = 'x';
  EXPECT_EQ(Call::run_with(arguments, nullptr, &untouched_byte, 1), -1);
  EXPECT_EQ(untouched_byte, 'x');
  EXPECT_TRUE(call.result_untouched());
  EXPECT_TRUE(call.buffer_untouched_from(0));
}

}  // namespace tavro::entry_test
