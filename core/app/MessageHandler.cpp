#include "core/app/MessageHandler.h"

namespace m3 {

MessageHandler MessageHandler::Keyed(const plat::Object& owner, std::string key, Body body) {
    if (!body) return {};
    // An object outside a platform is never destroyed through it: it is named by address.
    if (!owner.isRegistered())
        return Keyed(static_cast<const void*>(&owner), std::move(key), std::move(body));
    return Delegate::bind(const_cast<plat::Object&>(owner), std::move(key), std::move(body));
}

}  // namespace m3
