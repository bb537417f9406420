/*
 * Exercises how the player archive is loaded, saved, backed up, held and uploaded, with real files
 * on disk and a started game in each manager test. A test usually puts files in place or injects a
 * read fault, lets start() run the asynchronous load, changes the record, marks it dirty, and then
 * pumps frames until the save has landed. Game time comes from the test runner while the worker's
 * file access takes real time, so the helpers sleep a little for each frame they advance. The
 * fault hook and the size limit are static state of the reader, so small scope objects set them
 * and clear them again.
 */
#include "data/UserDataManager.h"

#include "data/EnergyDataManager.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/files/PathTool.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/BattleKeys.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace m3 {
namespace user_data_manager_test {

// Stands in for the server: it stores each archive it is sent and keeps the callback, so a test
// decides when, and with what result, an upload is acknowledged.
class FakeUploader final : public ArchiveUploader {
public:
    bool IsLogin() const override { return loggedIn; }
    std::string ServerUserId() const override { return "server-id"; }
    void RequestUploadArchive(const std::string& archive, std::function<void(bool)> done) override {
        sent.push_back(archive);
        pending.push_back(std::move(done));
    }
    void answer(bool ok) {
        // The callbacks are moved out before they run, so one that requests another upload adds to
        // an empty list instead of to the one being looped over. A request made that way waits for
        // the next answer().
        auto now = std::move(pending);
        pending.clear();
        for (auto& done : now) done(ok);
    }
    bool loggedIn = false;
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> pending;
};

// A disk that fails the reads of one file with EIO: failures times (negative: every read).
class FailingReads {
public:
    // The hook belongs to the reader, not to this object, so two of these cannot be active at
    // once. With failures = 2 the first two reads of the path return EIO and the third goes
    // through; -1 is never counted down, so it never reaches the 0 that ends the failures.
    FailingReads(std::string path, int failures) {
        plat::FileReader::setFaultHook(
            [path = std::move(path), left = failures](const std::filesystem::path& read) mutable {
                // The match is on the exact path text, so reads of the backup or of other files
                // are not disturbed.
                if (read.string() != path || left == 0) return 0;
                if (left > 0) --left;
                return EIO;
            });
    }
    ~FailingReads() { plat::FileReader::setFaultHook({}); }
    // A copy would clear the shared hook when it is destroyed, ending the fault while the first
    // object is still in scope.
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

// The reader's size limit for one test.
class ReadLimit {
public:
    explicit ReadLimit(std::uint64_t bytes) { plat::FileReader::setMaxBytes(bytes); }
    ~ReadLimit() { plat::FileReader::setMaxBytes(0); }
    ReadLimit(const ReadLimit&) = delete;
    ReadLimit& operator=(const ReadLimit&) = delete;
};

// Counts lines, not occurrences: a line that holds the text twice adds one.
std::size_t countLines(const test::LogCapture& log, std::string_view part) {
    std::size_t n = 0;
    for (const auto& line : log.lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

// A started game with a user data manager made on first use.
struct ArchiveGame {
    ArchiveGame() { kit.startGame(); }

    // Creation is delayed until the first call so that a test can lay out files, faults and
    // settings before the component exists. The scene owns the component and manager_ is not
    // reset, so a test that destroys the manager must not call this again.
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
    // Runs the load to its end and then lets the first write finish. The loop gives up after 3000
    // frames without reporting a failure, so a test that needs proof of completion must check for
    // it.
    void start() {
        const plat::TaskHandle init = manager().startTask(manager().AsyncInit());
        for (int i = 0; i < 3000 && init.isRunning(); ++i) frame();
        settle();
    }
    // Advances game time in quarter-second frames: seconds(130) makes 520 frames and sleeps for
    // only about 0.16 real seconds. A span below 0.25 rounds down to no frame at all.
    void seconds(double s) {
        for (int i = 0; i < int(s / 0.25); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            kit.runner.advance(1, 0.25);
        }
    }
    // Frames until no save is running or waiting (bounded); the worker's writes take real time.
    void settle() {
        // A held archive can stay dirty for the rest of the run because nothing may be written, so
        // the dirty flag counts only while there is no hold. Without that condition each call on a
        // held archive would use up all 3000 frames.
        for (int i = 0;
             i < 3000 && (manager().IsSaving() || (manager().IsDirty() && !manager().IsArchiveHeld())); ++i)
            frame();
        kit.runner.advance(2, 0.01);
    }
    // Unlike settle(), this ignores the dirty flag, so a test can look at the state right after a
    // failed save, before the retry.
    void waitForSave() {
        for (int i = 0; i < 3000 && manager().IsSaving(); ++i) frame();
    }
    void frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kit.runner.advance(1, 0.01);
    }
    std::string path() const { return PathTool::UserDataPath(); }
    // Reads with a plain stream and not through the reader, so an injected fault or size limit
    // does not affect what the test sees. A missing file gives an empty string.
    std::string file(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Text that is missing or does not parse turns into a default record, so compare against a
    // value that a default record does not have.
    UserData onDisk() const { return UserData::FromArchiveText(file(path())).value_or(UserData{}); }
    void put(const std::string& p, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Levels 1 to 40 have three stars and level 41 is open without any, which agrees with a
    // highest passed level of 40. The text is the same on each call, so tests use it again to
    // check that a file was not altered.
    static std::string progress() {
        UserData saved;
        saved.Gold = 777;
        saved.MaxPassLevelId = 40;
        for (std::int32_t id = 1; id <= 41; ++id)
            saved.LevelDatas[id] = LevelData{id, id <= 40 ? 3 : 0, 100, 0};
        return saved.ToArchiveText();
    }
    // Two changes, each given the frames and seconds a save needs.
    void twoSaves() {
        // Two saves matter because the first would move the old archive to the backup and the
        // second would replace that backup too. If both files survive this, no save got through.
        for (int gold : {5, 6}) {
            manager().GetUserData().Gold = gold;
            manager().SetUserDataDirtyBase();
            settle();
            seconds(2);
        }
    }
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared as a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::AppTestKit kit;
    std::shared_ptr<FakeUploader> uploader = std::make_shared<FakeUploader>();
    // Not owned: the component lives in the kit's scene.
    UserDataManager* manager_ = nullptr;
};

class UserDataManagerTest : public ::testing::Test, public ArchiveGame {};

TEST_F(UserDataManagerTest, AFirstStartMakesANewPlayerAndWritesItWithoutUploading) {
    start();
    EXPECT_EQ(manager().GetUserData().Gold, 100);
    EXPECT_EQ(manager().GetUserData().UserId, "");
    EXPECT_EQ(onDisk().Gold, 100);
    EXPECT_EQ(onDisk().Head.CurrentHead, "h_1");
    // Long enough for two upload checks, which come about once a minute; the uploader is not
    // logged in here.
    seconds(130);
    EXPECT_TRUE(uploader->sent.empty());
}

TEST_F(UserDataManagerTest, ChangesOverManyFramesEndWithTheLastStateOnDiskAndThePreviousAsBackup) {
    start();
    for (int gold = 1; gold <= 30; ++gold) {
        manager().GetUserData().Gold = gold;
        manager().SetUserDataDirtyBase();
        // One frame per change without waiting, so saves overlap with later changes and several
        // changes may share one write.
        kit.runner.advance(1, 0.01);
    }
    settle();
    EXPECT_EQ(onDisk().Gold, 30);
    const std::optional<UserData> backup = UserData::FromArchiveText(file(path() + ".bak"));
    ASSERT_TRUE(backup);
    // Which value the backup holds depends on how fast the worker was, so the test asks only for
    // an older state than the last.
    EXPECT_LT(backup->Gold, 30);
}

TEST_F(UserDataManagerTest, AnUnreadableArchiveIsMovedAsideAndTheBackupIsRead) {
    UserData saved;
    saved.Gold = 777;
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before the game starts.
    std::ofstream(path() + ".bak") << saved.ToArchiveText();
    std::ofstream(path()) << "{\"Gold\":";
    test::LogCapture log;
    start();
    EXPECT_EQ(manager().GetUserData().Gold, 777);
    bool aside = false;
    // The rest of the name varies, so only its beginning is compared; rfind with position 0 is a
    // starts-with test.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path()))
        aside |= entry.path().filename().string().rfind("UserData.unreadable-", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_TRUE(log.contains("the unreadable archive was kept as"));
}

TEST_F(UserDataManagerTest, AnUnreadableArchiveWithoutBackupIsNeverReplacedByABlankRecord) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    // Valid JSON, but a counter holding text makes the whole archive unreadable.
    std::ofstream(path()) << "{\"Gold\":\"lots\"}";
    test::LogCapture log;
    start();
    // The message says that loading the user data failed and that the data is empty.
    EXPECT_TRUE(log.contains("加载用户数据失败，data为空!"));
    // A clean record is what keeps the save from running; if it were dirty, the frames that follow
    // could write a blank archive.
    EXPECT_FALSE(manager().IsDirty());
    kit.runner.advance(5, 0.01);
    EXPECT_FALSE(std::filesystem::exists(path()));  // moved aside, nothing written over it
}

TEST_F(UserDataManagerTest, AFailedSaveKeepsTheChangeAndIsWrittenLater) {
    start();
    std::filesystem::remove(path() + ".bak");
    // A folder at the backup's path makes that write fail, and since the backup comes before the
    // archive, the archive on disk keeps its old value.
    std::filesystem::create_directory(path() + ".bak");  // the backup cannot be written
    test::LogCapture log;
    manager().GetUserData().Gold = 55;
    manager().SetUserDataDirtyBase();
    // One frame is enough to start the save; the wait after it ends with the failed attempt, not
    // with the retry.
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

TEST_F(UserDataManagerTest, AReadErrorThatPassesWithinTheRetriesLoadsTheArchive) {
    put(path(), ArchiveGame::progress());
    // Two failed reads and then a good one: the load must try at least three times before it holds
    // the archive.
    FailingReads disk(path(), 2);
    start();
    EXPECT_FALSE(manager().IsArchiveHeld());
    EXPECT_EQ(manager().GetUserData().Gold, 777);
    EXPECT_EQ(manager().GetUserData().MaxPassLevelId, 40);
}

// Archives the reader refuses: each is left exactly as it was through a start, two saves, a
// pause and a quit, the run goes on in memory, the player is told once, and nothing is uploaded.
TEST(UserDataManagerArchiveTest, AnArchiveTheReaderRefusesIsHeldUntouchedAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        EArchiveHold hold;
    };
    const Case cases[] = {
        {"every read fails with EIO", EArchiveHold::Unreadable},
        {"a folder at the archive's path", EArchiveHold::NotAFile},
        {"larger than the read limit", EArchiveHold::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveGame fresh;  // a game of its own for each case
        // put() creates the missing folders, so writing an empty file and removing it leaves an
        // empty folder for the case to fill.
        fresh.put(fresh.path() + ".bak", "");
        std::filesystem::remove(fresh.path() + ".bak");
        std::optional<FailingReads> disk;
        std::optional<ReadLimit> limit;
        if (c.hold == EArchiveHold::NotAFile) {
            std::filesystem::create_directories(fresh.path());
            // The file inside would show if the folder had been emptied, replaced or moved.
            fresh.put(fresh.path() + "/inside", "kept");
        } else {
            fresh.put(fresh.path(), ArchiveGame::progress());
        }
        if (c.hold == EArchiveHold::Unreadable) disk.emplace(fresh.path(), -1);
        // One byte less than the archive, so the file is over the limit by the smallest amount
        // possible.
        if (c.hold == EArchiveHold::TooLarge) limit.emplace(ArchiveGame::progress().size() - 1);
        test::LogCapture log;
        // Logged in on purpose: otherwise the empty upload list at the end would prove nothing
        // about the hold.
        fresh.uploader->loggedIn = true;
        fresh.start();
        EXPECT_EQ(fresh.manager().GetArchiveHold(), c.hold);
        EXPECT_EQ(fresh.manager().GetUserData().Gold, 100);  // a player for this run
        fresh.twoSaves();
        fresh.seconds(130);
        fresh.manager().SaveNow();
        GameManager::instance()->QuitGame();
        // The fault and the limit stay active through the quit, so the last save also meets the
        // refused archive.
        disk.reset();
        limit.reset();
        if (c.hold == EArchiveHold::NotAFile) {
            EXPECT_TRUE(std::filesystem::is_directory(fresh.path()));
            EXPECT_EQ(fresh.file(fresh.path() + "/inside"), "kept");
        } else {
            EXPECT_EQ(fresh.file(fresh.path()), ArchiveGame::progress());
        }
        // With only this name left there is also no copy moved aside and no temporary file.
        EXPECT_EQ(fresh.folderNames(), (std::vector<std::string>{"UserData"}));  // no backup rotated in
        EXPECT_EQ(countLines(log, "is left as it is"), 1u);
        EXPECT_EQ(countLines(log, "SaveArchive error"), 0u);  // no save retried each second
        EXPECT_TRUE(fresh.uploader->sent.empty());
    }
}

TEST_F(UserDataManagerTest, ABackupTheReaderRefusesIsHeldWhenTheArchiveIsGone) {
    put(path() + ".bak", ArchiveGame::progress());
    // The archive itself is absent, so the load falls back to the backup and each read of it
    // fails. Treating this as a first start would let later saves replace the only copy of the
    // player's progress.
    FailingReads disk(path() + ".bak", -1);
    start();
    EXPECT_EQ(manager().GetArchiveHold(), EArchiveHold::Unreadable);
    twoSaves();
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"UserData.bak"}));
}

TEST_F(UserDataManagerTest, ASaveThatCannotReadTheOldArchiveNeverWritesOverIt) {
    put(path(), ArchiveGame::progress());
    start();
    ASSERT_EQ(manager().GetUserData().Gold, 777);
    const std::string before = file(path());
    // The fault starts only after a good load. A save has to read the old archive to make the
    // backup, so from here on it cannot keep the previous state and must not write.
    FailingReads disk(path(), -1);
    twoSaves();
    // Time for later attempts, which must not write either.
    seconds(5);
    EXPECT_EQ(manager().GetArchiveHold(), EArchiveHold::Unreadable);
    EXPECT_EQ(file(path()), before);
    EXPECT_FALSE(std::filesystem::exists(path() + ".bak"));
}

TEST_F(UserDataManagerTest, ASaveOverTheReadLimitIsRefusedAndTheFileKept) {
    start();
    const std::string before = file(path());
    // Leaves room for 10 more bytes, while the name grows from the 6 letters of the default to
    // 200. Such a file could be written but would be refused by the next load.
    ReadLimit limit(before.size() + 10);
    manager().GetUserData().UserName = std::string(200, 'n');
    manager().SetUserDataDirtyBase();
    settle();
    EXPECT_EQ(manager().GetArchiveHold(), EArchiveHold::TooLarge);
    EXPECT_EQ(file(path()), before);
}

TEST_F(UserDataManagerTest, ArchivesMovedAsideNeverReplaceOneAnother) {
    start();
    // A fixed clock gives the three unreadable archives the same time in their names, so only a
    // further distinction keeps one from replacing another.
    manager().SetServerNow([] { return std::int64_t(1700000000); });
    for (const char* bad : {"{\"Gold\":", "{\"Gold\":[", "not json"}) {
        put(path(), bad);
        manager().LoadUserData();
    }
    std::vector<std::string> kept;
    for (const std::string& name : folderNames())
        if (name.rfind("UserData.unreadable-1700000000", 0) == 0)
            kept.push_back(file(path() + name.substr(8)));
    std::sort(kept.begin(), kept.end());
    // In sorted order "n" comes before "{", and the shorter of the two broken objects comes before
    // the longer one it begins.
    EXPECT_EQ(kept, (std::vector<std::string>{"not json", "{\"Gold\":", "{\"Gold\":["}));
}

// A change marked while a save runs reaches the disk at once when the game is paused, quits or
// is torn down, and the running save's older copy never lands over it.
TEST(UserDataManagerArchiveTest, APauseAQuitOrATeardownWritesTheChangeMarkedDuringASave) {
    const char* ways[] = {"pause", "quit", "application teardown", "manager teardown"};
    // The loop variable is a std::string so that the comparisons below compare text and not
    // pointers.
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        ArchiveGame fresh;
        fresh.start();
        fresh.manager().GetUserData().Gold = 1;
        fresh.manager().SetUserDataDirtyBase();
        fresh.kit.runner.advance(1, 0.01);
        // The test means something only if the save with Gold = 1 is still running when the second
        // change is marked.
        ASSERT_TRUE(fresh.manager().IsSaving());
        fresh.manager().GetUserData().Gold = 2;
        fresh.manager().SetUserDataDirtyBase();
        GameManager* game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        const std::string archive = fresh.path();  // the folders are forgotten with the application
        const auto goldOnDisk = [&] {
            return UserData::FromArchiveText(fresh.file(archive)).value_or(UserData{}).Gold;
        };
        if (way == "pause") game->OnApplicationPause(true);
        if (way == "quit") game->QuitGame();
        if (way == "application teardown") game->destroyImmediate();
        const bool managerGone = way == "manager teardown";
        // The helper's pointer dangles after this, so what follows reads the disk through the
        // saved path and leaves the manager alone.
        if (managerGone) fresh.manager().destroyImmediate();
        EXPECT_EQ(goldOnDisk(), 2);
        // Gives a late worker real time and frames to finish; if its copy with Gold = 1 could
        // still land, the second check would see it.
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            fresh.kit.runner.advance(1, 0.01);
        }
        EXPECT_EQ(goldOnDisk(), 2);
    }
}

// A player archive of 200,000 level records (6 MB) loads whole; its object once cost n * n to read.
TEST_F(UserDataManagerTest, AnArchiveOfTwoHundredThousandLevelsLoadsWhole) {
    constexpr std::int32_t kLevels = 200000;
    UserData saved;
    // One less than the number of records, so level 200000 counts as unlocked and fits the stored
    // data before the check lowers it.
    saved.MaxPassLevelId = kLevels - 1;
    // The score equals the level number, so any single record can be checked for having landed
    // under the right key.
    for (std::int32_t id = 1; id <= kLevels; ++id) saved.LevelDatas[id] = LevelData{id, 3, id, 0};
    put(path(), saved.ToArchiveText());
    // The read takes seconds under the sanitizers: frames until it is adopted (bounded).
    const plat::TaskHandle init = manager().startTask(manager().AsyncInit());
    // At a millisecond or more per frame this allows at least two minutes.
    for (int i = 0; i < 120000 && init.isRunning(); ++i) frame();
    ASSERT_FALSE(init.isRunning());
    // Read whole; the level check holds the highest playable level to its 100,000.
    const UserData& loaded = manager().GetUserData();
    ASSERT_EQ(loaded.LevelDatas.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(loaded.LevelDatas.at(kLevels).Score, kLevels);
    EXPECT_EQ(loaded.LevelDatas.at(12345).Score, 12345);
    EXPECT_EQ(loaded.MaxUnlockLevelId(), 100000);
}

// 2.2 million members (66 MB, within the read limit) are read on a worker; quitting meanwhile
// stops the read instead of waiting for it, and the file is left as it is.
TEST(UserDataManagerArchiveTest, QuittingWhileAHugeArchiveIsReadStopsTheReadAndKeepsTheFile) {
    ArchiveGame game;
    std::string text = R"({"Gold":{"Value":5},"Padding":{)";
    constexpr int kMembers = 2200000;
    text.reserve(static_cast<std::size_t>(kMembers) * 30 + 64);
    char member[40];
    for (int i = 0; i < kMembers; ++i) {
        // A member takes at most 28 characters with its comma, so the 40-byte buffer never cuts
        // one short and n is the true length. 2,200,000 of them come to about 61.6 million bytes,
        // above the 60 million asserted below.
        const int n = std::snprintf(member, sizeof member, "%s\"padding_member_%08d\":1", i ? "," : "", i);
        text.append(member, static_cast<std::size_t>(n));
    }
    text += "}}";
    ASSERT_LT(text.size(), UserDataManager::MaxArchiveBytes());
    ASSERT_GT(text.size(), 60u * 1000 * 1000);
    game.put(game.path(), text);
    const plat::TaskHandle init = game.manager().startTask(game.manager().AsyncInit());
    Loom* loom = Loom::Instance();
    ASSERT_NE(loom, nullptr);
    // These frames do not sleep: the read must be caught while it is running, and it starts within
    // a few frames.
    for (int i = 0; i < 3 && loom->RunningCount() == 0; ++i) game.kit.runner.advance(1, 0.01);
    ASSERT_EQ(loom->RunningCount(), 1);  // the read is under way
    loom->destroyImmediate();            // as the game's end does: returns once the worker stops
    EXPECT_TRUE(init.isRunning());       // never adopted: the follow-up was dropped
    EXPECT_EQ(game.file(game.path()).size(), text.size());
    EXPECT_EQ(game.folderNames(), std::vector<std::string>{"UserData"});
}

TEST_F(UserDataManagerTest, UploadsFollowTheChangeCountAndAreStampedOnlyWhenAcknowledged) {
    start();
    manager().SetUserDataDirtyBase();
    seconds(130);  // two checks, not logged in
    EXPECT_TRUE(uploader->sent.empty());

    uploader->loggedIn = true;
    // Just over one check interval, so one upload goes out; it carries the change made while
    // logged out.
    seconds(61);
    ASSERT_EQ(uploader->sent.size(), 1u);
    manager().SetUserDataDirtyBase();  // while the upload is in flight, in the same second
    uploader->answer(true);
    // The acknowledgement covers the count at the time of sending. If the archive went out at
    // count n and the change made it n + 1, the stamp is n, so the next check sends again.
    // Stamping the current count would lose that change.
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
    // Ownership of the record moves to the manager; medal is null afterwards.
    manager().SetUserActivityInfo(26, std::move(medal));
    EXPECT_TRUE(manager().IsDirty());
    EXPECT_NE(manager().GetUserActivityInfo(26), nullptr);
    EXPECT_NE(manager().GetUserActivityInfo(26, 4), nullptr);
    // A lookup with a cycle must match the stored one: the record has cycle 4, so 5 finds nothing
    // although the event is there.
    EXPECT_EQ(manager().GetUserActivityInfo(26, 5), nullptr);
    settle();
    // Reads the file again into a separate record, so the type found below comes from the stored
    // event id and not from the object in memory.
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
    // A deletion would have brought back the new player's 100.
    EXPECT_EQ(manager().GetUserData().Gold, 999);
    EXPECT_TRUE(log.contains("only on the debug server type"));
}

TEST(UserDataShuffleTest, ShuffleKeepsEveryElement) {
    std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
    std::uint32_t state = 7;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same order on each
    // run.
    auto rng = [&] { return state = state * 1103515245u + 12345u; };
    UserDataManager::Shuffle(items, rng);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---- What an earlier run left ----

TEST_F(UserDataManagerTest, ALifeStakedByALevelAKilledRunLeftIsTakenOnceAtTheNextStart) {
    UserData saved;
    saved.Energy = 5;
    put(path(), saved.ToArchiveText());
    BattleKeys::SetBattleEnergyFlag(true);  // a level was started, then the process was killed
    // The energy manager is a single shared instance, so what an earlier test left in it has to go
    // before this one installs its own.
    EnergyDataManager::ResetInstance();
    manager().InstallEnergy(EnergyDataManager::Instance(), UserDataManager::EnergyParameters{5, 1800});
    start();
    // The archive held 5 and the stake is one life.
    EXPECT_EQ(manager().GetEnergyCount(), 4);
    EXPECT_FALSE(BattleKeys::GetBattleEnergyFlag());
    EXPECT_FALSE(kit.platform().prefs().isDirty());  // the cleared flag is written before the life goes
    settle();
    EXPECT_EQ(onDisk().Energy, 4);
    // A record adopted later in the run (the server's) takes nothing, nor does a level started in
    // this run lose its stake to it.
    manager().LoadUserData(onDisk(), false);
    EXPECT_EQ(manager().GetEnergyCount(), 4);
    BattleKeys::SetBattleEnergyFlag(true);
    manager().LoadUserData(onDisk(), false);
    EXPECT_EQ(manager().GetEnergyCount(), 4);
    EXPECT_TRUE(BattleKeys::GetBattleEnergyFlag());
}

TEST(UserDataManagerStarAdvertTest, ACountInTheSettingsMovesIntoTheArchiveTheLargerWinning) {
    // The third case has zero on both sides: the key must disappear from the settings even when
    // there is nothing to move.
    const struct { std::int32_t archived, inSettings, expected; } cases[] = {{3, 7, 7}, {9, 7, 9}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.archived) + " archived, " + std::to_string(c.inSettings) +
                     " in the settings");
        ArchiveGame fresh;
        UserData saved;
        saved.BattleAddStarAdsGiftIndex = c.archived;
        fresh.put(fresh.path(), saved.ToArchiveText());
        AdvertKeys::SetBattleAddStarAdsGiftIndex(c.inSettings);  // where an older version kept it
        fresh.start();
        EXPECT_EQ(fresh.manager().GetBattleAddStarAdsGiftIndex(), c.expected);
        fresh.settle();
        EXPECT_EQ(fresh.onDisk().BattleAddStarAdsGiftIndex, c.expected);
        EXPECT_FALSE(AdvertKeys::HasBattleAddStarAdsGiftIndex());  // read once: the archive holds it
        fresh.manager().SetBattleAddStarAdsGiftIndex(c.expected + 1);
        // The disk is read right after this call without a frame in between, so SaveNow must have
        // finished writing when it returns.
        fresh.manager().SaveNow();
        EXPECT_EQ(fresh.onDisk().BattleAddStarAdsGiftIndex, c.expected + 1);
        EXPECT_FALSE(AdvertKeys::HasBattleAddStarAdsGiftIndex());
    }
}

TEST_F(UserDataManagerTest, WritesAKilledRunLeftUnfinishedAreRemovedAtTheNextStart) {
    put(path(), ArchiveGame::progress());
    const std::string dir = std::filesystem::path(path()).parent_path().string();
    put(dir + "/.UserData.tmp-a1B2c3", "half an archive");
    put(dir + "/.UserData.bak.tmp-Zx9Yw8", "half a backup");  // the backup is written first
    put(dir + "/.UserData.tmp-longer-than-a-temporary", "not ours");
    // The suffix has six letters like those of the two leftovers above, so the name alone would
    // match; only the file type tells it apart.
    std::filesystem::create_directories(dir + "/.UserData.tmp-Folder");  // not a regular file: kept
    start();
    EXPECT_EQ(manager().GetUserData().Gold, 777);
    const std::vector<std::string> names = folderNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), ".UserData.tmp-a1B2c3"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".UserData.bak.tmp-Zx9Yw8"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".UserData.tmp-longer-than-a-temporary"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".UserData.tmp-Folder"), 1);
}

}  // namespace user_data_manager_test
}  // namespace m3
