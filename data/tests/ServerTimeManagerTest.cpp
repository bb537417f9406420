#include "data/ServerTimeManager.h"

#include "data/EnergyDataManager.h"

#include "core/app/AppPlatform.h"
#include "core/tests/AppTestKit.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/tests/LoopbackUdpServer.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace m3 {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// How the loopback time server answers a request.
struct Script {
    uint32_t seconds = 3913056000u;  // 2024-01-01 00:00:00 UTC
    uint32_t fraction = 0;
    uint8_t mode = 4;
    uint8_t stratum = 2;
    bool echo = true;  // the request's transmit stamp as the originate stamp
    std::size_t size = 48;
    bool silent = false;
};

std::optional<Bytes> answer(const Script& s, const Bytes& request) {
    if (s.silent || request.size() < 48) return std::nullopt;
    Bytes out(48, 0);
    out[0] = static_cast<uint8_t>((4 << 3) | s.mode);
    out[1] = s.stratum;
    if (s.echo) std::copy(request.begin() + 40, request.end(), out.begin() + 24);
    for (int i = 0; i < 4; ++i) {
        out[40 + i] = static_cast<uint8_t>(s.seconds >> (24 - 8 * i));
        out[44 + i] = static_cast<uint8_t>(s.fraction >> (24 - 8 * i));
    }
    out.resize(s.size);
    return out;
}

class FakeStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

class ServerTimeManagerTest : public ::testing::Test {
protected:
    ServerTimeManagerTest()
        : server([this](const Bytes& r) {
              std::lock_guard lock(scriptMutex);
              return answer(script, r);
          }),
          network(clock, log) {}

    void setScript(const Script& s) {
        std::lock_guard lock(scriptMutex);
        script = s;
    }

    std::unique_ptr<ServerTimeManager> make() {
        return std::make_unique<ServerTimeManager>(clock, log, network, "127.0.0.1", server.port());
    }
    // Frames of 20 ms on the virtual clock, with a little real time for the worker, until done.
    template <class Done>
    void frames(ServerTimeManager& manager, double virtualSeconds, Done done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        for (double t = 0; t < virtualSeconds - 1e-9 && std::chrono::steady_clock::now() < end; t += 0.02) {
            clock.advance(0.02);
            manager.Update(0.02f);
            if (done()) return;
            std::this_thread::sleep_for(1ms);
        }
    }
    // Frames without time passing, until the query under way ends: an answer never times out here.
    void settle(ServerTimeManager& manager) {
        const int failed = manager.SyncFailedCount();
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!manager.IsTimeAvailable() && manager.SyncFailedCount() == failed &&
               std::chrono::steady_clock::now() < end) {
            manager.Update(0.0f);
            std::this_thread::sleep_for(1ms);
        }
    }
    void frames(ServerTimeManager& manager, double virtualSeconds) {
        frames(manager, virtualSeconds, [] { return false; });
    }

    Script script;
    std::mutex scriptMutex;  // the server reads the script on its own thread
    plat::test::LoopbackUdpServer server;
    plat::VirtualClock clock;
    plat::Log log{false, true};
    plat::WebClient network;
};

TEST_F(ServerTimeManagerTest, AnAcceptedAnswerGivesServerTimeThatRunsOnTheRealClock) {
    clock.setUtc(
        plat::UtcTime(std::chrono::sys_days(std::chrono::year(2030) / 1 / 1)));  // a wrong device clock
    auto manager = make();
    EXPECT_FALSE(manager->IsTimeAvailable());
    EXPECT_EQ(manager->CurrentTime(), clock.utcNow());
    settle(*manager);
    ASSERT_TRUE(manager->IsTimeAvailable()) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    clock.advance(600.0);  // ten minutes in the background
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200 + 600);
    frames(*manager, 10.0);
    EXPECT_EQ(server.received(), 1);  // never asked again
}

