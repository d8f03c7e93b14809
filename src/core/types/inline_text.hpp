#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavro::core {

// A short text a calculation writes itself (a tier's label built from its
// threshold), held inside the result rather than on the heap. Appending past
// the capacity cuts the text there; callers size it for their longest text.
template <std::size_t Capacity>
class InlineText {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  constexpr InlineText() noexcept = default;

  constexpr InlineText& append(std::string_view text) noexcept {
    const std::size_t n = std::min(text.size(), Capacity - size_);
    std::copy_n(text.data(), n, text_ + size_);
    size_ += n;
    return *this;
  }

  // The first `size` bytes (at most Capacity) of the Capacity bytes at
  // `buffer`, every one of which must be readable: a writer that laid its
  // text out in a buffer of its own takes it in one move of a fixed size.
  [[nodiscard]] static InlineText from_buffer(const char* buffer, std::size_t size) noexcept {
    InlineText text;
    std::memcpy(text.text_, buffer, Capacity);
    text.size_ = std::min(size, Capacity);
    return text;
  }

  [[nodiscard]] constexpr std::string_view view() const noexcept { return {text_, size_}; }
  constexpr operator std::string_view() const noexcept { return view(); }

  friend constexpr bool operator==(const InlineText& a, const InlineText& b) noexcept {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const InlineText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  char text_[Capacity] = {};
  std::size_t size_ = 0;
};

}  // namespace tavro::core
