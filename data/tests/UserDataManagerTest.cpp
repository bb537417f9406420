#include "data/UserDataManager.h"

#include "core/files/PathTool.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace m3 {
namespace {

class FakeUploader final : public ArchiveUploader {
public:
    bool IsLogin() const override { return loggedIn; }
    std::string ServerUserId() const override { return "server-id"; }
    void RequestUploadArchive(const std::string& archive, std::function<void(bool)> done) override {
        sent.push_back(archive);
        pending.push_back(std::move(done));
    }
    void answer(bool ok) {
        auto now = std::move(pending);
        pending.clear();
        for (auto& done : now) done(ok);
    }
    bool loggedIn = false;
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> pending;
};

class UserDataManagerTest : public ::testing::Test {
protected:
    UserDataManagerTest() { kit.startGame(); }

    UserDataManager& manager() {
        if (!manager_) {
            manager_ = &kit.scene().createRoot("UserDataManager").addComponent<UserDataManager>();
            manager_->SetDefaultsProvider([] {
                NewPlayerDefaults d;
                d.initGold = "100";
                d.maxEnergy = "5";
                d.defaultName = "Player";
                d.initProps = std::vector<Award>{};
                d.heads = {{"h_1", 1, ""}};
                return d;
            });
            manager_->SetUploader(uploader);
        }
        return *manager_;
    }
    void start() {
        const plat::TaskHandle init = manager().startTask(manager().AsyncInit());
        for (int i = 0; i < 3000 && init.isRunning(); ++i) frame();
        settle();
    }
    void seconds(double s) {
        for (int i = 0; i < int(s / 0.25); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            kit.runner.advance(1, 0.25);
        }
    }
    // Frames until no save is running or waiting (bounded); the worker's writes take real time.
    void settle() {
        for (int i = 0; i < 3000 && (manager().IsSaving() || manager().IsDirty()); ++i) frame();
        kit.runner.advance(2, 0.01);
    }
    void waitForSave() {
        for (int i = 0; i < 3000 && manager().IsSaving(); ++i) frame();
    }
    void frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kit.runner.advance(1, 0.01);
    }
    std::string path() const { return PathTool::UserDataPath(); }
    std::string file(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    UserData onDisk() const { return UserData::FromArchiveText(file(path())).value_or(UserData{}); }

    test::AppTestKit kit;
    std::shared_ptr<FakeUploader> uploader = std::make_shared<FakeUploader>();
    UserDataManager* manager_ = nullptr;
};

TEST_F(UserDataManagerTest, AFirstStartMakesANewPlayerAndWritesItWithoutUploading) {
    start();
    EXPECT_EQ(manager().GetUserData().Gold, 100);
    EXPECT_EQ(manager().GetUserData().UserId, "");
    EXPECT_EQ(onDisk().Gold, 100);
    EXPECT_EQ(onDisk().Head.CurrentHead, "h_1");
    seconds(130);
    EXPECT_TRUE(uploader->sent.empty());
}

TEST_F(UserDataManagerTest, ChangesOverManyFramesEndWithTheLastStateOnDiskAndThePreviousAsBackup) {
    start();
    for (int gold = 1; gold <= 30; ++gold) {
        manager().GetUserData().Gold = gold;
        manager().SetUserDataDirtyBase();
        kit.runner.advance(1, 0.01);
    }
    settle();
    EXPECT_EQ(onDisk().Gold, 30);
    const std::optional<UserData> backup = UserData::FromArchiveText(file(path() + ".bak"));
    ASSERT_TRUE(backup);
    EXPECT_LT(backup->Gold, 30);
}

TEST_F(UserDataManagerTest, AnUnreadableArchiveIsMovedAsideAndTheBackupIsRead) {
    UserData saved;
    saved.Gold = 777;
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    std::ofstream(path() + ".bak") << saved.ToArchiveText();
    std::ofstream(path()) << "{\"Gold\":";
    test::LogCapture log;
    start();
    EXPECT_EQ(manager().GetUserData().Gold, 777);
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path()))
        aside |= entry.path().filename().string().rfind("UserData.unreadable-", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_TRUE(log.contains("the unreadable archive was kept as"));
}