TEST_F(ServerTimeManagerTest, ChecksOnTheAnswer) {
    struct Case {
        std::string name;
        Script script;
        bool accepted;
    };
    const Case cases[] = {
        {"2022-01-01 00:00", {.seconds = 3849984000u}, true},
        {"half a second", {.fraction = 0x80000000u}, true},
        {"after the 2036 wrap", {.seconds = 100u}, true},
        {"dated 2021", {.seconds = 3831494400u}, false},
        {"a short datagram", {.size = 47}, false},
        {"not a server", {.mode = 3}, false},
        {"unsynchronised", {.stratum = 0}, false},
        {"someone else's request", {.echo = false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScript(c.script);
        log.clear();
        auto manager = make();
        settle(*manager);
        EXPECT_EQ(manager->IsTimeAvailable(), c.accepted);
        EXPECT_EQ(manager->SyncFailedCount(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_EQ(manager->CurrentTime(), clock.utcNow());
            EXPECT_GT(log.count(plat::LogLevel::Error), 0u);
        }
    }
    EXPECT_TRUE(log.contains("ServerTime OnTimeRequestFailed"));
}

TEST_F(ServerTimeManagerTest, NoAnswerFailsAfterThreeSecondsAndRetriesFiveSecondsLater) {
    setScript({.silent = true});
    auto manager = make();
    frames(*manager, 2.9);
    EXPECT_TRUE(manager->IsRequesting());
    EXPECT_EQ(manager->SyncFailedCount(), 0);
    frames(*manager, 0.2);
    EXPECT_FALSE(manager->IsRequesting());
    EXPECT_EQ(manager->SyncFailedCount(), 1);
    EXPECT_EQ(server.received(), 1);

    setScript({});
    frames(*manager, 4.9);
    EXPECT_FALSE(manager->IsRequesting());  // the 5 s wait
    frames(*manager, 0.2, [&] { return manager->IsRequesting(); });
    settle(*manager);
    EXPECT_TRUE(manager->IsTimeAvailable());
    EXPECT_EQ(server.received(), 2);
}

TEST_F(ServerTimeManagerTest, WithoutANetworkTheRetryWaitsForOne) {
    setScript({.seconds = 3831494400u});  // rejected
    auto manager = make();
    settle(*manager);
    ASSERT_EQ(manager->SyncFailedCount(), 1);
    network.setReachability(plat::NetworkReachability::NotReachable);
    frames(*manager, 8.0);
    EXPECT_FALSE(manager->IsRequesting());
    EXPECT_EQ(server.received(), 1);
    network.setReachability(plat::NetworkReachability::ViaCarrierDataNetwork);
    frames(*manager, 1.0, [&] { return server.received() == 2; });
    EXPECT_EQ(server.received(), 2);
}

// The game's one, on a headless game whose time server is the loopback one.
class ServerTimeSceneTest : public ::testing::Test {
protected:
    ServerTimeSceneTest()
        : server([this](const Bytes& r) {
              std::lock_guard lock(scriptMutex);
              return answer(script, r);
          }) {
        clock().setUtc(plat::UtcTime(std::chrono::sys_days(std::chrono::year(2030) / 1 / 1)));
    }

    plat::VirtualClock& clock() { return kit.runner.clock(); }
    void setScript(const Script& s) {
        std::lock_guard lock(scriptMutex);
        script = s;
    }
    // Makes the game's one and points its query at the loopback server before its first frame.
    ServerTimeManager& make() {
        ServerTimeManager* manager = ServerTimeManager::Instance();
        EXPECT_NE(manager, nullptr);
        plat::Node* child = manager->node().find(ServerTimeManager::kNtpDateName);
        EXPECT_NE(child, nullptr);
        if (child) child->getComponent<NTPDate>()->SetServer("127.0.0.1", server.port());
        return *manager;
    }
    // Frames without time passing until the first query has ended.
    void settle(ServerTimeManager& manager) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        kit.runner.advance(1, 0.0);
        while ((manager.IsRequesting() || manager.SyncFailedCount() == 0) && !manager.IsTimeAvailable() &&
               std::chrono::steady_clock::now() < end) {
            kit.runner.advance(1, 0.0);
            std::this_thread::sleep_for(1ms);
        }
    }

    Script script;
    std::mutex scriptMutex;
    plat::test::LoopbackUdpServer server;
    test::AppTestKit kit;
    AppPlatform::Scope scope{kit.platform()};
};

TEST_F(ServerTimeSceneTest, IsOneKeptSceneObjectWithTheQueryOnItsNtpDateChild) {
    ServerTimeManager& manager = make();
    EXPECT_EQ(ServerTimeManager::Instance(), &manager);
    plat::Node& node = manager.node();
    EXPECT_EQ(node.parent(), nullptr);
    EXPECT_EQ(&node.scene(), &kit.platform().scenes().keptScene());
    ASSERT_EQ(node.childCount(), 1u);
    EXPECT_EQ(node.child(0).name(), "NtpDate");
    EXPECT_NE(node.child(0).getComponent<NTPDate>(), nullptr);
    EXPECT_EQ(server.received(), 0);  // the first query waits for the first frame

    settle(manager);
    ASSERT_TRUE(manager.IsTimeAvailable());
    EXPECT_EQ(server.received(), 1);
    EXPECT_EQ(manager.CurrrentTimeStamp(), 1704067200);
    kit.runner.advance(60, 10.0);  // ten minutes of real time, frame by frame
    EXPECT_EQ(manager.CurrrentTimeStamp(), 1704067200 + 600);
    EXPECT_EQ(server.received(), 1);
}

TEST_F(ServerTimeSceneTest, WindingTheDeviceClockForwardGainsLivesOnlyBeforeTheServerAnswered) {
    struct Case {
        std::string name;
        bool serverAnswers;
        std::int32_t livesAfter;
    };
    const Case cases[] = {
        {"after the answer", true, 1},
        {"with no answer yet", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScript(c.serverAnswers ? Script{} : Script{.silent = true});
        ServerTimeManager& manager = make();
        if (c.serverAnswers) {
            settle(manager);
            ASSERT_TRUE(manager.IsTimeAvailable());
        } else {
            kit.runner.advance(1, 0.0);
            ASSERT_TRUE(manager.IsRequesting());
        }
        EnergyDataManager energy(nullptr, std::make_shared<FakeStore>());
        const std::int64_t start = manager.CurrrentTimeStamp();
        EXPECT_EQ(energy.Now(), start);
        EnergyToolImportData data;
        data.EnergyData.CurrentEnergyCount = 1;
        data.EnergyData.EnergyMaxCount = 5;
        data.EnergyData.EnergyRecoverCD = 100;
        data.EnergyData.EnergyRecoverTimeStart = start;
        energy.ImportEnergyData(data);

        clock().setUtc(clock().utcNow() + 5h);  // the player winds the device clock, no real time passes
        EXPECT_EQ(energy.Now(), c.serverAnswers ? start : start + 5 * 3600);
        energy.UpdateData(false);
        EXPECT_EQ(energy.GetEnergyCount(), c.livesAfter);
        manager.node().destroy();
        kit.runner.advance(1, 0.0);
        clock().setUtc(clock().utcNow() - 5h);
    }
}

}  // namespace
}  // namespace m3
