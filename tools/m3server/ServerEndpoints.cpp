#include "tools/m3server/ServerEndpoints.h"

#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/AdvertEndpoints.h"
#include "tools/m3server/RoomEndpoints.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/SocialCredential.h"
#include "tools/m3server/TaskEndpoints.h"

#include "data/UserData.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace m3 {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxSyncIds = 1000;
constexpr std::size_t kMaxIdBytes = 256;

struct Archive {
    std::string_view Text;
    std::string UserId;  // empty when the archive names no player
    std::string Refusal;
};

// The request's "archive": the text of a JSON object of at most kMaxArchiveBytes whose "UserId",
// when present, is a text.
Archive readArchive(const json& request) {
    const auto found = request.find("archive");
    if (found == request.end() || !found->is_string()) return {{}, {}, "archive is not a text"};
    const std::string_view text = found->get_ref<const std::string&>();
    if (text.size() > kMaxArchiveBytes) return {{}, {}, "archive larger than 2 MiB"};
    const std::optional<json> archive = ParseBoundedJson(text);
    if (!archive || !archive->is_object()) return {{}, {}, "archive is not a JSON object"};
    const auto userId = TextMember(*archive, "UserId");
    if (!userId) return {{}, {}, "archive UserId is not a text"};
    return {text, std::string(*userId), {}};
}

bool isPieceType(std::string_view value) {
    return value == "A" || value == "a" || value == "B" || value == "b";
}

// ---- Handlers ----

EndpointReply getRouter(const EndpointCall& call) {
    json list = json::array();
    for (const Endpoint& endpoint : ServerEndpoints())
        list.push_back({{"key", endpoint.Id}, {"url", call.UrlOf(endpoint.Id)}});
    if (std::string socket = call.UrlOf("websocket"); !socket.empty())
        list.push_back({{"key", "websocket"}, {"url", std::move(socket)}});
    return EndpointReply::Answer({{"status", 0}, {"router_list", std::move(list)}});
}

// The version of the hot-fix list the server's folder holds, if it holds a readable one.
std::optional<std::int64_t> hotfixListVersion(const std::filesystem::path& dataDir) {
    const std::optional<std::string> text = ReadHotfixFile(dataDir, "ABconfig.json");
    if (!text || text->size() > kMaxArchiveBytes * 2) return std::nullopt;
    const std::optional<json> list = ParseBoundedJson(*text);
    if (!list || !list->is_object()) return std::nullopt;
    const auto version = list->find("ResVersion");
    if (version == list->end() || !version->is_number_integer()) return std::nullopt;
    return version->get<std::int64_t>();
}

