/*
 * Replaces the program's global operator new and delete so that a thread can tell how many
 * allocations its own code made. The new forms go through two helpers that raise a per-thread
 * counter before asking for memory, and the throwing forms then check the result for null. Frees
 * leave the counter alone, so it is a running total and not the number of live blocks; callers
 * subtract two readings taken on the same thread.
 */
#include "bench/CountingAllocator.h"

#include <cstdlib>
#include <new>

// The one replacement of the global allocation functions in the benchmark program: every form
// of operator new counts, then takes its memory from malloc (or aligned_alloc).

namespace {

// Starts from a constant, so it is ready even for allocations made while static objects are still
// being built.
thread_local std::int64_t allocationCount = 0;

void* countedAlloc(std::size_t size) noexcept {
    ++allocationCount;
    // malloc(0) may return null, which orThrow would take for a failure, so an empty request asks
    // for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t alignment) noexcept {
    ++allocationCount;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    // With an alignment of 64, a size of 100 becomes 128, 64 stays 64 and 0 becomes 64.
    return std::aligned_alloc(align, rounded);
}

void* orThrow(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace m3 {

std::int64_t CountingAllocator::allocations() {
    return allocationCount;
}

}  // namespace m3

void* operator new(std::size_t size) {
    return orThrow(countedAlloc(size));
}
void* operator new[](std::size_t size) {
    return orThrow(countedAlloc(size));
}
// The nothrow forms hand a null straight back to the caller; the failed attempt has been counted
// all the same.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return orThrow(countedAlignedAlloc(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return orThrow(countedAlignedAlloc(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, alignment);
}

// free takes blocks from both malloc and aligned_alloc, and ignores null, so the delete forms need
// neither the size nor the alignment they are given.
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