TEST_F(UserDataManagerTest, AnUnreadableArchiveWithoutBackupIsNeverReplacedByABlankRecord) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    std::ofstream(path()) << "{\"Gold\":\"lots\"}";
    test::LogCapture log;
    start();
    EXPECT_TRUE(log.contains("加载用户数据失败，data为空!"));
    EXPECT_FALSE(manager().IsDirty());
    kit.runner.advance(5, 0.01);
    EXPECT_FALSE(std::filesystem::exists(path()));  // moved aside, nothing written over it
}

TEST_F(UserDataManagerTest, AFailedSaveKeepsTheChangeAndIsWrittenLater) {
    start();
    std::filesystem::remove(path() + ".bak");
    std::filesystem::create_directory(path() + ".bak");  // the backup cannot be written
    test::LogCapture log;
    manager().GetUserData().Gold = 55;
    manager().SetUserDataDirtyBase();
    kit.runner.advance(1, 0.01);
    waitForSave();
    EXPECT_TRUE(log.contains("SaveArchive error,"));
    EXPECT_TRUE(manager().IsDirty());
    EXPECT_NE(onDisk().Gold, 55);
    std::filesystem::remove(path() + ".bak");
    settle();
    EXPECT_FALSE(manager().IsDirty());
    EXPECT_EQ(onDisk().Gold, 55);
}

TEST_F(UserDataManagerTest, UploadsFollowTheChangeCountAndAreStampedOnlyWhenAcknowledged) {
    start();
    manager().SetUserDataDirtyBase();
    seconds(130);  // two checks, not logged in
    EXPECT_TRUE(uploader->sent.empty());

    uploader->loggedIn = true;
    seconds(61);
    ASSERT_EQ(uploader->sent.size(), 1u);
    manager().SetUserDataDirtyBase();  // while the upload is in flight, in the same second
    uploader->answer(true);
    EXPECT_LT(manager().UploadedChangeCount(), manager().ChangeCount());
    seconds(61);
    ASSERT_EQ(uploader->sent.size(), 2u);  // the change is not lost
    uploader->answer(false);
    seconds(61);
    ASSERT_EQ(uploader->sent.size(), 3u);  // a failed upload is tried again
    uploader->answer(true);
    seconds(61);
    EXPECT_EQ(uploader->sent.size(), 3u);  // nothing new to send
}

TEST_F(UserDataManagerTest, EventRecordsAreStoredByTypeAndReadBackByCycle) {
    start();
    auto medal = std::make_unique<UserActivityInfo_Medal>();
    medal->cycling = 4;
    manager().SetUserActivityInfo(26, std::move(medal));
    EXPECT_TRUE(manager().IsDirty());
    EXPECT_NE(manager().GetUserActivityInfo(26), nullptr);
    EXPECT_NE(manager().GetUserActivityInfo(26, 4), nullptr);
    EXPECT_EQ(manager().GetUserActivityInfo(26, 5), nullptr);
    settle();
    UserData disk = onDisk();
    disk.DoNewActivityInfoCheck();
    EXPECT_NE(dynamic_cast<UserActivityInfo_Medal*>(disk.ActivityInfos.Find(26)), nullptr);
}

TEST_F(UserDataManagerTest, DeletingTheArchiveIsADeveloperSwitch) {
    start();
    manager().SetUserId("player-9");
    manager().GetUserData().Gold = 999;
    test::LogCapture log;
    manager().DeleteArchive();  // the shipped configuration is not the debug server type
    EXPECT_EQ(manager().GetUserData().Gold, 999);
    EXPECT_TRUE(log.contains("only on the debug server type"));
}

TEST(UserDataShuffleTest, ShuffleKeepsEveryElement) {
    std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
    std::uint32_t state = 7;
    auto rng = [&] { return state = state * 1103515245u + 12345u; };
    UserDataManager::Shuffle(items, rng);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace m3
