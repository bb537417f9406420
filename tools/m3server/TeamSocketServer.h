#pragma once

// TeamSocketServer: the development server's team socket, a wss server on the game server's host
// and a port of its own, at wss://HOST:PORT/team. Players log in with the HTTP log-in's session
// token; teams, members and the numbered chat lines live in server.db, life requests and gift
// boxes in memory. Every frame is checked before it acts: text only (1003), at most 64 KiB (1009), a
// JSON object with a known action and members of their types (1007), only "login_req" and "ping"
// before the log-in (1008). A wrong token gets a refused "login_resp", then 1008. A player's second
// link from another device is refused with 116; from the same device it replaces the old one. Each
// link's outgoing frames are capped at 1 MiB: a reader that falls behind is cut off, nobody waits.
// A link that stalls its handshake or sends no whole frame within its time is dropped.

#include "tools/m3server/PlayerStore.h"

#include "platform/base/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace m3 {

// The game's forbidden-word list as it ships, built into the server.
const std::string& ShippedDirtyWords();

struct TeamSocketOptions {
    std::filesystem::path Database;  // server.db
    std::filesystem::path CertFile;
    std::filesystem::path KeyFile;
    std::string Host = "127.0.0.1";
    std::function<void(const std::string&)> Log;  // action and size per frame; none: quiet
    std::function<std::int64_t()> NowMs;          // the game server's clock
    // A link's bounds: TLS and the upgrade together; the time a link may take to send a whole frame
    // (counted from the upgrade or its last whole frame: the client pings every 15 s, a trickle
    // never ends one); the bytes waiting to be written to it.
    double HandshakeSeconds = 5.0;
    double FrameSeconds = 60.0;
    std::size_t MaxOutgoingBytes = std::size_t{1} << 20;
    int SendBufferBytes = 0;  // each link's socket send buffer; 0: the system's
    // Forbidden words, one a line, masked in chat lines, team names and descriptions before they
    // are stored or relayed; the game's shipped list unless told otherwise.
    std::string DirtyWords = ShippedDirtyWords();
};

class TeamSocketServer {
public:
    static constexpr std::size_t kMaxFrameBytes = 64 * 1024;
    static constexpr std::size_t kMaxChatHistory = 200;
    static constexpr std::size_t kMaxLinks = 256;
    static constexpr std::int32_t kMaxMembers = 50;
    static constexpr std::int32_t kHelpsPerRequest = 5;

    static plat::Result<std::unique_ptr<TeamSocketServer>> Open(TeamSocketOptions options,
                                                                PlayerStore& players);
    ~TeamSocketServer();  // stops
    TeamSocketServer(const TeamSocketServer&) = delete;
    TeamSocketServer& operator=(const TeamSocketServer&) = delete;

    plat::Result<int> Start(int port = 0);
    void Stop();
    int Port() const;
    std::string Url() const;  // wss://HOST:PORT/team; empty while stopped

    struct Impl;

private:
    explicit TeamSocketServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace m3
