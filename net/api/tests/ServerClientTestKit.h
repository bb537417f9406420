/*
 * Lets a test play the game against its own server from start to finish. The test scripts answers,
 * start() hands the wrapper the router address, and the router's reply points each request id back
 * at the same server. Requests then arrive on the server's threads, are unpacked, recorded and
 * answered, while the test thread drives the game's frames and waits for conditions. What the
 * client asks of the layers above is kept by the recording services in the order it happens.
 */
#pragma once

// A headless game with the server client, its player data and a scripted game server on a
// loopback HTTPS port: each request id answers from its own list (the last answer repeats), and
// the server keeps every request it was sent, opened. Answers can be hostile: garbled text, HTTP
// statuses, a redirect to the same address, 9 MiB, or held until released.

#include "data/UserDataManager.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/ProtoIds.h"
#include "net/api/ServerClientServices.h"

#include "core/app/MessageDispatcher.h"
#include "core/files/PathTool.h"
#include "core/storage/MemoryHelper.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace m3::test {

// The kind decides which other field handle() reads: json for Reply and Hold, text for Raw, status
// for Status. The numbers given with the other kinds aren't read.
struct Answer {
    enum class Kind { Reply, Raw, Status, Redirect, Huge, Hold };
    Kind kind = Kind::Reply;
    nlohmann::json json;
    std::string text;
    int status = 200;

    static Answer reply(nlohmann::json json) { return {Kind::Reply, std::move(json), {}, 200}; }
    // Goes out as given, without the gzip step that a Reply gets, so the client's unpacking meets
    // the text itself.
    static Answer raw(std::string text) { return {Kind::Raw, nullptr, std::move(text), 200}; }
    static Answer http(int status) { return {Kind::Status, nullptr, {}, status}; }
    static Answer redirect() { return {Kind::Redirect, nullptr, {}, 302}; }
    static Answer huge() { return {Kind::Huge, nullptr, {}, 200}; }
    // Held until released (or the server stops), then answered with json.
    static Answer hold(nlohmann::json json = {{"status", 0}}) {
        return {Kind::Hold, std::move(json), {}, 200};
    }
};

// The test thread and the server's handlers use this object at the same time, so the script and
// the records are touched only under the mutex. Both survive stop() and start(), which lets a test
// act out an outage and go on with the same lists.
class ScriptedGameServer {
public:
    ScriptedGameServer() { start(); }
    ~ScriptedGameServer() { stop(); }

    void start() {
        // Cleared so that a restarted server can hold answers again.
        stopping_ = false;
        http_.emplace(cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("bytes", "application/octet-stream");
            });
            // The path is one word, taken as the request id; a path with a second slash matches no
            // route.
            server.Post(R"(/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
                handle(req.matches[1], req.body, res);
            });
        });
        // Read again after each start, since url() builds addresses from it.
        port_ = http_->port();
    }
    void stop() {
        // Raised before the server is destroyed, so a handler waiting in Hold leaves at its next 5
        // ms check and doesn't sleep out its full 30 s.
        stopping_ = true;
        http_.reset();
    }
    // The path follows the port directly, so it has to bring its own leading slash.
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    void answer(const std::string& id, std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        // Replaces what was left of the earlier list; an empty list brings the default answer
        // back.
        script_[id].assign(answers.begin(), answers.end());
    }
    // Stays set, even over a restart: each later Hold is answered at once.
    void release() { released_ = true; }
    std::vector<nlohmann::json> received(const std::string& id) {
        std::lock_guard lock(mutex_);
        // Returns a copy taken under the lock. An id that never arrived gives an empty list.
        return received_[id];
    }
    int hits(const std::string& id) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(received_[id].size());
    }

    plat::test::LoopbackCertificate cert;

