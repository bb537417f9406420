#pragma once

#include "core/app/Message.h"

#include "platform/base/Delegate.h"
#include "platform/base/Object.h"

#include <concepts>
#include <functional>
#include <string>
#include <utility>

namespace m3 {

// MessageHandler: a bus callback with an identity, so that a handler made afresh for the same
// operation of the same object equals the one subscribed and unsubscribes it. It is the bus's
// name for a platform delegate taking the message.
// Identities: a free function; an object and one of its member functions; an owner and a key
// given with a lambda. A default-made handler is none.
// A handler bound to a platform object's member, or keyed to a platform object, holds that object
// weakly: once the object is destroyed, sends skip it, though it never unsubscribed.
class MessageHandler {
public:
    using Function = void (*)(const IMessage&);
    using Body = std::function<void(const IMessage&)>;
    using Delegate = plat::Delegate<const IMessage&>;

    MessageHandler() = default;
    MessageHandler(Function function) : delegate_(Delegate::bind(function)) {}  // NOLINT: implicit
    MessageHandler(Delegate delegate) : delegate_(std::move(delegate)) {}       // NOLINT: implicit

    template <class T, class U>
    requires std::derived_from<T, U> MessageHandler(T* object, void (U::*method)(const IMessage&));

    // A lambda (or any callable) under an explicit identity: owner and key.
    static MessageHandler Keyed(const void* owner, std::string key, Body body) {
        return Delegate::bindUnowned(owner, std::move(key), std::move(body));
    }
    // The same, held weakly: skipped once owner is destroyed.
    static MessageHandler Keyed(const plat::Object& owner, std::string key, Body body);

    // Skipped by sends once ownerAlive answers false: for handlers whose object can die
    // before it unsubscribes.
    MessageHandler& OwnedBy(std::function<bool()> ownerAlive) {
        delegate_.aliveWhile(std::move(ownerAlive));
        return *this;
    }

    bool IsNone() const { return delegate_.isEmpty(); }
    explicit operator bool() const { return !IsNone(); }
    bool OwnerAlive() const { return IsNone() || !delegate_.isGone(); }
    void operator()(const IMessage& message) const { delegate_.call(message); }

    const Delegate& delegate() const { return delegate_; }

    friend bool operator==(const MessageHandler& a, const MessageHandler& b) {
        return a.delegate_ == b.delegate_;
    }

private:
    Delegate delegate_;
};

// ---- Implementation ----

template <class T, class U>
requires std::derived_from<T, U> MessageHandler::MessageHandler(T* object,
                                                                void (U::*method)(const IMessage&)) {
    if (object == nullptr || method == nullptr) return;
    if constexpr (std::derived_from<T, plat::Object>) {
        if (object->isRegistered()) {
            delegate_ = Delegate::bind(*object, method);
            return;
        }
    }
    delegate_ = Delegate::bindUnowned(*object, method);
}

}  // namespace m3
