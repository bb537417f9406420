#pragma once

// RefRemap: the original -> copy table an instantiate builds, so that a copied component pointing
// inside the copied tree points at the copy (a button's own image), while a reference to
// anything outside the tree stays as it was.

#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <unordered_map>

namespace m3::plat {

class RefRemap {
public:
    // The copy when ref points inside the copied tree, else ref itself.
    template <class T>
    Ref<T> operator()(const Ref<T>& ref) const {
        const auto it = copies_.find(ref.handle().key());
        if (it == copies_.end()) return ref;
        return Ref<T>(static_cast<T&>(*it->second));
    }

    void add(const Object& original, Object& copy) { copies_[original.handle().key()] = &copy; }

private:
    std::unordered_map<uint64_t, Object*> copies_;
};

}  // namespace m3::plat
