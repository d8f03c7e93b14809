#pragma once

#include <cstdint>

namespace tavro::bench {

// Heap allocations made on the calling thread so far, counted by the
// allocation functions this binary puts in front of the C library's: every
// operator new, simdjson's buffers and fmt's included.
std::uint64_t allocations_on_this_thread() noexcept;

}  // namespace tavro::bench
