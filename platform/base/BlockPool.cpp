#include "platform/base/BlockPool.h"

#include <array>

namespace m3::plat {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// One thread's lists. Once it is gone (the thread ending), blocks go straight back to the heap.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    ~Lists() {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* block = head;
                head = block->next;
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
    if (head == nullptr) return ::operator new((c + 1) * kGrain);
    FreeBlock* block = head;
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
}

}  // namespace m3::plat