private:
    // Answers a, b, c come out as a, b, c, c, because the last one is never popped. Without a
    // script the router gives the full address list and other ids a bare status 0.
    Answer next(const std::string& id) {
        std::lock_guard lock(mutex_);
        auto found = script_.find(id);
        if (found == script_.end() || found->second.empty()) {
            if (id == "GetRouter") return Answer::reply(routerReply());
            return Answer::reply({{"status", 0}});
        }
        Answer answer = found->second.front();
        if (found->second.size() > 1) found->second.pop_front();
        return answer;
    }
    // Runs while next() holds the mutex, which isn't recursive, so it must not lock it.
    nlohmann::json routerReply() const {
        nlohmann::json list = nlohmann::json::array();
        for (const ProtoIdInfo& info : kProtoIds)
            list.push_back({{"key", info.Id}, {"url", url("/" + std::string(info.Id))}});
        return {{"status", 0}, {"router_list", list}};
    }
    void handle(const std::string& id, const std::string& body, httplib::Response& res) {
        nlohmann::json request = nullptr;
        const nlohmann::json envelope = nlohmann::json::parse(body, nullptr, false);
        // A body without a string payload, or one that can't be unzipped, leaves the request null;
        // unzipped text that isn't JSON gives a discarded value. Each is recorded all the same, so
        // hits() counts it.
        if (envelope.is_object() && envelope.contains("payload") && envelope["payload"].is_string()) {
            auto opened = MyHttpClient::GZipDecompressString(envelope["payload"].get<std::string>());
            if (opened) request = nlohmann::json::parse(opened.value(), nullptr, false);
        }
        {
            // Recorded before the answer is chosen, so a test can see that a held request has
            // arrived. The block ends the lock before next() takes the same mutex.
            std::lock_guard lock(mutex_);
            received_[id].push_back(request);
        }
        const Answer answer = next(id);
        switch (answer.kind) {
            case Answer::Kind::Reply:
                res.set_content(MyHttpClient::GZipCompressString(answer.json.dump()), "application/json");
                break;
            case Answer::Kind::Raw: res.set_content(answer.text, "application/json"); break;
            case Answer::Kind::Status: res.status = answer.status; break;
            case Answer::Kind::Redirect: res.set_redirect(url("/" + id)); break;
            case Answer::Kind::Huge:
                // 9 << 20 is 9,437,184 bytes.
                res.set_content(std::string(std::size_t{9} << 20, 'A'), "application/json");
                break;
            case Answer::Kind::Hold:
                // 6000 rounds of 5 ms cap the wait at about 30 s, after which the answer goes out
                // even if nobody released it.
                for (int i = 0; i < 6000 && !released_ && !stopping_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                res.set_content(MyHttpClient::GZipCompressString(answer.json.dump()), "application/json");
                break;
        }
    }

    std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> script_;
    std::map<std::string, std::vector<nlohmann::json>> received_;
    std::atomic<bool> released_{false};
    std::atomic<bool> stopping_{false};
    // Optional so that stop() can end the server and start() can build a new one in the same
    // object.
    std::optional<plat::test::LoopbackHttpServer> http_;
    int port_ = 0;
};

// Records what the client asks of the layers above it, each call with the moment's facts.
struct RecordingServices : ServerClientServices {
    std::vector<std::string> calls;
    std::function<std::string()> snapshot;  // appended to each call
    bool inLoginScene = false;
    bool cityShown = true;
    std::function<void()> tipsPress;
    std::optional<UserData> conflictServer;
    std::string conflictId;

    // The snapshot is taken at the moment of the call, not when the test looks: if it returns "x",
    // a logout is kept as "GameLogout x".
    void record(const std::string& call) { calls.push_back(snapshot ? call + " " + snapshot() : call); }
    void ShowCircleLoading(float) override { record("ShowCircleLoading"); }
    void CloseCircleLoading() override { record("CloseCircleLoading"); }
    void OpenNoNetTips(const std::string&, const std::string& textKey, const std::string&,
                       std::function<void()>) override {
        // The callback is dropped here, so a test can't press this one.
        record("OpenNoNetTips " + textKey);
    }
    void SetWebSocketUrl(const std::optional<std::string>&) override { record("SetWebSocketUrl"); }
    bool IsInLoginScene() const override { return inLoginScene; }
    bool IsCityShownAndIdle() const override { return cityShown; }
    void ShowPermanentTips(const std::string&, const std::string& textKey, const std::string&,
                           std::function<void()> onPress) override {
        record("ShowPermanentTips " + textKey);
        // Kept so that a test can press the tips as the player would; a later call replaces it,
        // and it is empty until the first.
        tipsPress = std::move(onPress);
    }
    void ShowArchiveConflictWindow(const UserData& server, const std::string& serverUserId) override {
        record("ShowArchiveConflictWindow " + serverUserId);
        conflictServer = server;
        conflictId = serverUserId;
    }
    void GameLogout() override { record("GameLogout"); }
    void ChangeScene2Luanch(float) override { record("ChangeScene2Luanch"); }
    void RequestAllDLCInfo() override { record("RequestAllDLCInfo"); }
    void DoConnectServerCheck() override { record("DoConnectServerCheck"); }
    void RecordLoginSuccess(bool isNew) override {
        record(std::string("RecordLoginSuccess ") + (isNew ? "new" : "old"));
    }
    std::optional<std::string> AdjustAdid() const override { return "adid-5150"; }
    std::optional<std::string> FacebookUserEmail() const override { return "player@example.org"; }
    // Matches the start of the entry, so a bare name finds calls with whatever arguments or
    // snapshot follow. The longer "OpenNoNetTips key" narrows it to one text, and an empty prefix
    // returns the whole list.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
};

inline std::string networkedConfig() {
    nlohmann::json config = nlohmann::json::parse(shippedGameConfig());
    // Only this switch is changed; the rest of the shipped config stays as it is.
    config["EnableNetwork"] = true;
    return config.dump(2);
}

