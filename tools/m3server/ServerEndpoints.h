#pragma once

// The requests the development game server answers: one row per request id, saying whether the
// request must carry the named player's session token, and the handler that answers it. The core's
// table is in ServerEndpoints.cpp; its handlers live there and in their groups' files
// (ActivityEndpoints.cpp, TaskEndpoints.cpp). The service group (ServiceEndpoints.cpp) and the room
// events (RoomEndpoints.cpp) keep tables of their own, joined by ServerEndpoints(). A new endpoint
// is a row of one table and its handler. Handlers see a request whose envelope, header and token
// GameServer has already checked.

#include "tools/m3server/PlayerStore.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace m3 {

class ServiceStore;

struct EndpointCall {
    const nlohmann::json& Request;  // the opened request, a JSON object
    const PlayerAccount* Account;   // the named player, token checked; null where none is needed
    std::string_view SessionToken;  // the token the request carried; empty when none
    PlayerStore& Store;
    std::int64_t NowMs;                                  // the server's clock, milliseconds since 1970
    std::function<std::string(std::string_view)> UrlOf;  // this server's address of a request id
    std::filesystem::path DataDir{};                     // the server's data folder
    std::int64_t StartedMs = 0;                          // when the server first started; 0: not yet
    ServiceStore* Services = nullptr;                    // mail, sign-in, gift codes, ranks, records
};

struct EndpointReply {
    int HttpStatus = 200;
    nlohmann::json Reply;  // the reply record when answered
    std::string Refusal;   // why not: a fixed text, never a piece of the request

    static EndpointReply Answer(nlohmann::json reply) { return {200, std::move(reply), {}}; }
    static EndpointReply Refuse(int httpStatus, std::string why) {
        return {httpStatus, nullptr, std::move(why)};
    }
    static EndpointReply StoreFailed() { return Refuse(500, "the store of players failed"); }
};

// A member that must be a text when present; `missing` is what an absent or null one reads as.
// None for any other type. The view lives as long as the object.
std::optional<std::string_view> TextMember(const nlohmann::json& object, const char* name,
                                           std::string_view missing = {});

struct Endpoint {
    std::string_view Id;
    bool NeedsToken;
    EndpointReply (*Handle)(const EndpointCall&);
    bool NeedsPriority = true;  // the game client's queue priority in the header; the shop channel has none
};

inline constexpr std::size_t kMaxArchiveBytes = std::size_t{2} << 20;
inline constexpr std::size_t kMaxJsonDepth = 64;

// Every endpoint: the core's and each group's (the groups live in files of their own).
std::span<const Endpoint> ServerEndpoints();
std::span<const Endpoint> ServiceEndpoints();  // mail, ranks, sign-in, account, event records
std::span<const Endpoint> ShopEndpoints();     // the catalogue, the game switch, purchases and VIP
// A store receipt of this order under the folder's store key; none (with why) for a bad id or key.
std::optional<std::string> MakeStoreReceipt(const std::filesystem::path& dataDir, std::string_view product,
                                            std::string_view order, bool test, std::string& problem);
const Endpoint* FindServerEndpoint(std::string_view id);

// What the client compares of two archives: ORRD (the server's revision), then MaxPassLevelId.
// Read with the client's own reader; none for an archive the client would not count as this
// player's (it does not read, or it names another player).
struct ArchiveProgress {
    std::int64_t Orrd = 0;
    std::int64_t MaxPassLevel = 0;
};
std::optional<ArchiveProgress> ReadArchiveProgress(std::string_view archive, std::string_view userId);

// JSON text read with its nesting bounded; none for text that is not JSON or nests too deep.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text);

// The resource update's files: DATA/hotfix holds a bundle list ("ABconfig.json"), its signature
// ("ABconfig.json.sig", made with the development key set) and its bundles. The update check
// names the list's version and "<server>/hotfix" when the list is there; GET /hotfix/NAME serves
// a plain-named regular file of the folder.
inline constexpr std::string_view kHotfixFolder = "hotfix";
inline constexpr std::uintmax_t kMaxHotfixFileBytes = std::uintmax_t{512} << 20;
// The file's bytes, or none when NAME is not a plain name of a regular file there within the cap.
std::optional<std::string> ReadHotfixFile(const std::filesystem::path& dataDir, std::string_view name);

}  // namespace m3
