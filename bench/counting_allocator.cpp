// Replaces the C library's allocation functions in this executable, and so
// for the shared library and simdjson too (the dynamic linker binds their
// malloc to the executable's first). Each counts and forwards to glibc's own
// allocator. The count is per thread, so two threads calling at once do not
// share a cache line through it.

#include "counting_allocator.hpp"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
[[gnu::tls_model("initial-exec")]] thread_local std::uint64_t allocations = 0;
}  // namespace

namespace tavro::bench {
std::uint64_t allocations_on_this_thread() noexcept { return allocations; }
}  // namespace tavro::bench

extern "C" {

void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
  if (pointer == nullptr) {
    ++allocations;
  }
  return __libc_realloc(pointer, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  ++allocations;
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr) {
    return ENOMEM;
  }
  *out = pointer;
  return 0;
}

void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"
