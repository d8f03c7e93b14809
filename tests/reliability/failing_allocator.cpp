#include "failing_allocator.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tavro::reliability {

namespace {

// One thread only: the tests that arm the allocator make one call at a time.
struct State {
  bool armed = false;
  bool and_after = false;
  std::uint64_t fail_at = 0;
  AllocationCount count;
};
State state;

// Whether this allocation is to fail; counts it while armed.
bool next_fails(bool nothrow) noexcept {
  if (!state.armed) {
    return false;
  }
  const std::uint64_t number = ++state.count.all;
  if (nothrow) {
    ++state.count.nothrow;
  }
  return state.fail_at != 0 && (number == state.fail_at || (state.and_after && number > state.fail_at));
}

void* allocate(std::size_t size, std::size_t alignment, bool nothrow) noexcept {
  if (next_fails(nothrow)) {
    return nullptr;
  }
  if (size == 0) {
    size = 1;
  }
  if (alignment <= alignof(std::max_align_t)) {
    return std::malloc(size);
  }
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocate_or_throw(std::size_t size, std::size_t alignment) {
  void* p = allocate(size, alignment, false);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

}  // namespace

void arm_allocator(std::uint64_t fail_at, bool and_after) { state = State{true, and_after, fail_at, {}}; }

AllocationCount disarm_allocator() {
  state.armed = false;
  return state.count;
}

}  // namespace tavro::reliability

using tavro::reliability::allocate;
using tavro::reliability::allocate_or_throw;

namespace {
constexpr std::size_t kPlain = alignof(std::max_align_t);
}

void* operator new(std::size_t size) { return allocate_or_throw(size, kPlain); }
void* operator new[](std::size_t size) { return allocate_or_throw(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, kPlain, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, kPlain, true);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment), true);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment), true);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
