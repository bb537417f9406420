#pragma once

#include "core/app/Message.h"

#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

namespace m3 {

// MessageHandler: a bus callback with an identity, so that a handler made afresh for the same
// operation of the same object equals the one subscribed and unsubscribes it.
// Identities: a free function; an object and one of its member functions; an owner and a key
// given with a lambda. A default-made handler is none.
// A handler bound to a platform object's member, or keyed to a platform object, holds that object
// weakly (plat::Ref): once the object is destroyed, sends skip it, though it never unsubscribed.
class MessageHandler {
public:
    using Function = void (*)(const IMessage&);
    using Body = std::function<void(const IMessage&)>;

    MessageHandler() = default;
    MessageHandler(Function function);  // NOLINT: implicit, like a delegate

    template <class T, class U>
    requires std::derived_from<T, U> MessageHandler(T* object, void (U::*method)(const IMessage&));

    // A lambda (or any callable) under an explicit identity: owner and key.
    static MessageHandler Keyed(const void* owner, std::string key, Body body);
    // The same, held weakly: skipped once owner is destroyed.
    static MessageHandler Keyed(const plat::Object& owner, std::string key, Body body);

    // Skipped by sends once ownerAlive answers false: for handlers whose object can die
    // before it unsubscribes (the platform's weak handle test).
    MessageHandler& OwnedBy(std::function<bool()> ownerAlive);

    bool IsNone() const { return !body_; }
    explicit operator bool() const { return !IsNone(); }
    bool OwnerAlive() const {
        return (!weakOwner_ || weakOwner_->alive()) && (!ownerAlive_ || ownerAlive_());
    }
    void operator()(const IMessage& message) const { body_(message); }

    friend bool operator==(const MessageHandler& a, const MessageHandler& b);

private:
    enum class Form : unsigned char { None, Function, Member, Keyed };

    Form form_ = Form::None;
    Function function_ = nullptr;             // a free function
    const void* object_ = nullptr;            // the member's object, or the owner
    const std::type_info* kind_ = nullptr;    // the member's class
    std::array<unsigned char, 16> method_{};  // the member function pointer's bytes
    std::string key_;                         // the key of a keyed handler
    Body body_;
    std::function<bool()> ownerAlive_;
    std::optional<plat::Ref<plat::Object>> weakOwner_;

    void holdWeakly(const plat::Object& owner) {
        if (owner.isRegistered()) weakOwner_.emplace(const_cast<plat::Object&>(owner));
    }
};

// ---- Implementation ----

template <class T, class U>
requires std::derived_from<T, U> MessageHandler::MessageHandler(T* object,
                                                                void (U::*method)(const IMessage&)) {
    static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
    U* self = object;
    form_ = Form::Member;
    object_ = self;
    kind_ = &typeid(U);
    std::memcpy(method_.data(), &method, sizeof(method));
    if (self != nullptr && method != nullptr) {
        body_ = [self, method](const IMessage& message) { (self->*method)(message); };
        if constexpr (std::derived_from<T, plat::Object>) holdWeakly(*object);
    }
}

}  // namespace m3
