#pragma once

// Delegate<A...>: a stored callback that holds its owner weakly, in place of the game engine's
// delegates bound to objects that may be destroyed. Calling one whose owner is gone (or being
// destroyed) runs nothing and answers CallResult::Gone instead of crashing.
//
// Identity decides equality, so unsubscribing with a freshly made delegate finds the stored one:
//   - owner + member function: (owner, member); a result the member returns is dropped;
//   - owner + lambda: (owner, the key the caller gives).

#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace m3::plat {

enum class CallResult : uint8_t { Done = 0, Gone = 1 };

struct DelegateKey {
    Handle owner;
    std::array<unsigned char, 16> method{};  // the member pointer's bytes, zero for a lambda
    std::string name;                        // the caller's key for a lambda

    friend bool operator==(const DelegateKey&, const DelegateKey&) = default;
};

template <class... A>
class Delegate {
public:
    Delegate() = default;

    template <class T, class M, class R>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<M, T>
    static Delegate bind(T& owner, R (M::*method)(A...)) {
        Delegate d(owner, methodKey(method));
        d.fn_ = [self = &owner, method](A... args) { (self->*method)(std::forward<A>(args)...); };
        return d;
    }

    template <class T, class M, class R>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<M, T>
    static Delegate bind(const T& owner, R (M::*method)(A...) const) {
        Delegate d(const_cast<T&>(owner), methodKey(method));
        d.fn_ = [self = &owner, method](A... args) { (self->*method)(std::forward<A>(args)...); };
        return d;
    }

    template <class F>
    requires std::is_invocable_v<F&, A...>
    static Delegate bind(Object& owner, std::string key, F fn) {
        DelegateKey k;
        k.name = std::move(key);
        Delegate d(owner, std::move(k));
        d.fn_ = std::move(fn);
        return d;
    }

    // Runs the callback when its owner is still there; never throws on its own (the callback may).
    CallResult call(A... args) const {
        if (isGone()) return CallResult::Gone;
        fn_(std::forward<A>(args)...);
        return CallResult::Done;
    }

    bool isGone() const {
        const Object* owner = owner_.get();
        return !owner || owner->isDestroying() || !fn_;
    }

    const DelegateKey& key() const { return key_; }
    const Ref<Object>& owner() const { return owner_; }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a.key_ == b.key_; }

private:
    Delegate(Object& owner, DelegateKey key) : owner_(owner), key_(std::move(key)) {
        key_.owner = owner.handle();
    }

    template <class M>
    static DelegateKey methodKey(M method) {
        static_assert(sizeof(M) <= sizeof(DelegateKey::method), "member pointer larger than expected");
        DelegateKey k;
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }

    Ref<Object> owner_;
    DelegateKey key_;
    std::function<void(A...)> fn_;
};

}  // namespace m3::plat
