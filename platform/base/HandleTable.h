#pragma once

// HandleTable: the object table behind weak handles. A handle is a slot plus a generation; freeing
// an object bumps its slot's generation, so every old handle to it goes dead and a reused slot
// never revives one. Destroying an object dooms its slot first: from then on alive() is false and
// resolve() null, while the object itself waits for the end-of-frame flush (its destroy hooks) to
// be freed. alive() may be called from any thread (it takes the table's lock); the rest is main
// thread only. Instance ids come from here too: 32-bit, counted up, never reused.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace m3::plat {

class Object;

using InstanceId = uint32_t;

struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is the null handle

    bool isNull() const { return generation == 0; }
    uint64_t key() const { return (uint64_t{slot} << 32) | generation; }
    friend bool operator==(Handle a, Handle b) = default;
};

class HandleTable : public std::enable_shared_from_this<HandleTable> {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    Handle acquire(Object& object);        // main thread; a fresh handle for a new object
    void doom(Handle handle);              // main thread; destroyed: dead now, freed later
    void release(Handle handle);           // main thread; freed: the slot may be reused
    bool alive(Handle handle) const;       // any thread; false once doomed
    Object* resolve(Handle handle) const;  // main thread; null once doomed
    // Main thread, platform internals only: the object until it is freed, doomed or not (the
    // destroy flush and the hooks it runs need the objects they are about to free).
    Object* resolveUnfreed(Handle handle) const;
    void closeAll();              // at shutdown: every handle goes dead at once
    InstanceId nextInstanceId();  // main thread
    std::size_t liveCount() const;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool doomed = false;  // destroyed, not yet freed
    };

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    InstanceId nextId_ = 1;
    std::size_t live_ = 0;
};

}  // namespace m3::plat
