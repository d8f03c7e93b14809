#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tavro::core {

// A short text a calculation writes itself (a tier's label built from its
// threshold), held inside the result rather than on the heap. Appending past
// the capacity cuts the text there; callers size it for their longest text.
template <std::size_t Capacity>
class InlineText {
 public:
  constexpr InlineText() noexcept = default;

  constexpr InlineText& append(std::string_view text) noexcept {
    const std::size_t n = std::min(text.size(), Capacity - size_);
    std::copy_n(text.data(), n, text_ + size_);
    size_ += n;
    return *this;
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
