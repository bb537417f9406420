// A game killed (SIGKILL) at seeded random instants while it takes the development server's
// resource update and saves and uploads its archive over loopback HTTPS; the next start is
// checked: it starts, nothing older is installed, no archive is lost or replaced, and no
// temporary file is left behind.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/tests/GameClientKit.h"
#include "tools/m3server/tests/HotfixSetKit.h"

#include "launcher/BundleList.h"
#include "launcher/ResourceUpdateManager.h"
#include "launcher/tests/LauncherTestKit.h"

#include "core/files/PathTool.h"
#include "core/storage/ProtectedStore.h"

#include "platform/tests/KillHarness.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace m3 {
namespace update_kill_server_test {

namespace fs = std::filesystem;
using launcher::ABConfig;
using launcher::ResourceUpdateManager;

constexpr int kBundles = 4;
constexpr std::int32_t kFirstGold = 1000;

std::string bundleBytes(int index, int version) {
    return "bundle " + std::to_string(index) + " of version " + std::to_string(version) +
           std::string(64 * 1024 + index * 1000, static_cast<char>('a' + index));
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UpdateKillServerTest : public launcher::test::KeyedSuite {
protected:
    void SetUp() override {
        GameServerOptions options;
        options.DataDir = serverFolder.path() / "server";
        auto opened = GameServer::Open(options);
        ASSERT_TRUE(opened) << opened.error();
        server = std::move(opened).value();
        auto started = server->Start();
        ASSERT_TRUE(started) << started.error();
        nlohmann::json config = nlohmann::json::parse(test::networkedConfig());
        config["RouterUrl"] = server->RouterUrl();
        config["ServerType"] = "release";
        kit.shipped.put("config/gameconfig.json", config.dump());
        kit.startGame();
        kit.platform().net().setCaFile(server->CaFile());
        kit.platform().systemInfo().setDeviceUniqueIdentifier("device-kill-7");
        installed.ResVersion = 1;
        for (int i = 0; i < kBundles; ++i) installed.BundleInfoList.push_back(info(i, 1));
        newest = publish(2);
    }
    void TearDown() override {
        ProtoHeaderSource::Install(nullptr);
        MessageDispatcher::Reset();
        if (server) server->Stop();
    }

    static launcher::SingleBundleInfo info(int index, int version) {
        const std::string bytes = bundleBytes(index, version);
        return {"b" + std::to_string(index) + ".ab", launcher::test::md5Of(bytes), bytes.size()};
    }
    ABConfig publish(int version) {
        std::vector<test::HotfixBundle> bundles;
        for (int i = 0; i < kBundles; ++i)
            bundles.push_back({"b" + std::to_string(i) + ".ab", bundleBytes(i, version)});
        return test::PublishHotfixSet(serverFolder.path() / "server", keys_->privateKeyXml, version, bundles);
    }
    // The update manager's check from the installed list; true once answered.
    ResourceUpdateManager& startUpdate(std::optional<bool>& outcome) {
        plat::Node& root = kit.scene().createRoot("ResourceUpdateManager");
        auto& manager = root.addComponent<ResourceUpdateManager>();
        manager.SetPublicKey(keys_->publicKeyXml);
        manager.RequestRouter();
        manager.RequestABUpdateCheck(installed, [&outcome](bool ok) { outcome = ok; }, false, {}, {});
        return manager;
    }
    fs::path saved() const { return PathTool::DownloadAssetBundlePath_Save(); }
    // The bundles in use: all of one version (0: none installed), or -1 when they are mixed.
    int installedVersion() const {
        int version = 0;
        for (int i = 0; i < kBundles; ++i) {
            const fs::path file = saved() / ("b" + std::to_string(i) + ".ab");
            int found = 0;
            if (fs::exists(file)) {
                const std::string bytes = readAll(file);
                for (int v : {1, 2})
                    if (bytes == bundleBytes(i, v)) found = v;
                if (found == 0) return -1;  // a torn or foreign bundle in use
            }
            if (i == 0) version = found;
            if (found != version) return -1;
        }
        return version;
    }
    // Files a write or a download leaves while under way.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        std::error_code error;
        for (fs::recursive_directory_iterator it(kit.data.path(), error), end; it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.find(".tmp-") != std::string::npos || name.ends_with(".part"))
                found.push_back(fs::relative(it->path(), kit.data.path()).string());
        }
        return found;
    }

    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
    test::AppTestKit kit;
    ABConfig installed;
    ABConfig newest;
};