// The resource update check: the version of the hot-fix set the server holds and where it lies;
// without one, the version the client runs is the newest there is and nothing is to be fetched.
EndpointReply hotUpdateCheck(const EndpointCall& call) {
    const auto version = TextMember(call.Request, "res_version");
    if (!version || version->empty() || version->size() > 16 ||
        !std::all_of(version->begin(), version->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return EndpointReply::Refuse(400, "res_version is not a decimal text");
    if (const std::optional<std::int64_t> served = hotfixListVersion(call.DataDir))
        return EndpointReply::Answer({{"status", 0},
                                      {"errlog", ""},
                                      {"is_force_update", false},
                                      {"res_version", std::to_string(*served)},
                                      {"url", call.UrlOf(kHotfixFolder)}});
    return EndpointReply::Answer(
        {{"status", 0}, {"errlog", ""}, {"is_force_update", false}, {"res_version", *version}, {"url", ""}});
}

struct SocialIdentity {
    std::string Kind;
    std::string Id;
};

// The social identity the log-in proves with its credential; none without one, or when it does
// not check: a bare social id proves nothing.
std::optional<SocialIdentity> provenSocial(const EndpointCall& call) {
    const auto credential = TextMember(call.Request, "social_token");
    const auto kind = TextMember(call.Request, "social_type");
    const auto id = TextMember(call.Request, "social_id");
    if (!credential || !kind || !id || credential->empty() || id->empty() || id->size() > kMaxIdBytes ||
        call.DataDir.empty())
        return std::nullopt;
    auto key = SocialCredential::KeyOf(call.DataDir);
    if (!key || !SocialCredential::Check(key.value(), *kind, *id, *credential)) return std::nullopt;
    return SocialIdentity{std::string(*kind), std::string(*id)};
}

// By token, else by device; a device the server has not seen gets a new account holding the
// archive it sent. A token answers itself; a log-in by device opens a new session.
EndpointReply login(const EndpointCall& call) {
    const auto device = TextMember(call.Request, "device_id");
    if (!device || device->empty() || device->size() > kMaxIdBytes)
        return EndpointReply::Refuse(400, "no device id");
    const Archive archive = readArchive(call.Request);
    if (!archive.Refusal.empty()) return EndpointReply::Refuse(400, archive.Refusal);
    std::string_view pieceType;
    if (const auto ab = call.Request.find("ab"); ab != call.Request.end() && !ab->is_null()) {
        const auto piece = ab->is_object() ? TextMember(*ab, "piece_type") : std::nullopt;
        if (!piece) return EndpointReply::Refuse(400, "ab is not an A/B record");
        pieceType = *piece;
    }

    std::optional<PlayerAccount> account;
    std::string token;
    if (!call.SessionToken.empty()) {
        auto user = call.Store.UserOfToken(call.SessionToken);
        if (!user) return EndpointReply::StoreFailed();
        if (user.value()) {
            auto found = call.Store.FindUser(*user.value());
            if (!found) return EndpointReply::StoreFailed();
            account = std::move(found).value();
            if (account) token = call.SessionToken;
        }
    }
    if (!account) {
        auto found = call.Store.FindDevice(*device);
        if (!found) return EndpointReply::StoreFailed();
        account = std::move(found).value();
    }
    const std::int64_t nowSeconds = call.NowMs / 1000;
    bool isNew = false;
    if (!account) {
        // The archive a new account keeps may name no other player.
        if (!archive.UserId.empty()) return EndpointReply::Refuse(400, "archive of another player");
        auto made = call.Store.AccountOfDevice(*device, archive.Text,
                                               isPieceType(pieceType) ? pieceType : "A", nowSeconds);
        if (!made) return EndpointReply::StoreFailed();
        account = std::move(made.value().Account);
        isNew = made.value().Created;
    }
    // A proven identity binds to this account when unbound; bound to another, this device moves there.
    bool firstBind = false;
    if (const std::optional<SocialIdentity> social = provenSocial(call)) {
        auto owner = call.Store.SocialOwner(social->Kind, social->Id);
        if (!owner) return EndpointReply::StoreFailed();
        if (owner.value() && *owner.value() != account->UserId) {
            auto found = call.Store.FindUser(*owner.value());
            if (!found || !found.value()) return EndpointReply::StoreFailed();
            account = std::move(found).value();
            if (!call.Store.BindDevice(account->UserId, *device)) return EndpointReply::StoreFailed();
            token.clear();
            isNew = false;
        } else if (!owner.value()) {
            auto bound = call.Store.BindSocial(social->Kind, social->Id, account->UserId);
            if (!bound) return EndpointReply::StoreFailed();
            firstBind = bound.value();
        }
    }
    if (!call.Store.NoteLogIn(*device, account->UserId, nowSeconds)) return EndpointReply::StoreFailed();
    if (token.empty()) {
        auto session = call.Store.NewSession(account->UserId, nowSeconds);
        if (!session) return EndpointReply::StoreFailed();
        token = std::move(session).value();
    }
    json bought = json::array();
    if (call.Services != nullptr) {
        auto products = call.Services->BoughtProducts(account->UserId);
        if (!products) return EndpointReply::StoreFailed();
        for (std::string& product : products.value()) bought.push_back(std::move(product));
    }
    return EndpointReply::Answer({{"status", 0},
                                  {"user_id", account->UserId},
                                  {"ab", {{"piece_type", account->PieceType}}},
                                  {"client_data", nullptr},
                                  {"archive", account->Archive},
                                  {"log", ""},
                                  {"openudid", account->DeviceId},
                                  {"name", ""},
                                  {"first_bind_social", firstBind},
                                  {"is_paid", std::move(bought)},
                                  {"user_tag", 0},
                                  {"total_paid", 0.0},
                                  {"shop_max_level", 0},
                                  {"created_at", account->CreatedAt},
                                  {"is_newuser", isNew},
                                  {"clue_token", ""},
                                  {"click_id", ""},
                                  {"session_token", token}});
}

// A device id is no secret: only a device that has logged in to the token's account (or the
// chosen one) may be bound to it, and only when no other account has it, so a token holder
// cannot take another player's device by naming it. Empty when it may.
std::optional<EndpointReply> deviceRefusal(const EndpointCall& call, std::string_view device,
                                           std::string_view selected) {
    const auto isOneOfThem = [&](std::string_view userId) {
        return userId == call.Account->UserId || userId == selected;
    };
    auto bound = call.Store.FindDevice(device);
    if (!bound) return EndpointReply::StoreFailed();
    if (bound.value()) {
        if (isOneOfThem(bound.value()->UserId)) return std::nullopt;
        return EndpointReply::Refuse(400, "the device is another account's");
    }
    for (std::string_view userId : {std::string_view(call.Account->UserId), selected}) {
        auto seen = call.Store.HasLoggedIn(device, userId);
        if (!seen) return EndpointReply::StoreFailed();
        if (seen.value()) return std::nullopt;
    }
    return EndpointReply::Refuse(400, "the device has not logged in to either account");
}

// The player kept the account of its token: this device logs in to it from now on.
EndpointReply fixArchiveConflict(const EndpointCall& call) {
    const auto selected = TextMember(call.Request, "select_user_id");
    if (!selected || *selected != call.Account->UserId)
        return EndpointReply::Refuse(400, "select_user_id is not the player of the token");
    const auto device = TextMember(call.Request, "device_id");
    if (!device || device->empty() || device->size() > kMaxIdBytes)
        return EndpointReply::Refuse(400, "no device id");
    if (auto refused = deviceRefusal(call, *device, *selected)) return std::move(*refused);
    if (!call.Store.BindDevice(call.Account->UserId, *device)) return EndpointReply::StoreFailed();
    // The upload that follows the choice carries the archive the player chose: it is stored even
    // when the kept one would win the comparison.
    call.Store.NoteChoice(call.Account->UserId, *device, call.NowMs);
    return EndpointReply::Answer({{"status", 0}});
}

// The client's own rule: the kept archive wins over the sent one when its ORRD is higher, or
// equal with a higher MaxPassLevelId. A kept archive the client would not count loses.
bool keptIsNewer(std::string_view userId, std::string_view kept, std::string_view sent) {
    const std::optional<ArchiveProgress> old = ReadArchiveProgress(kept, userId);
    const std::optional<ArchiveProgress> now = ReadArchiveProgress(sent, userId);
    if (!old || !now) return false;
    return old->Orrd > now->Orrd || (old->Orrd == now->Orrd && old->MaxPassLevel > now->MaxPassLevel);
}

// Status 1: the server keeps a newer archive, which the sent one does not replace.
EndpointReply uploadArchive(const EndpointCall& call) {
    const Archive archive = readArchive(call.Request);
    if (!archive.Refusal.empty()) return EndpointReply::Refuse(400, archive.Refusal);
    if (!archive.UserId.empty() && archive.UserId != call.Account->UserId)
        return EndpointReply::Refuse(400, "archive of another player");
    // Archives are read outside the store's lock; the save holds only while the kept one is the
    // one compared, else the comparison runs again on the new one.
    const auto device = TextMember(call.Request, "device_id");
    const bool chosen =
        device && !device->empty() && call.Store.TakeChoice(call.Account->UserId, *device, call.NowMs);
    std::string kept = call.Account->Archive;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (!chosen && keptIsNewer(call.Account->UserId, kept, archive.Text))
            return EndpointReply::Answer({{"status", 1}});
        auto saved = call.Store.ReplaceArchive(call.Account->UserId, kept, archive.Text);
        if (!saved) return EndpointReply::StoreFailed();
        if (saved.value()) return EndpointReply::Answer({{"status", 0}});
        auto account = call.Store.FindUser(call.Account->UserId);
        if (!account || !account.value()) return EndpointReply::StoreFailed();
        kept = std::move(account.value()->Archive);
    }
    return EndpointReply::Refuse(503, "the archive changes too often");
}

EndpointReply getServerTimestamp(const EndpointCall& call) {
    return EndpointReply::Answer({{"status", 0}, {"server_timestamp", call.NowMs}});
}

// The ids the client reports are marked received; the answer lists what is still waiting.
EndpointReply syncAwardPayback(const EndpointCall& call) {
    std::vector<std::string> ids;
    if (const auto list = call.Request.find("clist"); list != call.Request.end() && !list->is_null()) {
        if (!list->is_array()) return EndpointReply::Refuse(400, "clist is not a list");
        if (list->size() > kMaxSyncIds) return EndpointReply::Refuse(400, "clist too long");
        for (const json& entry : *list) {
            const auto id = entry.is_object() ? TextMember(entry, "id") : std::nullopt;
            if (!id || id->size() > kMaxIdBytes)
                return EndpointReply::Refuse(400, "clist entry without an id");
            ids.emplace_back(*id);
        }
    }
    if (!call.Store.MarkReceived(call.Account->UserId, ids)) return EndpointReply::StoreFailed();
    auto pending = call.Store.PendingAwards(call.Account->UserId);
    if (!pending) return EndpointReply::StoreFailed();
    json list = json::array();
    for (const PendingAward& award : pending.value())
        list.push_back({{"id", award.Id}, {"status", 0}, {"award", award.Award}, {"from", award.From}});
    return EndpointReply::Answer({{"status", 0}, {"slist", std::move(list)}});
}

// clang-format off
constexpr std::array kEndpoints = {
    Endpoint{"GetRouter", false, getRouter},
    Endpoint{"hot_update_check", false, hotUpdateCheck},
    Endpoint{"login", false, login},
    Endpoint{"fix_archive_conflict", true, fixArchiveConflict},
    Endpoint{"upload_archive", true, uploadArchive},
    Endpoint{"get_server_timestamp", true, getServerTimestamp},
    Endpoint{"sync_award_payback", true, syncAwardPayback},
    Endpoint{"get_valid_activity", true, GetValidActivity},
    Endpoint{"battlepass", true, BattlePassActivity},
    Endpoint{"spin2", true, WheelSpin},
    Endpoint{"video_award", true, VideoAward},
    Endpoint{"everyday_task_awards_claim", true, EverydayTaskAwardsClaim},
};
// clang-format on

struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("JSON nests too deep") {}
};

}  // namespace

