/*
 * Maps slot and generation pairs to objects under one mutex. Slots are recycled through a free
 * list, and a lookup succeeds only while the handle's generation still equals its slot's.
 */
#include "platform/base/HandleTable.h"

#include <cassert>
#include <limits>

namespace m3::plat {

// The slot freed last is reused first, with its generation already raised: slot 0 first gives {0,
// 1}, and after a release {0, 2}.
Handle HandleTable::acquire(Object& object) {
    std::lock_guard lock(mutex_);
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = &object;
    ++live_;
    return {slot, slots_[slot].generation};
}

void HandleTable::release(Handle handle) {
    std::lock_guard lock(mutex_);
    if (handle.slot >= slots_.size()) return;
    Slot& s = slots_[handle.slot];
    // A repeated release, or one after closeAll(), stops here, so live_ drops once per object and
    // a slot never enters free_ twice.
    if (s.generation != handle.generation || !s.object) return;
    s.object = nullptr;
    --live_;
    // A slot whose generation would wrap to the null value is retired, never handed out again.
    if (++s.generation != 0) free_.push_back(handle.slot);
}

bool HandleTable::alive(Handle handle) const {
    std::lock_guard lock(mutex_);
    return handle.slot < slots_.size() && slots_[handle.slot].generation == handle.generation &&
           slots_[handle.slot].object != nullptr && !handle.isNull();
}

Object* HandleTable::resolve(Handle handle) const {
    std::lock_guard lock(mutex_);
    if (handle.isNull() || handle.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

void HandleTable::closeAll() {
    std::lock_guard lock(mutex_);
    // Slots stay in the vector, so an object destroyed later still finds its slot and sees the
    // raised generation.
    for (Slot& s : slots_) {
        if (s.object) {
            s.object = nullptr;
            ++s.generation;
        }
    }
    free_.clear();  // nothing is handed out after shutdown
    live_ = 0;
}

InstanceId HandleTable::nextInstanceId() {
    // Takes no lock, so calls must stay on one thread.
    assert(nextId_ != std::numeric_limits<InstanceId>::max() && "instance ids are never reused");
    return nextId_++;
}

std::size_t HandleTable::liveCount() const {
    std::lock_guard lock(mutex_);
    return live_;
}

}  // namespace m3::plat
