#include "allocations.h"

#include <atomic>
#include <cstddef>

// The C allocator's entry points, replaced in this program by ones that count
// and hand over to the C library's own (glibc exports them as __libc_*).
// The core allocates through malloc and realloc only; operator new ends in
// malloc too.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* data, std::size_t size);
}

namespace rillo::bench {
namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

std::uint64_t allocation_count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace rillo::bench

extern "C" void* malloc(std::size_t size) {
  rillo::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

extern "C" void* realloc(void* data, std::size_t size) {
  rillo::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(data, size);
}
