#pragma once

// What the development server's tests set up again and again: a GameServer on a loopback port,
// started on a Wednesday at 08:00 UTC; a player logged in through a plain client (EndpointTest);
// and a headless game whose server client talks to it over HTTPS (GameClientTest): the player
// data, the countdowns, the transport and HttpWrapper. elapse() moves the server's clock, the
// activities' clock and the virtual clock together; frames run on the virtual clock.

#include "tools/m3server/ActivityEndpoints.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/tests/ServerClientTestKit.h"

#include "core/app/MessageDispatcher.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace m3::test {

inline constexpr std::int64_t kWednesday8Ms = (1704240000LL + 8 * 3600) * 1000;  // 2024-01-03 08:00 UTC
inline constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
inline constexpr const char* kFreshArchiveText = R"({"UserId":"","ORRD":0,"MaxPassLevelId":3})";

// A new player's defaults that need no config tables: 100 gold, 5 energy.
inline NewPlayerDefaults TestPlayerDefaults() {
    NewPlayerDefaults d;
    d.initGold = "100";
    d.maxEnergy = "5";
    d.defaultName = "Player";
    d.initProps = std::vector<Award>{};
    d.heads = {{"h_1", 1, ""}};
    return d;
}

// A player with those defaults, the data loaded.
inline UserDataManager& AddTestPlayer(plat::Node& root) {
    UserDataManager& player = root.addComponent<UserDataManager>();
    player.SetDefaultsProvider(TestPlayerDefaults);
    player.LoadUserData();
    return player;
}

// Frames of game time, with a little real time between them for the server's thread, until the
// condition holds, or until limit frames have run and 20 s of real time have passed: on a loaded
// machine the server's thread can need more real time than limit frames give it.
inline bool RunFramesUntil(AppTestKit& kit, const std::function<bool()>& condition, double frameSeconds,
                           int limit) {
    const auto floor = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < limit || std::chrono::steady_clock::now() < floor; ++i) {
        if (condition()) return true;
        kit.runner.advance(1, frameSeconds);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return condition();
}

// count frames of game time with the same real time between them: time for the server's thread.
inline void RunFramesWithRealTime(AppTestKit& kit, int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) {
        kit.runner.advance(1, frameSeconds);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// ---- A player through a plain client ----

class EndpointTest : public ::testing::Test {
protected:
    // The server at kWednesday8Ms; the device's player logged in. loginExtra joins every log-in
    // request, sendExtra every other one.
    void StartAndLogIn(const std::string& deviceId, nlohmann::json extra = nlohmann::json::object()) {
        device = deviceId;
        loginExtra = std::move(extra);
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        auto opened = GameServer::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        server = std::move(opened).value();
        server->SetNowMs(kWednesday8Ms);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<ServerTestClient>(server->CaFile());
        logIn(device, userId, token);
    }
    void logIn(const std::string& who, std::string& id, std::string& session) {
        nlohmann::json request = HeaderedRequest(who);
        request["archive"] = kFreshArchiveText;
        for (const auto& [key, value] : loginExtra.items()) request[key] = value;
        const ServerReply reply = client->Send(server->Url("login"), request);
        ASSERT_TRUE(reply.Json);
        id = reply.Json->value("user_id", "");
        session = reply.Json->value("session_token", "");
    }
    // A request of the logged-in player: the header, then sendExtra, then extra.
    ServerReply send(const std::string& id, const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json request = HeaderedRequest(device, userId, token);
        for (const auto& [key, value] : sendExtra.items()) request[key] = value;
        for (const auto& [key, value] : extra.items()) request[key] = value;
        return client->Send(server->Url(id), request);
    }
    // The data folder's activities.json, as written.
    void writeActivities(const std::string& text) {
        std::ofstream(temp.path() / "data" / kActivitiesFileName, std::ios::binary) << text;
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<ServerTestClient> client;
    std::string device, userId, token;
    nlohmann::json loginExtra = nlohmann::json::object();
    nlohmann::json sendExtra = nlohmann::json::object();
};

// ---- The game's client ----

struct QuietClientServices : ServerClientServices {
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
};

template <class Services = QuietClientServices>
class GameClientTest : public ::testing::Test {
protected:
    // The server, started; the game, started. The derived fixture calls startClient.
    explicit GameClientTest(std::string deviceId) : deviceId_(std::move(deviceId)) {
        GameServerOptions options;
        options.DataDir = temp.path() / "data";
        server = std::move(GameServer::Open(options)).value();
        server->SetNowMs(kWednesday8Ms);
        port = server->Start().value();
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server->CaFile().string());
        kit.platform().systemInfo().setDeviceUniqueIdentifier(deviceId_);
        ProtoHeaderSource::Install(&header);
        countdowns.emplace(kit.runner.clock(), kit.platform().prefs());
    }
    ~GameClientTest() override {
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
    }
    // What a fixture adds to a client before it starts: its events' slots and services.
    virtual void wireClient() {}

    // A client as the game makes one at start: the player data, the transport and the server client.
    void startClient(bool routerAnswers = true) {
        plat::Node& root = kit.scene().createRoot("Game" + std::to_string(++runs));
        player = &AddTestPlayer(root);
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
        wrapper->SetCountdowns(&*countdowns);
        wrapper->SetActivityClock([this] { return serverNowMs / 1000; });
        wireClient();
        frames(2);
        wrapper->Init(*client, services, "https://127.0.0.1:" + std::to_string(port) + "/GetRouter");
        if (routerAnswers) {
            ASSERT_TRUE(routed());
        }
    }
    void stopClient() {
        wrapper->destroy();
        client->destroy();
        player->destroy();
        frames(2);
    }
    bool routed() {
        return waitFor([&] { return wrapper->GetProtoUrl("get_valid_activity").has_value(); }, 0.05);
    }
    void logIn() {
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Frames of game time (the queue's retries wait on it) until the condition holds.
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3, int limit = 6000) {
        return RunFramesUntil(kit, condition, frameSeconds, limit);
    }
    // The requests of this id (and action, when given) the server has seen.
    int hits(const std::string& id, const std::string& action = "") {
        int n = 0;
        for (const GameServerRequest& r : server->Requests())
            n += r.Id == id && (action.empty() || r.Request.value("action", "") == action);
        return n;
    }
    nlohmann::json lastRequest(const std::string& id) {
        nlohmann::json last;
        for (const GameServerRequest& r : server->Requests())
            if (r.Id == id) last = r.Request;
        return last;
    }
    bool idle() { return client->QueueCount() == 0; }
    void elapse(std::int64_t seconds) {
        kit.runner.clock().advance(static_cast<double>(seconds));
        serverNowMs += seconds * 1000;
        server->SetNowMs(serverNowMs);
        countdowns->HandleTimer();
    }

    plat::test::TempFolder temp;
    std::unique_ptr<GameServer> server;
    int port = 0;
    std::int64_t serverNowMs = kWednesday8Ms;
    Services services;
    AppTestKit kit;
    std::optional<CustomTimer> countdowns;
    GameHeaderSource header{services, [] { return std::int64_t{1704268800}; }};
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
    int runs = 0;

private:
    std::string deviceId_;
};

}  // namespace m3::test
