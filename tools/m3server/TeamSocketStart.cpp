// The game server's start-up call of its team socket.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/TeamSocketServer.h"

namespace m3 {

// Opens and starts the team socket at most once: a call while one is held returns success
// untouched. The member is filled only after Start succeeds, so a failed call leaves it empty and
// may be repeated.
plat::Result<> GameServer::StartTeamSocket() {
    if (teamSocket_) return {};
    TeamSocketOptions options;
    options.Database = options_.DataDir / "server.db";
    options.CertFile = caFile_;
    options.KeyFile = keyFile_;
    options.Host = options_.Host;
    options.Log = options_.Log;
    options.NowMs = [this] { return NowMs(); };
    auto server = TeamSocketServer::Open(std::move(options), *store_);
    if (!server) return plat::makeError(server.error());
    if (auto port = server.value()->Start(0); !port) return plat::makeError(port.error());
    teamSocket_ = std::move(server.value());
    return {};
}

}  // namespace m3