std::optional<std::string> ReadHotfixFile(const std::filesystem::path& dataDir, std::string_view name) {
    const bool plain = !name.empty() && name.size() <= 128 && name != "." && name != ".." &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
    if (!plain || dataDir.empty()) return std::nullopt;
    const std::filesystem::path path = dataDir / kHotfixFolder / std::string(name);
    std::error_code ec;
    // Regular files only, never through a link.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)) ||
        !std::filesystem::is_directory(std::filesystem::symlink_status(dataDir / kHotfixFolder, ec)))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxHotfixFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

std::optional<std::string_view> TextMember(const json& object, const char* name, std::string_view missing) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return missing;
    if (!found->is_string()) return std::nullopt;
    return std::string_view(found->get_ref<const std::string&>());
}

std::span<const Endpoint> ServerEndpoints() {
    static const std::vector<Endpoint> all = [] {
        std::vector<Endpoint> list(kEndpoints.begin(), kEndpoints.end());
        for (std::span<const Endpoint> (*group)() : {ServiceEndpoints, RoomEndpoints, ShopEndpoints}) {
            const std::span<const Endpoint> more = group();
            list.insert(list.end(), more.begin(), more.end());
        }
        return list;
    }();
    return all;
}

const Endpoint* FindServerEndpoint(std::string_view id) {
    for (const Endpoint& endpoint : ServerEndpoints())
        if (endpoint.Id == id) return &endpoint;
    return nullptr;
}

std::optional<ArchiveProgress> ReadArchiveProgress(std::string_view archive, std::string_view userId) {
    if (archive.empty()) return std::nullopt;
    const std::optional<UserData> data = UserData::FromArchiveText(archive);
    if (!data || (data->UserId && !data->UserId->empty() && *data->UserId != userId)) return std::nullopt;
    return ArchiveProgress{data->ORRD, data->MaxPassLevelId};
}

std::optional<json> ParseBoundedJson(std::string_view text) {
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= static_cast<int>(kMaxJsonDepth))
            throw TooDeep();
        return true;
    };
    try {
        json parsed = json::parse(text.begin(), text.end(), bound, false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

}  // namespace m3
