/*
 * Ties an object's lifetime to its handle: registration acquires it, the destroy mark dooms it,
 * and the destructor releases it.
 */
#include "platform/base/Object.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace m3::plat {

Object::~Object() {
    // table_ is a plain pointer, so the table must outlive its registered objects.
    if (table_) table_->release(handle_);
}

Services& Object::platform() const {
    assert(platform_ && "this object does not belong to a platform yet");
    return *platform_;
}

std::shared_ptr<HandleTable> Object::handleTable() const {
    return table_ ? table_->shared_from_this() : nullptr;
}

std::string Object::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled text is a malloc buffer, copied here before it is freed; on failure the
    // mangled name serves.
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

void Object::markDestroying() {
    destroying_ = true;
    if (table_) table_->doom(handle_);
}

void Object::registerIn(Services& platform, HandleTable& table) {
    // A second registration would overwrite handle_, and the first slot would never be released.
    assert(!platform_ && "an object is registered once");
    platform_ = &platform;
    table_ = &table;
    handle_ = table.acquire(*this);
    id_ = table.nextInstanceId();
}

}  // namespace m3::plat