// The child: the update runs while the player's archive is saved and uploaded again and again,
// each save with one more gold. It reports ready after its first save is on disk.
void playUntilKilled(test::AppTestKit& kit, GameServer& server,
                     const std::function<ResourceUpdateManager&(std::optional<bool>&)>& startUpdate,
                     const std::function<void()>& ready) {
    plat::Node& root = kit.scene().createRoot("Game");
    UserDataManager& player = test::AddTestPlayer(root);
    test::RecordingServices services;
    GameHeaderSource header{services, [] { return std::int64_t{1700000123}; }};
    ProtoHeaderSource::Install(&header);
    auto& client = root.addComponent<MyHttpClient>();
    auto& wrapper = root.addComponent<HttpWrapper>();
    player.GetUserData().Gold = kFirstGold;
    player.SetUserDataDirtyAll();
    player.SaveNow();
    kit.runner.advance(2);
    ready();
    wrapper.Init(client, services, server.RouterUrl());
    std::optional<bool> outcome;
    startUpdate(outcome);
    bool loginAsked = false;
    for (std::int32_t round = 1; round < 1'000'000; ++round) {
        if (!loginAsked && wrapper.GetProtoUrl("login")) {
            wrapper.RequestLogin();
            loginAsked = true;
        }
        player.GetUserData().Gold = kFirstGold + round;
        player.SetUserDataDirtyAll();
        if (round % 3 == 0) player.SaveNow();
        if (round % 5 == 0 && wrapper.IsLogin()) wrapper.RequestUploadArchiveRealTime();
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

TEST_F(UpdateKillServerTest, AGameKilledAtRandomInstantsStartsOnAWholeSetWithItsArchive) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const unsigned pauseMicros = std::uniform_int_distribution<unsigned>(0, 600'000)(random);
        const int status = plat::test::killWhileWriting(
            [&](const std::function<void()>& ready) {
                playUntilKilled(
                    kit, *server,
                    [this](std::optional<bool>& o) -> ResourceUpdateManager& { return startUpdate(o); },
                    ready);
            },
            pauseMicros);
        ASSERT_TRUE(plat::test::killedBySigkill(status));

        // What the kill left: an install under way finishes first, as the next start does.
        ASSERT_TRUE(ResourceUpdateManager::ResumeInstall().ok());
        const int after = installedVersion();
        EXPECT_TRUE(after == 0 || after == 2) << "bundles in use after the kill: " << after;
        // The archive is whole and one the game wrote, never older than its first save.
        const std::optional<UserData> archive = UserData::FromArchiveText(readAll(PathTool::UserDataPath()));
        ASSERT_TRUE(archive.has_value());
        EXPECT_GE(archive->Gold, kFirstGold);
        // The server holds no archive but one the device sent (or none yet).
        if (auto account = server->Store().FindDevice("device-kill-7"); account && account.value()) {
            const std::optional<UserData> stored = UserData::FromArchiveText(account.value()->Archive);
            ASSERT_TRUE(stored.has_value());
            EXPECT_GE(stored->Gold, kFirstGold);
            EXPECT_EQ(stored->UserId.value_or(""), account.value()->UserId);
        }

        // The next start: the update completes on the newest set, the archive loads as it was
        // and no temporary file stays.
        plat::Node& root = kit.scene().createRoot("Restart");
        UserDataManager& player = test::AddTestPlayer(root);
        EXPECT_EQ(player.GetUserData().Gold, archive->Gold);
        std::optional<bool> outcome;
        ResourceUpdateManager& manager = startUpdate(outcome);
        for (int frame = 0; frame < 6000 && !outcome; ++frame) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_EQ(outcome, std::optional<bool>(true));
        EXPECT_EQ(installedVersion(), 2);
        EXPECT_EQ(readAll(PathTool::ABConfigPath_Persistent()), newest.ToJson());
        player.SaveNow();
        kit.runner.advance(2);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        manager.node().destroy();
        root.destroy();
        kit.runner.advance(2);

        // The next seed starts from the shipped set again, with its archive.
        std::error_code ignored;
        fs::remove_all(saved(), ignored);
        fs::remove_all(PathTool::ABConfigPath_Persistent(), ignored);
        fs::remove_all(PathTool::DownloadAssetBundlePath_Download(), ignored);
    }
}

}  // namespace update_kill_server_test
}  // namespace m3
