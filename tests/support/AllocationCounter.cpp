// Counts heap allocations of the whole test program, so a test can show that
// steady drawing allocates nothing. Under the address sanitizer, which owns
// the allocation functions, nothing is replaced and the count is unknown.
#include "support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define BK_ALLOCATIONS_COUNTED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BK_ALLOCATIONS_COUNTED 0
#endif
#endif
#ifndef BK_ALLOCATIONS_COUNTED
#define BK_ALLOCATIONS_COUNTED 1
#endif

#if BK_ALLOCATIONS_COUNTED
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
} // namespace

long AllocationCount() {
    return g_allocations.load();
}

void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#else
long AllocationCount() {
    return -1;
}
#endif
