#include "platform/base/BlockPool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace m3::plat {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// A block in a free list is poisoned under AddressSanitizer, so a use after release is still
// reported although the heap never sees the block freed.
void poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

std::size_t blockSize(std::size_t sizeClass) {
    return (sizeClass + 1) * BlockPool::kGrain;
}

// One thread's lists. Once it is gone (the thread ending), blocks go straight back to the heap.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (heads[c] != nullptr) {
                FreeBlock* block = heads[c];
                unpoison(block, blockSize(c));
                heads[c] = block->next;
                ::operator delete(block);
            }
        }
        ended() = true;
    }
    static bool& ended() {
        thread_local bool value = false;  // trivially destructible: readable to the thread's end
        return value;
    }
};

Lists& lists() {
    thread_local Lists value;
    return value;
}

// The class of a request, or kClasses when it is not pooled.
std::size_t classOf(std::size_t size) {
    if (size == 0 || size > BlockPool::kLargest) return kClasses;
    return (size - 1) / BlockPool::kGrain;
}

}  // namespace

void* BlockPool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses || Lists::ended()) return ::operator new(size);
    FreeBlock*& head = lists().heads[c];
    if (head == nullptr) return ::operator new(blockSize(c));
    FreeBlock* block = head;
    unpoison(block, blockSize(c));
    head = block->next;
    return block;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    const std::size_t c = classOf(size);
    if (c == kClasses || Lists::ended()) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = lists().heads[c];
    head = new (block) FreeBlock{head};
    poison(block, blockSize(c));
}

}  // namespace m3::plat
