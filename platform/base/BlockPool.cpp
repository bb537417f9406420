#include "platform/base/BlockPool.h"

#include <algorithm>
#include <array>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace m3::plat {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

// Blocks are cut from slabs. A class's next slab holds as many blocks as all its slabs before it
// together (at least kSlabBytes' worth, at most kSlabCapBytes'), so reaching a new peak of live
// blocks asks the heap a number of times that grows with the log of the peak, and a peak reached
// before asks it never again. Slabs are never freed: a block may outlive the thread that took it,
// and static objects may release theirs during teardown.
constexpr std::size_t kSlabBytes = 4096;
constexpr std::size_t kSlabCapBytes = 256 * 1024;

// Under AddressSanitizer each block is followed by a gap that stays poisoned, so an overrun into
// the next block is still reported as it was when every block had its own heap allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kGap = BlockPool::kGrain;
#else
constexpr std::size_t kGap = 0;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    Slab* next;
};
constexpr std::size_t kSlabHeader = BlockPool::kGrain;  // keeps the blocks aligned as the heap does
static_assert(sizeof(Slab) <= kSlabHeader);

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

// The link of a free (poisoned) block, read and written without unpoisoning the rest of it.
FreeBlock* nextOf(FreeBlock* block) {
    unpoison(block, sizeof(FreeBlock));
    FreeBlock* next = block->next;
    poison(block, sizeof(FreeBlock));
    return next;
}

void link(void* block, FreeBlock* next, std::size_t sizeClass) {
    new (block) FreeBlock{next};
    poison(block, blockSize(sizeClass));
}

// What all threads share: the slabs, how many blocks each class has cut, and the free blocks of
// threads that have ended (taken back by the next thread that runs dry).
struct Store {
    std::mutex mutex;
    Slab* slabs = nullptr;
    std::array<std::size_t, kClasses> cut{};
    std::array<FreeBlock*, kClasses> shared{};
};

Store& store() {
    static Store* value = new Store;  // never destroyed: blocks are released during teardown too
    return *value;
}

// One thread's lists. Trivially destructible, so it stays readable while the thread's other
// objects are torn down; a guard hands the lists to the store when the thread ends, and from
// then on the thread works on the store's lists.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    bool armed = false;
    bool ended = false;
};

thread_local Lists t_lists;

struct ListsGuard {
    ~ListsGuard() {
        t_lists.ended = true;
        Store& s = store();
        std::lock_guard lock(s.mutex);
        for (std::size_t c = 0; c < kClasses; ++c) {
            FreeBlock* head = t_lists.heads[c];
            if (head == nullptr) continue;
            FreeBlock* last = head;
            while (FreeBlock* next = nextOf(last)) last = next;
            unpoison(last, sizeof(FreeBlock));
            last->next = s.shared[c];
            poison(last, sizeof(FreeBlock));
            s.shared[c] = head;
            t_lists.heads[c] = nullptr;
        }
    }
};

void arm() {
    thread_local ListsGuard guard;
    (void)guard;
    t_lists.armed = true;
}

// A list of free blocks of class c: the ended threads' ones, else a new slab's. Under the lock.
FreeBlock* refill(Store& s, std::size_t c) {
    if (FreeBlock* taken = s.shared[c]) {
        s.shared[c] = nullptr;
        return taken;
    }
    const std::size_t stride = blockSize(c) + kGap;
    const std::size_t least = std::max<std::size_t>(1, kSlabBytes / stride);
    const std::size_t most = std::max<std::size_t>(1, kSlabCapBytes / stride);
    const std::size_t count = std::clamp(s.cut[c], least, most);
    auto* bytes = static_cast<char*>(::operator new(kSlabHeader + count * stride));
    s.slabs = new (bytes) Slab{s.slabs};
    // The link stays readable: the leak checker finds the slabs through it.
    poison(bytes + sizeof(Slab), kSlabHeader - sizeof(Slab));
    s.cut[c] += count;
    char* first = bytes + kSlabHeader;
    FreeBlock* head = nullptr;
    for (std::size_t i = count; i-- > 0;) {
        char* block = first + i * stride;
        link(block, head, c);
        poison(block + blockSize(c), kGap);
        head = reinterpret_cast<FreeBlock*>(block);
    }
    return head;
}

// The class of a request, or kClasses when it is not pooled.
std::size_t classOf(std::size_t size) {
    if (size == 0 || size > BlockPool::kLargest) return kClasses;
    return (size - 1) / BlockPool::kGrain;
}

FreeBlock* take(FreeBlock*& head) {
    FreeBlock* block = head;
    head = nextOf(block);
    return block;
}

}  // namespace

void* BlockPool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses) return ::operator new(size);
    FreeBlock* block = nullptr;
    if (t_lists.ended) {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        if (s.shared[c] == nullptr) s.shared[c] = refill(s, c);
        block = take(s.shared[c]);
    } else {
        if (!t_lists.armed) arm();
        FreeBlock*& head = t_lists.heads[c];
        if (head == nullptr) {
            Store& s = store();
            std::lock_guard lock(s.mutex);
            head = refill(s, c);
        }
        block = take(head);
    }
    unpoison(block, size);  // the rest of the block stays poisoned: an overrun is still seen
    return block;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    const std::size_t c = classOf(size);
    if (c == kClasses) {
        ::operator delete(block);
        return;
    }
    if (t_lists.ended) {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        unpoison(block, blockSize(c));
        link(block, s.shared[c], c);
        s.shared[c] = static_cast<FreeBlock*>(block);
        return;
    }
    if (!t_lists.armed) arm();
    unpoison(block, blockSize(c));
    link(block, t_lists.heads[c], c);
    t_lists.heads[c] = static_cast<FreeBlock*>(block);
}

}  // namespace m3::plat
