#include "tools/m3server/GameServer.h"

#include "tools/m3server/ServerCertificate.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/TeamSocketServer.h"

#include "net/api/MyHttpClient.h"

#include <httplib.h>

#include <array>
#include <cstdlib>
#include <sys/socket.h>
#include <system_error>

namespace m3 {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class HeaderKind : std::uint8_t { Text, Integer };

struct HeaderMember {
    const char* Name;
    HeaderKind Kind;
};

// The common header: each member, when present and not null, must be of its type.
constexpr std::array kHeaderMembers = {
    HeaderMember{"user_id", HeaderKind::Text},        HeaderMember{"device_id", HeaderKind::Text},
    HeaderMember{"client_time", HeaderKind::Integer}, HeaderMember{"packagename", HeaderKind::Text},
    HeaderMember{"appversion", HeaderKind::Text},     HeaderMember{"platform", HeaderKind::Text},
    HeaderMember{"adjust_adid", HeaderKind::Text},    HeaderMember{"adjust_gpsadid", HeaderKind::Text},
    HeaderMember{"adjust_idfa", HeaderKind::Text},    HeaderMember{"onsignal_playerid", HeaderKind::Text},
    HeaderMember{"country", HeaderKind::Text},        HeaderMember{"systemversion", HeaderKind::Text},
    HeaderMember{"devicemodle", HeaderKind::Text},    HeaderMember{"social_id", HeaderKind::Text},
    HeaderMember{"social_type", HeaderKind::Text},    HeaderMember{"fb_name", HeaderKind::Text},
    HeaderMember{"fb_email", HeaderKind::Text},       HeaderMember{"fb_gender", HeaderKind::Text},
    HeaderMember{"fb_age", HeaderKind::Integer},      HeaderMember{"push_id", HeaderKind::Text},
    HeaderMember{"push_type", HeaderKind::Text},      HeaderMember{"channel", HeaderKind::Text},
    HeaderMember{"appname", HeaderKind::Text},        HeaderMember{"timezone_offset", HeaderKind::Integer},
    HeaderMember{"res_version", HeaderKind::Text},    HeaderMember{"session_token", HeaderKind::Text},
    HeaderMember{"social_token", HeaderKind::Text},
};

constexpr std::int64_t kNormalPriority = 2;

// Why the header is refused; empty when it is sound. Names only our own member names.
std::string headerRefusal(const json& request, bool needsPriority) {
    const auto priority = request.find("Priority");
    if (needsPriority && (priority == request.end() || !priority->is_number_integer() ||
                          priority->get<std::int64_t>() != kNormalPriority))
        return "Priority is not 2";
    for (const HeaderMember& member : kHeaderMembers) {
        const auto found = request.find(member.Name);
        if (found == request.end() || found->is_null()) continue;
        const bool fits = member.Kind == HeaderKind::Text
                              ? found->is_string() && found->get_ref<const std::string&>().size() <=
                                                          GameServer::kMaxHeaderTextBytes
                              : found->is_number_integer();
        if (!fits) return std::string("header member ") + member.Name + " has the wrong type";
    }
    return {};
}

std::string textOr(const json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A value of another JSON type than the one given.
json wrongType(const json& value) {
    if (value.is_string()) return 1;
    if (value.is_number()) return value.dump();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return "null";
    return "x";  // a list or an object
}

std::string hostInUrl(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// Set by the request handler on its thread, so the access log knows a request it did not see.
thread_local bool answeredHere = false;

// The listening socket, whose backlog httplib sets too small.
class ListeningServer : public httplib::SSLServer {
public:
    using httplib::SSLServer::SSLServer;
    socket_t ListeningSocket() const { return svr_sock_; }
};

}  // namespace

struct GameServer::Answer {
    int HttpStatus = 200;
    json Reply;  // the reply record, when answered
    std::string Body;
    std::string Location;  // a redirect's target
    GameServerRequest Seen;
};

GameServer::GameServer(GameServerOptions options, std::unique_ptr<PlayerStore> store, fs::path caFile,
                       fs::path keyFile)
    : options_(std::move(options)),
      store_(std::move(store)),
      caFile_(std::move(caFile)),
      keyFile_(std::move(keyFile)) {}

GameServer::~GameServer() {
    Stop();
}

plat::Result<std::unique_ptr<GameServer>> GameServer::Open(GameServerOptions options) {
    if (options.DataDir.empty()) return plat::makeError("no data folder given");
    std::error_code ec;
    const fs::file_status status = fs::status(options.DataDir, ec);
    if (status.type() == fs::file_type::not_found) {
        if (!fs::create_directories(options.DataDir, ec) && ec)
            return plat::makeError(options.DataDir.string() + ": cannot be made: " + ec.message());
        fs::permissions(options.DataDir, fs::perms::owner_all, ec);
    } else if (ec) {
        return plat::makeError(options.DataDir.string() + ": cannot be read: " + ec.message());
    } else if (status.type() != fs::file_type::directory) {
        return plat::makeError(options.DataDir.string() + ": not a folder");
    }
    auto certificate = EnsureServerCertificate(options.DataDir, options.Host);
    if (!certificate) return plat::makeError(certificate.error());
    auto store = PlayerStore::Open(options.DataDir / "server.db", true);
    if (!store) return plat::makeError(store.error());
    auto services = ServiceStore::Open(options.DataDir / "server.db", true);
    if (!services) return plat::makeError(services.error());
    auto server = std::unique_ptr<GameServer>(new GameServer(
        std::move(options), std::move(store).value(), certificate.value().Cert, certificate.value().Key));
    server->services_ = std::move(services).value();
    return server;
}

plat::Result<int> GameServer::Start(int port) {
    if (server_) return plat::makeError("the server is running already");
    if (port < 0 || port > 65535) return plat::makeError("no such port: " + std::to_string(port));
    auto server = std::make_unique<ListeningServer>(caFile_.c_str(), keyFile_.c_str());
    if (!server->is_valid())
        return plat::makeError(caFile_.string() + ": the certificate or its key does not load");
    auto guard = std::make_unique<ConnectionGuard>(options_.Limits);
    guard->Attach(*server);
    // httplib sets SO_REUSEPORT, which lets a second server share a taken port unseen.
    server->set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(kMaxBodyBytes);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    server->set_keep_alive_timeout(1);
    server->set_keep_alive_max_count(kKeepAliveRequests);
    // The body is read here, not by httplib, which bounds only bodies of a stated length.
    server->Post(R"(/([A-Za-z0-9_]{1,64}))", [this](const httplib::Request& req, httplib::Response& res,
                                                    const httplib::ContentReader& read) {
        std::string body;
        bool tooLarge = false;
        const bool whole = read([&](const char* data, std::size_t size) {
            if (size > kMaxBodyBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        ConnectionGuard::RequestRead();
        if (whole)
            Respond(req, body, res);
        else
            RefuseUnread(req, res, tooLarge);
        ConnectionGuard::ReplyReady();
    });
    server->Get(R"(/hotfix/([A-Za-z0-9._-]{1,128}))",
                [this](const httplib::Request& req, httplib::Response& res) {
                    ConnectionGuard::RequestRead();
                    ServeHotfixFile(req, res);
                    ConnectionGuard::ReplyReady();
                });
    server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        ConnectionGuard::ReplySent();
        if (!answeredHere && options_.Log)
            options_.Log(
                "m3server: refused before reading: http=" + std::to_string(res.status) + " in=" +
                std::to_string(std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10)));
        answeredHere = false;
    });
    const std::string& host = options_.Host;
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return plat::makeError("cannot listen on " + host + ":" + std::to_string(port));
    // httplib listens with a backlog of 5; listening again only changes the backlog.
    ::listen(server->ListeningSocket(), kListenBacklog);
    std::int64_t never = 0;
    startedMs_.compare_exchange_strong(never, NowMs());  // the first start only
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    guard_ = std::move(guard);
    server_ = std::move(server);
    port_ = bound;
    listener_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // A stop before the server runs would not reach it: wait until it does (bounded).
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!server_->is_running()) {
        Stop();
        return plat::makeError("the server did not start on port " + std::to_string(bound));
    }
    if (plat::Result<> team = StartTeamSocket(); !team) {
        Stop();
        return plat::makeError(team.error());
    }
    return bound;
}

void GameServer::ServeHotfixFile(const httplib::Request& req, httplib::Response& res) {
    answeredHere = true;
    std::optional<std::string> bytes = ReadHotfixFile(options_.DataDir, req.matches[1].str());
    if (!bytes) {
        res.status = 404;
    } else {
        res.set_content(std::move(*bytes), "application/octet-stream");  // byte ranges as asked
    }
    if (options_.Log) options_.Log("m3server: hotfix file http=" + std::string(bytes ? "200" : "404"));
}

void GameServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    guard_->Stopping();
    server_->stop();
    if (listener_.joinable()) listener_.join();
    server_.reset();
    guard_.reset();
}

