#pragma once

// GameHeaderSource: the common request header as the running game fills it: the player id from
// the archive, the device id, the build from the game configuration, the device's description,
// the stored social account, the SDK values the services give, and the session token the last
// log-in answered, from the protected store. Main thread.

#include "net/api/ProtoHeaderSource.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace m3 {

class ServerClientServices;

class GameHeaderSource : public ProtoHeaderSource {
public:
    // The protected store's key of the session token.
    static constexpr std::string_view kSessionTokenKey = "SessionToken";

    // now: the game clock in Unix seconds (the clock's NowTimestamp); both borrowed.
    GameHeaderSource(const ServerClientServices& services, std::function<std::int64_t()> now);

    ProtoHeaderValues Read() const override;

private:
    const ServerClientServices& services_;
    std::function<std::int64_t()> now_;
};

}  // namespace m3