inline std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as empty
    // text, so a missing file and an empty one look alike.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The constructor brings the game up with its player data and components but doesn't call Init()
// on the wrapper. A test can therefore script the router's answer or change the local archive
// first, then call start().
class ServerClientTest : public ::testing::Test {
protected:
    ServerClientTest() {
        // Put in place before startGame(), so the game comes up with the network on.
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        // The loopback server shows its own certificate, so the network layer needs this file to
        // verify it.
        kit.platform().net().setCaFile(server.cert.certFile());
        kit.platform().systemInfo().setDeviceUniqueIdentifier(kDeviceId);
        plat::Node& root = kit.scene().createRoot("Server");
        player = &root.addComponent<UserDataManager>();
        // Set before LoadUserData(), so a load that needs a new player's values can ask for them.
        player->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "100";
            d.maxEnergy = "5";
            d.defaultName = "Player";
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        player->LoadUserData();
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
        wrapper->SetServerTimeSink([this](std::int64_t seconds) { serverTimes.push_back(seconds); });
        ProtoHeaderSource::Install(&header);
        kit.runner.advance(2);
    }
    ~ServerClientTest() override {
        // The source and the dispatcher are reached through static calls, so what is left in them
        // would carry over into the next test. The header is also a member that is about to be
        // destroyed.
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
    }

    // The router answered: every id has its address.
    void start() {
        wrapper->Init(*client, services, server.url("/GetRouter"));
        // A failed ASSERT leaves only start(), not the test that called it, which goes on without
        // addresses.
        ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("login").has_value(); }));
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Each round runs one frame of frameSeconds and sleeps 0.5 ms of real time for the server's
    // threads. The defaults give 4 s of game time in at least 2 s of real time; with frameSeconds
    // at 0.1 the same rounds cover 400 s, which suits long timeouts.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1, frameSeconds);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Checks once more, because the last frame may have met the condition.
        return condition();
    }
    bool logHolds(const std::string& text) {
        const auto lines = kit.platform().log().lines();
        return std::any_of(lines.begin(), lines.end(), [&text](const plat::LogLine& line) {
            return line.text.find(text) != std::string::npos;
        });
    }
    std::size_t logCount(const std::string& text) {
        std::size_t n = 0;
        for (const plat::LogLine& line : kit.platform().log().lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
    // The local archive with these facts, written to disk.
    void localArchive(std::optional<std::string> userId, std::int32_t orrd, std::int32_t maxPass,
                      std::string piece = "") {
        // The fields are set directly on the live data, so everything is marked dirty before the
        // save.
        UserData& data = player->GetUserData();
        data.UserId = std::move(userId);
        data.ORRD = orrd;
        data.MaxPassLevelId = maxPass;
        data.AB.piece_type = std::move(piece);
        player->SetUserDataDirtyAll();
        player->SaveNow();
    }
    static std::string serverArchive(std::optional<std::string> userId, std::int32_t orrd,
                                     std::int32_t maxPass, std::int32_t gold = 777) {
        // Built apart from the local player. The default gold of 777 differs from the fixture's
        // starting 100, so a test can tell which archive was taken.
        UserData data;
        data.UserId = std::move(userId);
        data.ORRD = orrd;
        data.MaxPassLevelId = maxPass;
        data.Gold = gold;
        return data.ToArchiveText();
    }
    std::string archiveOnDisk() const { return readFile(PathTool::UserDataPath()); }
    // A log-in answer of the account "u1" on this device.
    static nlohmann::json loginReply(nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json reply = {{"status", 0},
                                {"user_id", "u1"},
                                {"openudid", kDeviceId},
                                {"archive", ""},
                                {"ab", {{"piece_type", "A"}}},
                                {"created_at", 1700000000},
                                {"session_token", kToken}};
        // Replaces a member of the same name whole and adds the others: an extra status of 5
        // overrides the 0, and an extra "ab" list isn't merged with the one above.
        for (auto& [key, value] : extra.items()) reply[key] = value;
        return reply;
    }

    static constexpr const char* kDeviceId = "device-7f3a9c0d";
    static constexpr const char* kToken = "tok-9b1e77c2d4f0a6";

    // Members are destroyed in reverse order, so the server and the services outlive the game that
    // uses them, and the header goes before the services it was given.
    ScriptedGameServer server;
    RecordingServices services;
    AppTestKit kit;
    // These three point at components of the "Server" node, so they hold only while the kit's
    // scene does, and the fixture doesn't delete them.
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
    // The function returns the same moment on each call, 123 above the created_at in loginReply(),
    // so a test can compare times exactly.
    GameHeaderSource header{services, [] { return std::int64_t{1700000123}; }};
    std::vector<std::int64_t> serverTimes;
};

}  // namespace m3::test
