/*
 * Counts each call to the replaced allocation operators in one atomic counter and then takes the
 * memory from the C allocator. Plain, array and nothrow forms go through one helper and the
 * aligned forms through another, and each delete form ends in std::free, which accepts memory from
 * both malloc and aligned_alloc. A caller reads the count before and after a stretch of code and
 * subtracts.
 */
#include "allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rillo::bench {
namespace {

std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
  // Relaxed order is enough because the counter orders no other memory. It rises before malloc is
  // tried, so a failed attempt counts too.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  // Size 20 at alignment 16 was rounded to (20 + 15) / 16 * 16 = 32. Size 0 rounds to 0, so one
  // whole alignment is asked for instead.
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

std::uint64_t allocation_count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace rillo::bench

void* operator new(std::size_t size) { return rillo::bench::allocate(size); }
void* operator new[](std::size_t size) { return rillo::bench::allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return rillo::bench::allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return rillo::bench::allocate_aligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // This form reports failure by null. An exception that left a noexcept function would end the
  // program.
  try {
    return rillo::bench::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return rillo::bench::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
