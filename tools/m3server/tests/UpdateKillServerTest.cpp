// A game killed (SIGKILL) at seeded random instants while it takes the development server's
// resource update and saves and uploads its archive over loopback HTTPS; the next start is
// checked: it starts, nothing older is installed, no archive is lost or replaced, and no
// temporary file is left behind. The game and its next start are processes of their own, as
// they are on a phone, beside this test's server.

#include "tools/m3server/GameServer.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/tests/GameClientKit.h"
#include "tools/m3server/tests/HotfixSetKit.h"
#include "tools/m3server/tests/ServerStartKit.h"

#include "launcher/BundleList.h"
#include "launcher/ResourceUpdateManager.h"
#include "launcher/tests/LauncherTestKit.h"

#include "core/files/PathTool.h"
#include "core/storage/ProtectedStore.h"

#include "platform/tests/FreshProcess.h"
#include "platform/tests/KillHarness.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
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

// What a game of this test is given in its own process: the folders, the server, the expectations.
struct GameArgs {
    std::string data, shipped, caFile, routerUrl, publicKey, newest, verdictFile;
    std::int32_t gold = 0;

    std::string ToText() const {
        return nlohmann::json{{"data", data},
                              {"shipped", shipped},
                              {"caFile", caFile},
                              {"routerUrl", routerUrl},
                              {"publicKey", publicKey},
                              {"newest", newest},
                              {"verdictFile", verdictFile},
                              {"gold", gold}}
            .dump();
    }
    static GameArgs FromText(const std::string& text) {
        const nlohmann::json j = nlohmann::json::parse(text);
        const auto field = [&j](const char* key) { return j.at(key).get<std::string>(); };
        return {field("data"),      field("shipped"), field("caFile"),      field("routerUrl"),
                field("publicKey"), field("newest"),  field("verdictFile"), j.at("gold").get<std::int32_t>()};
    }
};

launcher::SingleBundleInfo info(int index, int version) {
    const std::string bytes = bundleBytes(index, version);
    return {"b" + std::to_string(index) + ".ab", launcher::test::md5Of(bytes), bytes.size()};
}
// The shipped set: every bundle of version 1.
ABConfig installedList() {
    ABConfig installed;
    installed.ResVersion = 1;
    for (int i = 0; i < kBundles; ++i) installed.BundleInfoList.push_back(info(i, 1));
    return installed;
}
fs::path saved() {
    return PathTool::DownloadAssetBundlePath_Save();
}
// The bundles in use: all of one version (0: none installed), or -1 when they are mixed.
int installedVersion() {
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
std::vector<std::string> temporaries(const fs::path& data) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(data, error), end; it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.ends_with(".part"))
            found.push_back(fs::relative(it->path(), data).string());
    }
    return found;
}

// The game over the test's folders, trusting its server, as the device it plays.
struct Game {
    explicit Game(const GameArgs& args) : kit(args.data, args.shipped) {
        kit.platform().net().setCaFile(args.caFile);
        kit.platform().systemInfo().setDeviceUniqueIdentifier("device-kill-7");
    }
    // The update manager's check from the installed list; outcome is set once answered.
    ResourceUpdateManager& startUpdate(const std::string& publicKey, std::optional<bool>& outcome) {
        plat::Node& root = kit.scene().createRoot("ResourceUpdateManager");
        auto& manager = root.addComponent<ResourceUpdateManager>();
        manager.SetPublicKey(publicKey);
        manager.RequestRouter();
        manager.RequestABUpdateCheck(installedList(), [&outcome](bool ok) { outcome = ok; }, false, {}, {});
        return manager;
    }
    test::AppTestKit kit;
};

// The game: the update runs while the player's archive is saved and uploaded again and again,
// each save with one more gold. It reports ready after its first save is on disk.
int playUntilKilled(const std::string& argument, const std::function<void()>& ready) {
    const GameArgs args = GameArgs::FromText(argument);
    Game game(args);
    test::AppTestKit& kit = game.kit;
    kit.startGame();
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
    wrapper.Init(client, services, args.routerUrl);
    std::optional<bool> outcome;
    game.startUpdate(args.publicKey, outcome);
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
    return 3;  // never killed
}

