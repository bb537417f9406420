#pragma once

// Delegate<A...>: a stored callback with an identity, usually bound to an object that may be
// destroyed before it is called. A delegate bound to a platform object holds it weakly: calling
// one whose owner is gone (or being destroyed) runs nothing and answers CallResult::Gone instead of
// crashing.
//
// Identity decides equality, so unsubscribing with a freshly made delegate finds the stored one:
//   - owner + member function: (owner, class, member); a result the member returns is dropped;
//   - owner + lambda: (owner, the key the caller gives);
//   - a free function: the function.
// The unowned forms name their object by address and never turn gone on their own: for objects
// outside the platform, whose holders unsubscribe before they die. aliveWhile() adds a test of
// the caller's own; it does not change the identity.

#include "platform/base/InlineCallback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace m3::plat {

enum class CallResult : uint8_t { Done = 0, Gone = 1 };

struct DelegateKey {
    enum class Form : uint8_t { None, Member, Keyed, Function };

    Form form = Form::None;
    Handle owner;                            // a platform owner
    const void* address = nullptr;           // an unowned object
    std::type_index kind{typeid(void)};      // the member's class
    std::array<unsigned char, 16> method{};  // the member or function pointer's bytes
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
        Delegate d(owner, memberKey<M>(method));
        d.target_ = static_cast<M*>(&owner);
        d.invoke_ = &invokeMember<M, R (M::*)(A...)>;
        return d;
    }

    template <class T, class M, class R>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<M, T>
    static Delegate bind(const T& owner, R (M::*method)(A...) const) {
        Delegate d(const_cast<T&>(owner), memberKey<M>(method));
        d.target_ = const_cast<M*>(static_cast<const M*>(&owner));
        d.invoke_ = &invokeMember<const M, R (M::*)(A...) const>;
        return d;
    }

    template <class F>
    requires std::is_invocable_v<F&, A...>
    static Delegate bind(Object& owner, std::string key, F fn) {
        DelegateKey k;
        k.form = DelegateKey::Form::Keyed;
        k.name = std::move(key);
        Delegate d(owner, std::move(k));
        d.fn_ = std::move(fn);
        return d;
    }

    // A null function gives an empty delegate.
    template <class R>
    static Delegate bind(R (*function)(A...)) {
        Delegate d;
        if (function == nullptr) return d;
        d.key_ = pointerKey(DelegateKey::Form::Function, function);
        d.invoke_ = &invokeFunction<R (*)(A...)>;
        return d;
    }

    // A member of an object the platform does not track, named by its address (as the class M).
    template <class T, class M, class R>
    requires std::is_base_of_v<M, T>
    static Delegate bindUnowned(T& object, R (M::*method)(A...)) {
        Delegate d;
        if (method == nullptr) return d;
        M* self = &object;
        d.key_ = memberKey<M>(method);
        d.key_.address = self;
        d.target_ = self;
        d.invoke_ = &invokeMember<M, R (M::*)(A...)>;
        return d;
    }

    // A lambda under (identity, key); identity may be any address or none.
    template <class F>
    requires std::is_invocable_v<F&, A...>
    static Delegate bindUnowned(const void* identity, std::string key, F fn) {
        Delegate d;
        d.key_.form = DelegateKey::Form::Keyed;
        d.key_.address = identity;
        d.key_.name = std::move(key);
        d.fn_ = std::move(fn);
        if (!d.fn_) d = Delegate();
        return d;
    }

    // Also gone once alive() answers false; meant for a life that does not come back.
    Delegate& aliveWhile(std::function<bool()> alive) {
        alive_ = std::move(alive);
        return *this;
    }

    // Runs the callback when its owner is still there; never throws on its own (the callback may).
    CallResult call(A... args) const {
        if (isGone()) return CallResult::Gone;
        if (invoke_) {
            invoke_(target_, key_.method, std::forward<A>(args)...);
        } else {
            fn_(std::forward<A>(args)...);
        }
        return CallResult::Done;
    }

    bool isGone() const {
        if (isEmpty()) return true;
        if (owned_) {
            const Object* owner = owner_.get();
            if (!owner || owner->isDestroying()) return true;
        }
        return alive_ && !alive_();
    }

    bool isEmpty() const { return !invoke_ && !fn_; }
    const DelegateKey& key() const { return key_; }
    const Ref<Object>& owner() const { return owner_; }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a.key_ == b.key_; }

private:
    Delegate(Object& owner, DelegateKey key) : owner_(owner), key_(std::move(key)), owned_(true) {
        key_.owner = owner.handle();
    }

    // Members and functions are called through their pointer's bytes in the key, with no
    // std::function: binding one takes nothing from the heap (animators and particles subscribe
    // each time a pooled view is shown).
    using Invoke = void (*)(void*, const std::array<unsigned char, 16>&, A...);

    template <class M, class P>
    static void invokeMember(void* target, const std::array<unsigned char, 16>& bytes, A... args) {
        P method;
        std::memcpy(&method, bytes.data(), sizeof(P));
        (static_cast<M*>(target)->*method)(std::forward<A>(args)...);
    }

    template <class P>
    static void invokeFunction(void*, const std::array<unsigned char, 16>& bytes, A... args) {
        P function;
        std::memcpy(&function, bytes.data(), sizeof(P));
        function(std::forward<A>(args)...);
    }

    template <class M, class P>
    static DelegateKey memberKey(P method) {
        DelegateKey k = pointerKey(DelegateKey::Form::Member, method);
        k.kind = typeid(M);
        return k;
    }

    template <class P>
    static DelegateKey pointerKey(DelegateKey::Form form, P pointer) {
        static_assert(sizeof(P) <= sizeof(DelegateKey::method), "pointer larger than expected");
        DelegateKey k;
        k.form = form;
        std::memcpy(k.method.data(), &pointer, sizeof(P));
        return k;
    }

    Ref<Object> owner_;
    DelegateKey key_;
    bool owned_ = false;
    void* target_ = nullptr;   // the member's object (as its class M)
    Invoke invoke_ = nullptr;  // set for members and functions
    // Lambdas, kept inside up to kLambdaRoom bytes: a skeleton's completion subscribes with its
    // key, its animation's name and the caller's callback each time it plays.
    static constexpr std::size_t kLambdaRoom = 128;
    InlineFunction<void(A...), kLambdaRoom> fn_;
    std::function<bool()> alive_;
};

}  // namespace m3::plat
