#include "data/UserDataManager.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/tests/KillHarness.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace m3 {
namespace user_data_manager_kill_test {

// A name that grows the archive to a few hundred kilobytes, so that a kill often lands mid-write,
// and that tells which round wrote it.
std::string payload(int round) {
    return std::string(300000, static_cast<char>('a' + round % 26)) + std::to_string(round);
}

// Process-wide services clean before a game is made and after it is gone.
struct CleanServices {
    CleanServices() { test::resetCoreServices(); }
    ~CleanServices() { test::resetCoreServices(); }
    CleanServices(const CleanServices&) = delete;
    CleanServices& operator=(const CleanServices&) = delete;
};

// A started game on root/data (the shipped configuration in root/shipped) with a user data
// manager that has loaded its archive. It makes no folders of its own: a killed child leaves
// nothing behind outside root.
class GameOn {
public:
    explicit GameOn(const std::filesystem::path& root) : runner_(options(root)) {
        registerCoreTypes(runner_.platform().types());
        plat::Scene& scene = runner_.platform().scenes().activeScene();
        scene.createRoot("RootCanvas").addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        runner_.advance(2);
        manager_ = &scene.createRoot("UserDataManager").addComponent<UserDataManager>();
        manager_->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "0";
            d.maxEnergy = "5";
            d.defaultName = payload(0);
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        const plat::TaskHandle init = manager_->startTask(manager_->AsyncInit());
        for (int i = 0; i < 3000 && init.isRunning(); ++i) frame();
    }
    void frame() {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        runner_.advance(1, 0.01);
    }
    UserDataManager& manager() { return *manager_; }

    static void prepare(const std::filesystem::path& root) {
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "shipped/config");
        std::ofstream(root / "shipped/config/gameconfig.json", std::ios::binary) << test::shippedGameConfig();
    }

private:
    static plat::PlatformOptions options(const std::filesystem::path& root) {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = root / "data";
        o.streamingAssetsPath = root / "shipped";
        return o;
    }
    CleanServices clean_;
    plat::HeadlessRunner runner_;
    UserDataManager* manager_ = nullptr;
};

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The archive on disk is one whole round, as is the backup when there is one.
int expectWholeArchive(const std::filesystem::path& folder) {
    const std::optional<UserData> archive = UserData::FromArchiveText(read(folder / "UserData"));
    EXPECT_TRUE(archive) << "the archive is not whole";
    if (!archive) return -1;
    EXPECT_EQ(archive->UserName, payload(archive->Gold));
    if (std::filesystem::exists(folder / "UserData.bak")) {
        const std::optional<UserData> backup = UserData::FromArchiveText(read(folder / "UserData.bak"));
        EXPECT_TRUE(backup) << "the backup is not whole";
        if (backup) {
            EXPECT_LE(backup->Gold, archive->Gold);
        }
    }
    return archive->Gold;
}

TEST(UserDataManagerKillTest, AKillAtAnyInstantWhileSavingLeavesTheLastOrTheNewArchive) {
    test::TempFolder root;
    GameOn::prepare(root.path());
    const std::filesystem::path data = root.path() / "data";
    std::mt19937 random(20261228);
    std::uniform_int_distribution<unsigned> pause(0, 150000);  // microseconds
    int lastGold = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        SCOPED_TRACE(attempt);
        const int status = plat::test::killWhileWriting(
            [&](const std::function<void()>& ready) {
                GameOn game(root.path());
                UserDataManager& manager = game.manager();
                const std::filesystem::path archive = data / "UserData";
                std::error_code ec;
                const auto before = std::filesystem::last_write_time(archive, ec);
                bool told = false;
                for (int round = manager.GetUserData().Gold + 1;; ++round) {
                    manager.GetUserData().Gold = round;
                    manager.GetUserData().UserName = payload(round);
                    manager.SetUserDataDirtyBase();
                    game.frame();
                    // Once this run has written a round, the kill may come at any instant.
                    if (!told && std::filesystem::last_write_time(archive, ec) != before && !ec) {
                        told = true;
                        ready();
                    }
                }
            },
            pause(random));
        ASSERT_TRUE(plat::test::killedBySigkill(status));
        const int gold = expectWholeArchive(data);
        EXPECT_GE(gold, lastGold);  // never an older round than the one already seen
        {
            GameOn next(root.path());  // the next start loads that round
            EXPECT_FALSE(next.manager().IsArchiveHeld());
            EXPECT_EQ(next.manager().GetUserData().Gold, gold);
            EXPECT_EQ(next.manager().GetUserData().UserName, payload(gold));
        }
        lastGold = gold;
    }
    EXPECT_GT(lastGold, 0);
}

}  // namespace user_data_manager_kill_test
}  // namespace m3
