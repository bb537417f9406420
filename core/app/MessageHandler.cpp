#include "core/app/MessageHandler.h"

namespace m3 {

MessageHandler::MessageHandler(Function function) {
    if (function == nullptr) return;
    form_ = Form::Function;
    function_ = function;
    body_ = function;
}

MessageHandler MessageHandler::Keyed(const void* owner, std::string key, Body body) {
    MessageHandler handler;
    if (!body) return handler;
    handler.form_ = Form::Keyed;
    handler.object_ = owner;
    handler.key_ = std::move(key);
    handler.body_ = std::move(body);
    return handler;
}

MessageHandler MessageHandler::Keyed(const plat::Object& owner, std::string key, Body body) {
    MessageHandler handler = Keyed(static_cast<const void*>(&owner), std::move(key), std::move(body));
    if (!handler.IsNone()) handler.holdWeakly(owner);
    return handler;
}

MessageHandler& MessageHandler::OwnedBy(std::function<bool()> ownerAlive) {
    ownerAlive_ = std::move(ownerAlive);
    return *this;
}

bool operator==(const MessageHandler& a, const MessageHandler& b) {
    if (a.IsNone() || b.IsNone()) return a.IsNone() && b.IsNone();
    if (a.form_ != b.form_) return false;
    const bool sameKind = a.kind_ == b.kind_ || (a.kind_ && b.kind_ && *a.kind_ == *b.kind_);
    return a.function_ == b.function_ && a.object_ == b.object_ && sameKind && a.method_ == b.method_ &&
           a.key_ == b.key_;
}

}  // namespace m3
