#pragma once

// GameServer: the development game server. It speaks HTTPS on one address (127.0.0.1 unless told
// otherwise), answers the router at "/GetRouter" and each request id at "/<id>", and reads and
// writes the game client's own envelope with the client's codec. Its players live in the data
// folder's server.db; its certificate (made once) in the same folder. It checks every request
// before it acts: body size, envelope, the common header's types, the named player's session
// token; what each connection may hold is bounded (ConnectionGuard). For tests it records what
// it was sent, can spoil the answers of one request id in the ways a bad network or a bad server
// would, can stop and start again on the same port, and runs on a clock a test may set. No bad
// request stops it; its log names ids, statuses and sizes, never a body, an archive or a token.

#include "tools/m3server/ConnectionGuard.h"
#include "tools/m3server/PlayerStore.h"

#include "platform/base/Result.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace m3 {

class ServiceStore;
class TeamSocketServer;

// How an answer's body is spoiled.
enum class ReplyBodyFault : std::uint8_t {
    None = 0,
    Garbled = 1,        // text that is not the envelope's Base64
    Empty = 2,          // nothing
    Quoted = 3,         // the encoded reply as a JSON string (a form the client must read as well)
    WrongTypes = 4,     // every member of the reply, "status" too, of another JSON type
    Huge = 5,           // the encoded reply followed by kHugeReplyBytes of double quotes
    TruncatedGzip = 6,  // the encoded reply without the end of its gzip stream
    RedirectToSelf = 7  // 302 back to the same address
};

// What a test makes the answers of one request id do. The request is still acted on: only its
// answer is spoiled. Refused requests are answered as refused.
struct GameServerFault {
    int HttpStatus = 0;                  // answer with this HTTP status (and the reply); 0: 200
    std::chrono::milliseconds Delay{0};  // wait before answering (a stop cuts it short)
    ReplyBodyFault Body = ReplyBodyFault::None;
    std::optional<std::int32_t> Status{};  // the reply's "status" member
    int Times = 0;                         // how many answers it spoils; 0: every one until cleared
    // Rewrites the reply before the rest of the fault: a made-up answer (a huge or mistyped room,
    // a stale one delivered again). Runs on the server's thread.
    std::function<void(nlohmann::json& reply)> Edit{};
};

// One request as the server saw it. A body past kMaxBodyBytes is refused (413) before it is read:
// logged, not recorded.
struct GameServerRequest {
    std::string Id;                      // the path without its "/"
    std::size_t BodyBytes = 0;           // as sent
    int HttpStatus = 0;                  // as answered
    std::optional<std::int32_t> Status;  // the reply's "status", when a reply was made
    nlohmann::json Request;              // the opened request without its token; null when it did not open
    bool TokenSent = false;              // it carried a session token
    std::string Refusal;                 // why it was refused; empty when answered
    std::uint64_t Seq = 0;               // 1 for the first request recorded, counting those dropped
};

struct GameServerOptions {
    std::filesystem::path DataDir;  // server.db, cert.pem and key.pem; made when missing
    std::string Host = "127.0.0.1";
    bool RecordRequests = true;
    std::function<void(const std::string&)> Log;  // one line per request; none: quiet
    ConnectionLimits Limits{};                    // what slow, idle and many clients may hold
};

class GameServer {
public:
    static constexpr std::size_t kMaxBodyBytes = std::size_t{4} << 20;
    static constexpr std::size_t kMaxRecorded = 64;  // the newest requests are kept
    static constexpr std::size_t kHugeReplyBytes = std::size_t{9} << 20;
    static constexpr std::size_t kMaxHeaderTextBytes = 4096;
    static constexpr int kListenBacklog = 1024;
    static constexpr std::size_t kKeepAliveRequests = 1000;  // on one connection

    static plat::Result<std::unique_ptr<GameServer>> Open(GameServerOptions options);
    ~GameServer();  // stops
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on the port (0: a free one) until Stop; answers the port.
    plat::Result<int> Start(int port = 0);
    void Stop();
    bool IsRunning() const;
    int Port() const { return port_; }  // the last port listened on

    std::string Url(std::string_view id) const;  // https://HOST:PORT/<id>
    std::string RouterUrl() const { return Url("GetRouter"); }
    const std::filesystem::path& CaFile() const { return caFile_; }  // the certificate to trust
    PlayerStore& Store() { return *store_; }
    ServiceStore& Services() { return *services_; }               // mail, sign-in, gift codes, ranks, records
    TeamSocketServer* TeamSocket() { return teamSocket_.get(); }  // started with the server

    void SetFault(std::string_view id, GameServerFault fault);
    void ClearFaults();

    std::vector<GameServerRequest> Requests() const;
    // How many requests were recorded so far: only the newest kMaxRecorded are kept, so a caller
    // waiting for a new one compares sequence numbers, not counts.
    std::uint64_t RecordedCount() const;
    void ClearRequests();

    // The clock: fixed at a time, or the system's.
    void SetNowMs(std::int64_t msSince1970) { fixedNowMs_ = msSince1970; }
    void UseSystemClock() { fixedNowMs_ = kSystemClock; }
    std::int64_t NowMs() const;
    std::int64_t StartedMs() const { return startedMs_; }  // the clock at the first Start; 0 before

private:
    struct Answer;
    static constexpr std::int64_t kSystemClock = std::numeric_limits<std::int64_t>::min();

    GameServer(GameServerOptions options, std::unique_ptr<PlayerStore> store, std::filesystem::path caFile,
               std::filesystem::path keyFile);
    // A body that was not read whole: refused, and the connection ends after the answer.
    void RefuseUnread(const httplib::Request& req, httplib::Response& res, bool tooLarge);
    void Respond(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void ServeHotfixFile(const httplib::Request& req, httplib::Response& res);
    plat::Result<> StartTeamSocket();  // once; it runs until the server goes
    void Serve(std::string_view id, const std::string& body, Answer& answer);
    std::optional<GameServerFault> TakeFault(std::string_view id);
    void Spoil(std::string_view id, const GameServerFault& fault, Answer& answer);
    void Record(GameServerRequest request);

    GameServerOptions options_;
    std::unique_ptr<PlayerStore> store_;
    std::unique_ptr<ServiceStore> services_;
    std::unique_ptr<TeamSocketServer> teamSocket_;
    std::filesystem::path caFile_;
    std::filesystem::path keyFile_;
    std::atomic<std::int64_t> fixedNowMs_{kSystemClock};
    std::atomic<std::int64_t> startedMs_{0};

    std::unique_ptr<ConnectionGuard> guard_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    std::atomic<int> port_{0};

    mutable std::mutex mutex_;  // faults, records, the stop flag
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, GameServerFault, std::less<>> faults_;
    std::deque<GameServerRequest> requests_;
    std::uint64_t recorded_ = 0;
};

}  // namespace m3
