#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavro::core {

// A list of a result's lines held inside the result, up to N of them, so that
// a calculation with as many lines as the law usually gives allocates
// nothing; past N it moves to the heap and grows like a vector. The elements
// are in one contiguous run either way, so a std::span views them.
template <class T, std::size_t N>
class SmallList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  SmallList() = default;
  SmallList(std::initializer_list<T> items) {
    reserve(items.size());
    for (const T& item : items) {
      push_back(item);
    }
  }

  SmallList(const SmallList& other) { *this = other; }
  SmallList(SmallList&& other) noexcept(std::is_nothrow_move_assignable_v<T>) { *this = std::move(other); }
  SmallList& operator=(const SmallList& other) {
    if (this != &other) {
      assign(other.begin(), other.end(), [](const T& item) -> const T& { return item; });
    }
    return *this;
  }
  SmallList& operator=(SmallList&& other) noexcept(std::is_nothrow_move_assignable_v<T>) {
    if (this == &other) {
      return *this;
    }
    if (other.spilled()) {
      heap_ = std::move(other.heap_);
      size_ = heap_.size();
    } else {
      heap_ = std::vector<T>();
      std::move(other.inline_.begin(), other.inline_.begin() + other.size_, inline_.begin());
      size_ = other.size_;
    }
    other.clear();
    return *this;
  }

  // Room for n elements without another allocation; beyond N the list moves
  // to the heap now.
  void reserve(std::size_t n) {
    if (n <= N && !spilled()) {
      return;
    }
    spill(n);
  }

  // Inline while there is room inside; the rest out of line, so that the
  // lines of a calculation are written where it runs.
  void push_back(T item) {
    if (size_ < N && !spilled()) [[likely]] {
      inline_[size_++] = std::move(item);
      return;
    }
    push_back_beyond(std::move(item));
  }

  void clear() noexcept {
    heap_.clear();
    size_ = 0;
  }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] T* data() noexcept { return spilled() ? heap_.data() : inline_.data(); }
  [[nodiscard]] const T* data() const noexcept { return spilled() ? heap_.data() : inline_.data(); }
  [[nodiscard]] T* begin() noexcept { return data(); }
  [[nodiscard]] T* end() noexcept { return data() + size_; }
  [[nodiscard]] const T* begin() const noexcept { return data(); }
  [[nodiscard]] const T* end() const noexcept { return data() + size_; }
  [[nodiscard]] T& operator[](std::size_t i) noexcept { return data()[i]; }
  [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  [[nodiscard]] T& front() noexcept { return data()[0]; }
  [[nodiscard]] const T& front() const noexcept { return data()[0]; }
  [[nodiscard]] T& back() noexcept { return data()[size_ - 1]; }
  [[nodiscard]] const T& back() const noexcept { return data()[size_ - 1]; }

  friend bool operator==(const SmallList& a, const SmallList& b) { return std::ranges::equal(a, b); }

 private:
  [[gnu::noinline]] void push_back_beyond(T item) {
    if (!spilled()) {
      spill(N + 1);
    }
    heap_.push_back(std::move(item));
    size_ = heap_.size();
  }

  // On the heap once it has held more than N, or been asked to.
  [[nodiscard]] bool spilled() const noexcept { return heap_.capacity() != 0; }

  void spill(std::size_t capacity) {
    if (spilled()) {
      heap_.reserve(capacity);
      return;
    }
    std::vector<T> heap;
    heap.reserve(std::max(capacity, size_));
    for (std::size_t i = 0; i < size_; ++i) {
      heap.push_back(std::move(inline_[i]));
    }
    heap_ = std::move(heap);
  }

  template <class It, class Get>
  void assign(It first, It last, Get get) {
    clear();
    reserve(static_cast<std::size_t>(last - first));
    for (; first != last; ++first) {
      push_back(get(*first));
    }
  }

  std::array<T, N> inline_{};
  std::vector<T> heap_;
  std::size_t size_ = 0;
};

}  // namespace tavro::core
