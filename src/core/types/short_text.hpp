#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::core {

// A text copied out of a law document (a category's label) that is almost
// always short: held inside the object up to Capacity bytes, on the heap
// beyond, so that the rules of a call are built without an allocation for
// it. Any length is kept whole either way.
template <std::size_t Capacity>
class ShortText {
 public:
  ShortText() noexcept = default;
  ShortText(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
  ShortText(const std::string& text)
      : ShortText(std::string_view(text)) {}                          // NOLINT(google-explicit-constructor)
  ShortText(const char* text) : ShortText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

  ShortText(const ShortText& other) { assign(other.view()); }
  ShortText& operator=(const ShortText& other) {
    if (this != &other) {
      ShortText copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  // A text on the heap is handed over, one held inline copied; the moved-from
  // text is empty.
  ShortText(ShortText&& other) noexcept { take(other); }
  ShortText& operator=(ShortText&& other) noexcept {
    if (this != &other) {
      take(other);
    }
    return *this;
  }
  ~ShortText() = default;

  [[nodiscard]] std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }

  friend bool operator==(const ShortText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  void assign(std::string_view text) {
    if (text.size() > Capacity) {
      heap_ = std::make_unique_for_overwrite<char[]>(text.size());
      std::copy_n(text.data(), text.size(), heap_.get());
      data_ = heap_.get();
    } else {
      std::copy_n(text.data(), text.size(), inline_);
      heap_.reset();
      data_ = inline_;
    }
    size_ = text.size();
  }
  void take(ShortText& other) noexcept {
    heap_ = std::move(other.heap_);
    std::copy_n(other.inline_, Capacity, inline_);
    data_ = heap_ ? heap_.get() : inline_;
    size_ = std::exchange(other.size_, 0);
    other.data_ = other.inline_;
  }

  std::unique_ptr<char[]> heap_;  // only past Capacity
  const char* data_ = inline_;    // inline_ or the heap's
  std::size_t size_ = 0;
  char inline_[Capacity] = {};
};

}  // namespace tavro::core
