/*
 * Runs a real server and a headless game in one process and lets a test step them together. The
 * constructor opens and starts the server, then starts the game, makes it trust the server's
 * certificate and installs the header source; the destructor takes the global parts out again.
 * Tests call loggedIn first, because userId, addMail and fetchMail need an account. Answers arrive
 * over real sockets, so tests wait on a condition with waitFor while frames run, and then read the
 * server's side through served and the log helpers.
 */
#pragma once

// A headless game whose server client talks over HTTPS to a GameServer on a loopback port: the
// player data, the item table, the transport and HttpWrapper, with the layers above recorded.
// The client's clock and the server's are set by the test; frames run on the virtual clock.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/tests/GameClientKit.h"

#include "data/UserDataManager.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"
#include "net/api/MyHttpClient.h"
#include "net/api/tests/ServiceTablesKit.h"

#include "core/app/MessageDispatcher.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace m3::test {

// Only the no-network dialog is recorded, as its text key; the other calls do nothing. The city is
// reported as shown and idle at all times, so nothing that asks for it is held back.
struct RecordedServices : ServerClientServices {
    std::vector<std::string> calls;
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string& textKey, const std::string&,
                       std::function<void()>) override {
        calls.push_back("OpenNoNetTips " + textKey);
    }
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
    bool IsCityShownAndIdle() const override { return true; }
};

inline constexpr std::int64_t kDayOneMs = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

class ServicesClientTest : public ::testing::Test {
protected:
    // Failures are reported with ADD_FAILURE because the ASSERT macros return from the function
    // and cannot be used in a constructor. If opening fails, the game is not started and the
    // server pointer stays null, which setNow and the destructor check for.
    ServicesClientTest() {
        GameServerOptions options;
        options.DataDir = dataDir();
        // The mutex is needed because the server may log from its own threads while the test reads
        // the lines.
        options.Log = [this](const std::string& line) {
            std::lock_guard lock(serverLogMutex);
            serverLog.push_back(line);
        };
        auto opened = GameServer::Open(options);
        if (!opened) {
            ADD_FAILURE() << opened.error();
            return;
        }
        server = std::move(opened).value();
        setNow(kDayOneMs + 10 * 3600 * 1000);  // 10:00 on day one, on both clocks
        auto started = server->Start();
        if (!started) ADD_FAILURE() << started.error();

        // The config goes in before the game starts, so that the game finds the networked one when
        // it reads it.
        kit.shipped.put("config/gameconfig.json", networkedConfig());
        kit.startGame();
        kit.platform().net().setCaFile(server->CaFile());
        kit.platform().systemInfo().setDeviceUniqueIdentifier(kDeviceId);
        // Held in an optional so that the tables are built here, with the game already started,
        // and not together with the members.
        tables.emplace();
        plat::Node& root = kit.scene().createRoot("Server");
        player = &AddTestPlayer(root);
        addClient(root);
        ProtoHeaderSource::Install(&header);
        frames(2);
    }
    // The header source and the dispatcher are global. The source points at a member of this
    // fixture, so leaving it installed would hand the next test a dangling pointer.
    ~ServicesClientTest() override {
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
        if (server) server->Stop();
    }

    std::filesystem::path dataDir() const { return temp.path() / "data"; }
    // Calling this again adds a second pair and points client and wrapper at it, so the helpers
    // below then act on the new one.
    void addClient(plat::Node& root) {
        client = &root.addComponent<MyHttpClient>();
        wrapper = &root.addComponent<HttpWrapper>();
    }
    // Both clocks at this moment (milliseconds since 1970).
    void setNow(std::int64_t ms) {
        if (server) server->SetNowMs(ms);
        kit.runner.clock().setUtc(plat::UtcTime(std::chrono::milliseconds(ms)));
        // The client counts whole seconds: 10:00 on day one is 1767261600000 ms and gives
        // 1767261600.
        clientNow = ms / 1000;
    }
    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    bool waitFor(const std::function<bool()>& condition, double frameSeconds = 1e-3, int limit = 4000) {
        return RunFramesUntil(kit, condition, frameSeconds, limit);
    }
    // The router answered and the player logged in as a new account.
    void loggedIn(std::vector<std::string> extraHosts = {}) {
        wrapper->Init(*client, services, server->RouterUrl(), std::move(extraHosts));
        // The log-in address comes with the router's answer, so RequestLogin has to wait for it.
        ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("login").has_value(); }));
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
        // Log-in may leave more requests in the queue. Waiting until it is empty keeps them out of
        // what the test counts next.
        ASSERT_TRUE(waitFor([&] { return client->QueueCount() == 0; }));
    }
    std::string userId() const { return wrapper->ServerUserId(); }
    // The mail is written straight into the server's store, so the game does not know of it until
    // the next fetchMail. The id is empty when storing failed.
    std::string addMail(std::int32_t type, const std::string& awards, const std::string& from = "") {
        StoredMail mail;
        mail.Type = type;
        mail.Title = "t";
        mail.Awards = awards;
        mail.FromName = from;
        mail.CreatedAt = clientNow;
        auto id = server->Services().AddMail(userId(), mail);
        EXPECT_TRUE(id) << id.error();
        return id ? id.value() : std::string();
    }
    // One mailbox fetch, answered.
    void fetchMail() {
        // The count is taken before the request and must rise by exactly one, so fetchMail can be
        // used many times in one test.
        const std::size_t before = logCount("接收到邮件列表返回");
        wrapper->RequestGetEmail();
        ASSERT_TRUE(waitFor([&] { return logCount("接收到邮件列表返回") == before + 1; }));
    }
    std::size_t logCount(const std::string& text) {
        std::size_t n = 0;
        // Each line adds 0 or 1, so a line that holds the text twice still counts once.
        for (const plat::LogLine& line : kit.platform().log().lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
    // The requests of this id the server has answered (of the newest it keeps), those after `since`
    // when given: the server keeps only its newest requests, so "one more" is counted from a mark.
    std::vector<GameServerRequest> served(const std::string& id, std::uint64_t since = 0) const {
        std::vector<GameServerRequest> out;
        for (GameServerRequest& request : server->Requests())
            if (request.Id == id && request.Seq > since) out.push_back(std::move(request));
        return out;
    }
    // Take the mark before the action under test. With a mark of 12, served leaves out the request
    // numbered 12 and returns those from 13 on.
    std::uint64_t mark() const { return server->RecordedCount(); }
    std::vector<std::string> clientLog() {
        std::vector<std::string> lines;
        for (const plat::LogLine& line : kit.platform().log().lines()) lines.push_back(line.text);
        return lines;
    }
    std::vector<std::string> serverLogLines() {
        std::lock_guard lock(serverLogMutex);
        return serverLog;
    }

    static constexpr const char* kDeviceId = "device-5c2e81aa";

    plat::test::TempFolder temp;
    // The mutex and the log are declared before the server, so they are destroyed after it and its
    // log callback can use them to the end.
    std::mutex serverLogMutex;
    std::vector<std::string> serverLog;
    std::unique_ptr<GameServer> server;
    AppTestKit kit;
    std::optional<ServiceTables> tables;
    ServiceRecorder<RecordedServices> services;
    UserDataManager* player = nullptr;
    MyHttpClient* client = nullptr;
    HttpWrapper* wrapper = nullptr;
    std::int64_t clientNow = 0;
    // The lambda reads clientNow at each call, so a header built after setNow carries the new
    // time. Declared last, as it refers to the members above.
    GameHeaderSource header{services, [this] { return clientNow; }};
};

}  // namespace m3::test