// The next start: the update completes on the newest set, the archive loads as it was and no
// temporary file stays. It writes what it found wrong, nothing when all is right.
int startAgain(const std::string& argument, const std::function<void()>&) {
    const GameArgs args = GameArgs::FromText(argument);
    Game game(args);
    test::AppTestKit& kit = game.kit;
    std::string verdict;
    kit.startGame();
    plat::Node& root = kit.scene().createRoot("Restart");
    UserDataManager& player = test::AddTestPlayer(root);
    // The game's requests carry its header, which reads the credential store (and so removes
    // what its killed writes left) at the first; the launcher's carry a header of their own.
    test::RecordingServices services;
    GameHeaderSource header{services, [] { return std::int64_t{1700000123}; }};
    ProtoHeaderSource::Install(&header);
    if (player.GetUserData().Gold != args.gold)
        verdict += "the archive loads with gold " + std::to_string(player.GetUserData().Gold) + "; ";
    std::optional<bool> outcome;
    game.startUpdate(args.publicKey, outcome);
    // A deadline of the wall clock, not a count of frames: a loaded host takes longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!outcome && std::chrono::steady_clock::now() < deadline) {
        kit.runner.advance(1, 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (outcome != std::optional<bool>(true)) verdict += "the update did not complete; ";
    if (installedVersion() != 2)
        verdict += "bundles in use of version " + std::to_string(installedVersion()) + "; ";
    if (readAll(PathTool::ABConfigPath_Persistent()) != args.newest) verdict += "not the newest list; ";
    // The game's first request after the update, its log-in, is made with the game's header.
    (void)header.Read();
    player.SaveNow();
    kit.runner.advance(2);
    for (const std::string& name : temporaries(args.data)) verdict += "a temporary file " + name + " stays; ";
    ProtoHeaderSource::Install(nullptr);
    // What went wrong is found in the game's warnings and errors.
    if (!verdict.empty())
        for (const plat::LogLine& line : kit.platform().log().lines())
            if (line.level >= plat::LogLevel::Warning) verdict += "\n  " + line.text.substr(0, 300);
    std::ofstream(args.verdictFile, std::ios::binary) << verdict;
    return 0;
}

const bool kRolesAdded = plat::test::addFreshRole("update-kill-play", playUntilKilled) &&
                         plat::test::addFreshRole("update-kill-restart", startAgain);

class UpdateKillServerTest : public launcher::test::KeyedSuite {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::StartServerIn(serverFolder.path() / "server", server));
        nlohmann::json config = nlohmann::json::parse(test::networkedConfig());
        config["RouterUrl"] = server->RouterUrl();
        config["ServerType"] = "release";
        kit.shipped.put("config/gameconfig.json", config.dump());
        // The game runs in processes of its own; this one checks what they leave on disk.
        PathTool::Reset();
        ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(config.dump(), "test").ok());
        std::vector<test::HotfixBundle> bundles;
        for (int i = 0; i < kBundles; ++i)
            bundles.push_back({"b" + std::to_string(i) + ".ab", bundleBytes(i, 2)});
        newest = test::PublishHotfixSet(serverFolder.path() / "server", keys_->privateKeyXml, 2, bundles);
        args.data = kit.data.path().string();
        args.shipped = kit.shipped.path().string();
        args.caFile = server->CaFile().string();
        args.routerUrl = server->RouterUrl();
        args.publicKey = keys_->publicKeyXml;
        args.newest = newest.ToJson();
        args.verdictFile = (serverFolder.path() / "verdict.txt").string();
    }
    void TearDown() override {
        if (server) server->Stop();
        GameConfig::ResetCurrent();
        PathTool::Reset();
    }

    plat::test::TempFolder serverFolder;
    std::unique_ptr<GameServer> server;
    test::AppTestKit kit;
    ABConfig newest;
    GameArgs args;
};

TEST_F(UpdateKillServerTest, AGameKilledAtRandomInstantsStartsOnAWholeSetWithItsArchive) {
    ASSERT_TRUE(kRolesAdded);
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The whole run takes about 0.3 s here: the instants fall before, in and after the update.
        const unsigned pauseMicros = std::uniform_int_distribution<unsigned>(0, 400'000)(random);
        {
            plat::test::FreshProcess game("update-kill-play", args.ToText());
            ASSERT_TRUE(game.started());
            ASSERT_TRUE(game.waitReady()) << "the game ended before its first save: " << game.status();
            usleep(pauseMicros);
            ASSERT_TRUE(plat::test::killedBySigkill(game.kill())) << "the game ended by itself";
        }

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
            // The first log-in's archive names no one yet; every later one names the account.
            const std::string named = stored->UserId.value_or("");
            EXPECT_TRUE(named.empty() || named == account.value()->UserId) << named;
        }

        fs::remove(args.verdictFile);
        args.gold = archive->Gold;
        plat::test::FreshProcess restart("update-kill-restart", args.ToText());
        ASSERT_TRUE(restart.started());
        const int restarted = restart.wait();
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0)
            << "the restart ended with " << restarted;
        ASSERT_TRUE(fs::exists(args.verdictFile));
        EXPECT_EQ(readAll(args.verdictFile), "");

        // The next seed starts from the shipped set again, with its archive.
        std::error_code ignored;
        fs::remove_all(saved(), ignored);
        fs::remove_all(PathTool::ABConfigPath_Persistent(), ignored);
        fs::remove_all(PathTool::DownloadAssetBundlePath_Download(), ignored);
    }
}

}  // namespace update_kill_server_test
}  // namespace m3
