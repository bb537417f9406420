#pragma once

// Ref<T>: a weak, generation-checked handle to a scene object or component. A Ref never dangles:
// the moment its object is destroyed, alive() turns false and get() returns null, though the object
// itself is freed only at the end of the frame (after its onDisable/onDestroy hooks). alive() is
// safe from any thread; get() and -> are main thread only. A Ref keeps the handle table itself
// alive, so checking one after the platform is gone is safe too.

#include "platform/base/HandleTable.h"
#include "platform/base/Object.h"

#include <cassert>
#include <memory>
#include <type_traits>

namespace m3::plat {

class SceneManager;
class TaskScheduler;

template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T& object) : table_(object.handleTable()), handle_(object.handle()) {
        assert(table_ && "a Ref needs an object that belongs to a platform");
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
        : table_(other.table_), handle_(other.handle_) {}  // NOLINT: upcast

    bool alive() const { return table_ && table_->alive(handle_); }  // any thread
    T* get() const { return table_ ? static_cast<T*>(table_->resolve(handle_)) : nullptr; }
    T* operator->() const {
        T* object = get();
        assert(object && "dereferencing a dead Ref; check alive() or get() first");
        return object;
    }
    T& operator*() const { return *operator->(); }

    Handle handle() const { return handle_; }
    bool isNull() const { return handle_.isNull(); }

    // The same object as a U, or an empty Ref when it is gone or not a U.
    template <class U>
    Ref<U> as() const {
        U* object = dynamic_cast<U*>(get());
        return object ? Ref<U>(*object) : Ref<U>();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return handle_ == other.handle_;
    }

private:
    template <class U>
    friend class Ref;
    friend class SceneManager;
    friend class TaskScheduler;

    // The object until it is freed, destroyed or not: for the destroy flush and its hooks only.
    T* unfreed() const { return table_ ? static_cast<T*>(table_->resolveUnfreed(handle_)) : nullptr; }

    std::shared_ptr<HandleTable> table_;
    Handle handle_;
};

}  // namespace m3::plat
