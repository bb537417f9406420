#pragma once

// Object: what a Ref can point at (scene objects and their components). It carries an instance id
// that is never reused, a handle slot, and the destroy mark: once destroy() is called the object is
// "destroying" (its handles dead, out of every update list, its tasks stopped) until the end of the
// frame runs its destroy hooks and frees it.

#include "platform/base/HandleTable.h"

#include <memory>
#include <string>

namespace m3::plat {

class Services;

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    InstanceId instanceId() const { return id_; }      // 0 until it belongs to a platform
    bool isDestroying() const { return destroying_; }  // destroyed this frame, not yet freed
    bool isRegistered() const { return platform_ != nullptr; }
    Services& platform() const;  // asserts isRegistered()
    Handle handle() const { return handle_; }
    std::shared_ptr<HandleTable> handleTable() const;  // null until registered
    std::string typeName() const;                      // the C++ class name, for logs

protected:
    Object() = default;
    Object(const Object&) {}  // a copy is a new object: identity is never copied

private:
    friend class SceneManager;

    void registerIn(Services& platform, HandleTable& table);
    void markDestroying();  // the destroy mark, and every handle to it dead from now on

    Services* platform_ = nullptr;
    HandleTable* table_ = nullptr;
    Handle handle_;
    InstanceId id_ = 0;
    bool destroying_ = false;
};

}  // namespace m3::plat
