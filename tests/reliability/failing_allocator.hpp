#pragma once

// An allocator for the whole test executable that can be told to fail. Every
// form of operator new is replaced (plain and array, throwing and nothrow,
// aligned or not), so allocations made inside the shared library, the JSON
// parser and the formatting library go through it too. While armed it counts
// allocations, and fails the n-th (or the n-th and all after it): a throwing
// form throws std::bad_alloc, a nothrow form answers null.

#include <cstdint>

namespace tavro::reliability {

struct AllocationCount {
  std::uint64_t all = 0;
  std::uint64_t nothrow = 0;  // of them, made with a nothrow form
};

// Starts counting from zero; when `fail_at` is not 0, the allocation of that
// number fails, and with `and_after` every later one too.
void arm_allocator(std::uint64_t fail_at, bool and_after = false);
// Stops counting and failing, and answers what was counted since arming.
AllocationCount disarm_allocator();

}  // namespace tavro::reliability