bool GameServer::IsRunning() const {
    return server_ && server_->is_running();
}

std::string GameServer::Url(std::string_view id) const {
    if (id == "websocket") return teamSocket_ ? teamSocket_->Url() : std::string();
    return "https://" + hostInUrl(options_.Host) + ":" + std::to_string(port_.load()) + "/" + std::string(id);
}

std::int64_t GameServer::NowMs() const {
    const std::int64_t fixed = fixedNowMs_;
    if (fixed != kSystemClock) return fixed;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameServer::RefuseUnread(const httplib::Request& req, httplib::Response& res, bool tooLarge) {
    answeredHere = true;
    const std::size_t stated = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
    if (tooLarge || stated <= kMaxBodyBytes) {
        // The rest of the body is still coming: none of it is read, as a request or otherwise.
        ConnectionGuard::StopReading();
        res.set_header("Connection", "close");
    }  // else httplib has skipped the stated length and the connection goes on
    tooLarge = tooLarge || stated > kMaxBodyBytes;
    res.status = tooLarge ? 413 : 400;
    GameServerRequest seen;
    seen.Id = req.matches[1].str();
    seen.BodyBytes = stated;
    seen.HttpStatus = res.status;
    seen.Refusal = tooLarge ? "body larger than 4 MiB" : "body not read whole";
    if (options_.Log)
        options_.Log("m3server: id=" + std::string(FindServerEndpoint(seen.Id) ? seen.Id : "(unknown)") +
                     " http=" + std::to_string(res.status) + " refused: " + seen.Refusal);
    Record(std::move(seen));
}

void GameServer::Respond(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    answeredHere = true;
    const std::string id = req.matches[1].str();
    Answer answer;
    try {
        Serve(id, body, answer);
    } catch (const std::exception&) {
        answer = Answer{};
        answer.HttpStatus = 500;
        answer.Seen.Id = id;
        answer.Seen.BodyBytes = body.size();
        answer.Seen.Refusal = "fault while answering";
    }
    std::optional<GameServerFault> fault;
    if (answer.Seen.Refusal.empty()) fault = TakeFault(id);
    if (fault) {
        Spoil(id, *fault, answer);
        std::unique_lock lock(mutex_);
        stopped_.wait_for(lock, fault->Delay, [this] { return stopping_; });
    } else if (answer.Seen.Refusal.empty()) {
        answer.Body = MyHttpClient::GZipCompressString(
            answer.Reply.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    answer.Seen.HttpStatus = answer.HttpStatus;
    res.status = answer.HttpStatus;
    if (!answer.Location.empty()) res.set_header("Location", answer.Location);
    res.set_content(answer.Body, "text/plain");
    if (options_.Log) {
        const bool known = FindServerEndpoint(id) != nullptr;
        std::string line = "m3server: id=" + (known ? id : std::string("(unknown)")) +
                           " http=" + std::to_string(answer.HttpStatus);
        if (answer.Seen.Status) line += " status=" + std::to_string(*answer.Seen.Status);
        line += " in=" + std::to_string(body.size()) + " out=" + std::to_string(answer.Body.size());
        if (!answer.Seen.Refusal.empty()) line += " refused: " + answer.Seen.Refusal;
        options_.Log(line);
    }
    Record(std::move(answer.Seen));
}

namespace {

// The player a request acts for: the one its header names, when the token is that player's. The
// conflict choice is the exception: it comes while the device's archive names another player (or
// none), so the token alone names the player there.
plat::Result<std::optional<PlayerAccount>> AccountOfRequest(PlayerStore& store, std::string_view id,
                                                            const std::string& userId,
                                                            const std::string& token) {
    if (token.empty()) return std::optional<PlayerAccount>();
    std::string player = userId;
    if (id == "fix_archive_conflict") {
        auto owner = store.UserOfToken(token);
        if (!owner) return plat::makeError(owner.error());
        if (!owner.value()) return std::optional<PlayerAccount>();
        player = *owner.value();
    } else {
        if (userId.empty()) return std::optional<PlayerAccount>();
        auto matches = store.IsTokenOf(userId, token);
        if (!matches) return plat::makeError(matches.error());
        if (!matches.value()) return std::optional<PlayerAccount>();
    }
    return store.FindUser(player);
}

}  // namespace

void GameServer::Serve(std::string_view id, const std::string& body, Answer& answer) {
    GameServerRequest& seen = answer.Seen;
    seen.Id = std::string(id);
    seen.BodyBytes = body.size();
    const auto refuse = [&](int status, std::string why) {
        answer.HttpStatus = status;
        seen.Refusal = std::move(why);
    };
    const Endpoint* endpoint = FindServerEndpoint(id);
    if (endpoint == nullptr) return refuse(404, "no such request id");
    if (body.size() > kMaxBodyBytes) return refuse(413, "body larger than 4 MiB");

    const std::optional<json> envelope = ParseBoundedJson(body);
    if (!envelope || !envelope->is_object() || envelope->size() != 1 || !envelope->contains("payload") ||
        !(*envelope)["payload"].is_string())
        return refuse(400, "not an envelope");
    // The codec refuses a payload that unpacks to more than 16 MiB.
    const auto opened =
        MyHttpClient::GZipDecompressString((*envelope)["payload"].get_ref<const std::string&>());
    if (!opened) return refuse(400, "payload does not open");
    std::optional<json> request = ParseBoundedJson(opened.value());
    if (!request || !request->is_object()) return refuse(400, "request is not a JSON object");

    std::string refusal = headerRefusal(*request, endpoint->NeedsPriority);
    const std::string token = textOr(*request, "session_token");
    seen.TokenSent = !token.empty();
    seen.Request = *request;
    seen.Request.erase("session_token");  // a token is never kept in the clear
    seen.Request.erase("social_token");
    if (!refusal.empty()) return refuse(400, std::move(refusal));

    std::optional<PlayerAccount> account;
    if (endpoint->NeedsToken) {
        auto found = AccountOfRequest(*store_, id, textOr(*request, "user_id"), token);
        if (!found) return refuse(500, "the store of players failed");
        account = std::move(found).value();
        if (!account) return refuse(401, "no session token of the named player");
    }

    const EndpointCall call{*request,
                            account ? &*account : nullptr,
                            token,
                            *store_,
                            NowMs(),
                            [this](std::string_view other) { return Url(other); },
                            options_.DataDir,
                            startedMs_.load(),
                            services_.get()};
    EndpointReply reply = endpoint->Handle(call);
    if (reply.HttpStatus != 200) return refuse(reply.HttpStatus, std::move(reply.Refusal));
    answer.Reply = std::move(reply.Reply);
    if (const auto status = answer.Reply.find("status");
        status != answer.Reply.end() && status->is_number_integer())
        seen.Status = status->get<std::int32_t>();
}

std::optional<GameServerFault> GameServer::TakeFault(std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto found = faults_.find(id);
    if (found == faults_.end()) return std::nullopt;
    GameServerFault fault = found->second;
    if (found->second.Times > 0 && --found->second.Times == 0) faults_.erase(found);
    return fault;
}

void GameServer::Spoil(std::string_view id, const GameServerFault& fault, Answer& answer) {
    json reply = answer.Reply;
    if (fault.Edit) fault.Edit(reply);
    if (fault.Status) reply["status"] = *fault.Status;
    if (fault.Body == ReplyBodyFault::WrongTypes)
        for (auto& member : reply.items()) member.value() = wrongType(member.value());
    if (const auto status = reply.find("status"); status != reply.end() && status->is_number_integer())
        answer.Seen.Status = status->get<std::int32_t>();
    else
        answer.Seen.Status.reset();
    const std::string encoded =
        MyHttpClient::GZipCompressString(reply.dump(-1, ' ', false, json::error_handler_t::replace));
    switch (fault.Body) {
        case ReplyBodyFault::None:
        case ReplyBodyFault::WrongTypes: answer.Body = encoded; break;
        case ReplyBodyFault::Garbled: answer.Body = "%% not the envelope's text %%"; break;
        case ReplyBodyFault::Empty: answer.Body.clear(); break;
        case ReplyBodyFault::Quoted: answer.Body = "\"" + encoded + "\""; break;
        case ReplyBodyFault::Huge: answer.Body = encoded + std::string(kHugeReplyBytes, '"'); break;
        case ReplyBodyFault::TruncatedGzip:
            // Whole groups of four characters, so what is left is still Base64: a stream without its end.
            answer.Body = encoded.substr(0, encoded.size() > 16 ? encoded.size() - 16 : 0);
            break;
        case ReplyBodyFault::RedirectToSelf:
            answer.HttpStatus = 302;
            answer.Location = Url(id);
            answer.Body.clear();
            return;
    }
    if (fault.HttpStatus != 0) answer.HttpStatus = fault.HttpStatus;
}

void GameServer::SetFault(std::string_view id, GameServerFault fault) {
    std::lock_guard lock(mutex_);
    faults_.insert_or_assign(std::string(id), fault);
}

void GameServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void GameServer::Record(GameServerRequest request) {
    if (!options_.RecordRequests) return;
    std::lock_guard lock(mutex_);
    request.Seq = ++recorded_;
    requests_.push_back(std::move(request));
    while (requests_.size() > kMaxRecorded) requests_.pop_front();
}

std::uint64_t GameServer::RecordedCount() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::vector<GameServerRequest> GameServer::Requests() const {
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

void GameServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

}  // namespace m3
