/*
 * Hands out life slots and small blocks from per-thread free lists that normally work without a
 * lock, and falls back to mutex-guarded shared lists when a thread's own list is empty. The first
 * acquire or pooled allocation on a thread arms a guard whose destructor gives that thread's lists
 * to the shared store. After that the thread's ended flag sends its calls straight to the shared
 * lists. Slots and pooled chunks stay allocated for the life of the process, so an old pointer to
 * a slot can still be read.
 */
#include "engine/blocks/BlockMemory.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define M3_BLOCK_MEMORY_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define M3_BLOCK_MEMORY_FROM_HEAP 1
#endif
#endif

namespace m3 {
namespace {

// ---- Life slots ----

constexpr std::size_t kSlotChunk = 1024;

struct SlotStore {
    std::mutex mutex;
    std::vector<std::unique_ptr<LifeSlot[]>> chunks;  // never shrinks: stale refs read them
    LifeSlot* sharedFree = nullptr;                   // handed back by ended threads
};

SlotStore& slotStore() {
    static SlotStore* store = new SlotStore;  // immortal: refs may be read during static teardown
    return *store;
}

// Per-thread state is trivially destructible, so it stays usable while other thread-local and
// static objects are torn down; a separate guard hands the free lists back when the thread ends,
// and from then on the thread works on the shared lists.
struct ThreadSlots {
    LifeSlot* free = nullptr;
    bool armed = false;
    bool ended = false;
};

thread_local ThreadSlots t_slots;

struct ThreadSlotsGuard {
    ~ThreadSlotsGuard() {
        // Set before the list moves, so a slot released later on this thread goes to the shared
        // list and not to a thread list nobody will hand back.
        t_slots.ended = true;
        if (t_slots.free == nullptr) {
            return;
        }
        // The tail is found before locking; the whole list is then spliced in with two pointer
        // writes under the mutex.
        LifeSlot* last = t_slots.free;
        while (last->nextFree != nullptr) {
            last = last->nextFree;
        }
        SlotStore& store = slotStore();
        std::lock_guard lock(store.mutex);
        last->nextFree = store.sharedFree;
        store.sharedFree = t_slots.free;
        t_slots.free = nullptr;
    }
};

// A block-scope thread_local is built when control first passes its declaration, so calling this
// once per thread is what registers the guard's destructor.
void armSlots() {
    thread_local ThreadSlotsGuard guard;
    (void)guard;
    t_slots.armed = true;
}

// Takes the entire shared list at once, so one lock serves many later acquires; a new chunk is
// made only when that list is empty.
void refillSlots() {
    SlotStore& store = slotStore();
    std::lock_guard lock(store.mutex);
    if (store.sharedFree != nullptr) {
        t_slots.free = store.sharedFree;
        store.sharedFree = nullptr;
        return;
    }
    // Slots 0 to 1022 each link to the next one, and slot 1023 keeps its default null, which ends
    // the list.
    auto chunk = std::make_unique<LifeSlot[]>(kSlotChunk);
    for (std::size_t i = 0; i + 1 < kSlotChunk; ++i) {
        chunk[i].nextFree = &chunk[i + 1];
    }
    t_slots.free = chunk.get();
    store.chunks.push_back(std::move(chunk));
}

// ---- Block memory ----

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB; larger ones go to the heap
constexpr std::size_t kChunkBytes = 64 * 1024;

// The link lives in the first bytes of the freed block itself, so freeing overwrites the old
// contents and needs no extra storage.
struct FreeCell {
    FreeCell* next;
};

// Rounds up to whole granules: 40 bytes give (40 + 15) / 16 = 3, a 48-byte cell. 1024 gives 64,
// the last pooled class, 1025 gives 65, and 0 gives 0; callers send those last two to the heap.
std::size_t sizeClass(std::size_t size) {
    return (size + kGranule - 1) / kGranule;  // 1..kClasses for pooled sizes
}

struct MemoryStore {
    std::mutex mutex;
    std::vector<void*> chunks;  // never freed: a block may outlive the thread that made it
    // Indexed by size class, so entry 0 stays unused.
    std::array<FreeCell*, kClasses + 1> sharedFree{};
};

MemoryStore& memoryStore() {
    static MemoryStore* store = new MemoryStore;
    return *store;
}

struct ThreadMemory {
    std::array<FreeCell*, kClasses + 1> free{};
    char* bump = nullptr;  // the rest of this thread's newest chunk
    std::size_t bumpLeft = 0;
    bool armed = false;
    bool ended = false;
};

thread_local ThreadMemory t_memory;

struct ThreadMemoryGuard {
    ~ThreadMemoryGuard() {
        t_memory.ended = true;
        MemoryStore& store = memoryStore();
        std::lock_guard lock(store.mutex);
        for (std::size_t c = 1; c <= kClasses; ++c) {
            FreeCell* head = t_memory.free[c];
            while (head != nullptr) {
                FreeCell* next = head->next;
                head->next = store.sharedFree[c];
                store.sharedFree[c] = head;
                head = next;
            }
            t_memory.free[c] = nullptr;
        }
        // The unused tail of the bump chunk stays behind: at most one chunk per thread.
        t_memory.bump = nullptr;
        t_memory.bumpLeft = 0;
    }
};

void armMemory() {
    thread_local ThreadMemoryGuard guard;
    (void)guard;
    t_memory.armed = true;
}

// The slow path once the thread's own list for the class is empty: first a cell from the shared
// list, then a piece cut from the thread's bump chunk.
void* carve(std::size_t cls) {
    const std::size_t bytes = cls * kGranule;
    {
        MemoryStore& store = memoryStore();
        std::lock_guard lock(store.mutex);
        if (FreeCell* cell = store.sharedFree[cls]) {
            store.sharedFree[cls] = cell->next;
            return cell;
        }
        // An ended thread has no guard left to run, so it gets a chunk of exactly one cell and
        // starts no bump chunk.
        if (t_memory.ended) {
            void* chunk = std::malloc(bytes);
            if (chunk == nullptr) {
                throw std::bad_alloc();
            }
            store.chunks.push_back(chunk);
            return chunk;
        }
        // A tail too short for this class is dropped for a new chunk. With 48-byte cells, 1365 fit
        // in 65536 bytes and 16 are left over.
        if (t_memory.bumpLeft < bytes) {
            void* chunk = std::malloc(kChunkBytes);
            if (chunk == nullptr) {
                throw std::bad_alloc();
            }
            store.chunks.push_back(chunk);
            t_memory.bump = static_cast<char*>(chunk);
            t_memory.bumpLeft = kChunkBytes;
        }
    }
    // The bump fields belong to this thread alone, so the cut itself needs no lock.
    void* memory = t_memory.bump;
    t_memory.bump += bytes;
    t_memory.bumpLeft -= bytes;
    return memory;
}

}  // namespace

LifeSlot* acquireLifeSlot() {
    if (t_slots.ended) {
        SlotStore& store = slotStore();
        std::lock_guard lock(store.mutex);
        if (LifeSlot* slot = store.sharedFree) {
            store.sharedFree = slot->nextFree;
            slot->nextFree = nullptr;
            return slot;
        }
        // One slot, not a full chunk: the remaining 1023 would need a thread list that is no
        // longer in use.
        auto chunk = std::make_unique<LifeSlot[]>(1);
        LifeSlot* slot = chunk.get();
        store.chunks.push_back(std::move(chunk));
        return slot;
    }
    if (!t_slots.armed) {
        armSlots();
    }
    if (t_slots.free == nullptr) {
        refillSlots();
    }
    // The generation is left as it is: if refs hold 4 and release made it 5, the next owner starts
    // at 5 and the old refs still read null.
    LifeSlot* slot = t_slots.free;
    t_slots.free = slot->nextFree;
    slot->nextFree = nullptr;
    return slot;
}

void releaseLifeSlot(LifeSlot* slot) {
    if (slot == nullptr) {
        return;
    }
    // Bumped before the slot enters a list, so it is already stale for old refs when someone else
    // can take it.
    ++slot->generation;
    if (t_slots.ended) {
        SlotStore& store = slotStore();
        std::lock_guard lock(store.mutex);
        slot->nextFree = store.sharedFree;
        store.sharedFree = slot;
        return;
    }
    slot->nextFree = t_slots.free;
    t_slots.free = slot;
}

void* allocateBlockMemory(std::size_t size) {
#ifdef M3_BLOCK_MEMORY_FROM_HEAP
    return ::operator new(size);
#else
    return pooledBlockMemory(size);
#endif
}

void freeBlockMemory(void* memory, std::size_t size) {
#ifdef M3_BLOCK_MEMORY_FROM_HEAP
    ::operator delete(memory, size);
#else
    releasePooledBlockMemory(memory, size);
#endif
}

void* pooledBlockMemory(std::size_t size) {
    const std::size_t cls = sizeClass(size);
    if (cls == 0 || cls > kClasses) {
        return ::operator new(size);
    }
    if (!t_memory.armed && !t_memory.ended) {
        armMemory();
    }
    if (FreeCell* cell = t_memory.free[cls]) {
        t_memory.free[cls] = cell->next;
        return cell;
    }
    return carve(cls);
}

// The size must be the one passed at allocation, because it alone picks the free list or the heap;
// another class would hand the cell out later with the wrong length.
void releasePooledBlockMemory(void* memory, std::size_t size) {
    if (memory == nullptr) {
        return;
    }
    const std::size_t cls = sizeClass(size);
    if (cls == 0 || cls > kClasses) {
        ::operator delete(memory, size);
        return;
    }
    auto* cell = static_cast<FreeCell*>(memory);
    if (t_memory.ended) {
        MemoryStore& store = memoryStore();
        std::lock_guard lock(store.mutex);
        cell->next = store.sharedFree[cls];
        store.sharedFree[cls] = cell;
        return;
    }
    cell->next = t_memory.free[cls];
    t_memory.free[cls] = cell;
}

}  // namespace m3
