/*
 * Drives the package download through its states against a local content server, from the
 * announcement to the call that hands the file to the installer. The fixture holds the facts the
 * manager asks for (platform, announced record, free space) and records state messages and MD5
 * errors, so a test changes a field and then checks what the manager did. Most of the flow goes
 * through announce(), which must settle before download() is called. Requests seen by the server
 * and calls seen by the native bridge serve as evidence next to the states.
 */
#include "launcher/APKDownloadManager.h"

#include "launcher/tests/ContentServerKit.h"

#include "net/api/tests/ServerClientTestKit.h"

#include "core/app/MessageDispatcher.h"
#include "core/files/PathTool.h"
#include "core/util/Util.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace m3::launcher {
namespace a_p_k_download_manager_test {

using test::ContentServerKit;
using test::md5Hex;

// The manager is built with a valid announcement in place: version 9.0.0, the package's address
// and its right MD5. A test spoils one of these before it announces. The listeners and facts read
// the fixture's fields when they are called, so changes to android, diskLeft or record take effect
// in the middle of a test.
class APKDownloadManagerTest : public m3::test::ServerClientTest {
protected:
    APKDownloadManagerTest() {
        start();
        Util::SetDiskLeftSizeSource([this] { return diskLeft; });
        content.put("/apk/game.apk", package);
        record->config.max_version = "9.0.0";
        record->config.url = content.url("/apk/game.apk");
        record->config.md5 = md5Hex(package);
        // The listener records the state the manager holds when the message arrives, not something
        // carried in the message, so manager must point at the live component whenever a message
        // can be sent.
        MessageDispatcher::AddListener(APKDownloadManager::kStateChange,
                                       MessageHandler::Keyed(this, "state", [this](const IMessage&) {
                                           states.push_back(manager->CurrentApkDownloadState());
                                       }));
        MessageDispatcher::AddListener(
            APKDownloadManager::kMd5Error,
            MessageHandler::Keyed(this, "md5", [this](const IMessage&) { ++md5Errors; }));
        manager = &kit.scene().createRoot("APKDownloadManager").addComponent<APKDownloadManager>();
        manager->SetFacts({[this] { return android; }, [this] { return record; }});
        frames(2);
    }
    // The source captured this fixture, so it has to be dropped before the fixture's fields are
    // gone.
    ~APKDownloadManagerTest() override { Util::SetDiskLeftSizeSource(nullptr); }

    void putFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The announcement, and the state it settles in.
    EApkDownloadState announce() {
        manager->SetApkDwonloadInfo();
        // The state alone can't end the wait: it is still None until the size request begins, and
        // None already differs from GetApkSize. Asking for a HEAD hit as well closes that gap, and
        // the extra frames let the answer and the check of a file on disk settle.
        waitFor([&] {
            return manager->CurrentApkDownloadState() != EApkDownloadState::GetApkSize &&
                   content.count("/apk/game.apk", "HEAD") > 0;
        });
        frames(20);
        return manager->CurrentApkDownloadState();
    }
    EApkDownloadState download() {
        manager->DownloadApk();
        waitFor([&] { return manager->CurrentApkDownloadState() != EApkDownloadState::Downloading; });
        frames(20);
        return manager->CurrentApkDownloadState();
    }
    // Reads the calls recorded by the test platform's bridge, filtered to the installer's class
    // and method, so no real installer is needed.
    std::vector<plat::NativeBridge::Call> installs() {
        return kit.platform().bridge().callsTo(APKDownloadManager::kInstallerClass,
                                               APKDownloadManager::kInstallMethod);
    }

    ContentServerKit content{server.cert};
    // 20,003 bytes; the last byte offset is therefore 20002, which the range test relies on.
    const std::string package = std::string(20000, 'p') + "end";
    std::shared_ptr<Activity_NewVersion> record = std::make_shared<Activity_NewVersion>();
    bool android = true;
    std::uint64_t diskLeft = std::uint64_t{1} << 30;
    std::vector<EApkDownloadState> states;
    int md5Errors = 0;
    APKDownloadManager* manager = nullptr;
};

TEST_F(APKDownloadManagerTest, AnAnnouncedVersionThatIsNotNewerChangesNothing) {
    for (const char* version : {"1.0.0", "1.0", "0.9.9"}) {
        SCOPED_TRACE(version);
        record->config.max_version = version;
        manager->SetApkDwonloadInfo();
        frames(20);
        EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::None);
    }
    EXPECT_TRUE(states.empty());
    // The version is compared before the size is asked, so a version that is not newer costs no
    // request.
    EXPECT_EQ(content.count("/apk/game.apk", "HEAD"), 0);
}

// Size is judged first, then the MD5 where the size is exact. A shorter file counts as a partial
// download: its 7000 bytes are reported as already there, yet nothing is left at the final path. A
// longer file or a wrong MD5 starts again from 0.
TEST_F(APKDownloadManagerTest, WhatIsOnDiskDecidesTheStateAtTheAnnouncement) {
    const std::string path = APKDownloadManager::ApkPath();
    const struct {
        const char* what;
        std::optional<std::string> file;
        EApkDownloadState state;
        bool fileKept;
        std::uint64_t already;
    } cases[] = {
        {"no file", std::nullopt, EApkDownloadState::CanDownload, false, 0},
        {"a shorter file", package.substr(0, 7000), EApkDownloadState::Stop, false, 7000},
        {"the exact size and MD5", package, EApkDownloadState::Complete, true, package.size()},
        {"the exact size, another MD5", std::string(package.size(), 'q'), EApkDownloadState::CanDownload,
         false, 0},
        {"a longer file", package + "x", EApkDownloadState::CanDownload, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the whole folder also clears what the previous case left beside the final path,
        // which could otherwise be taken for a partial download.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        if (c.file) putFile(path, *c.file);
        // Each case needs a manager with no earlier state. The old one goes first and gets two
        // frames to finish, and the states are cleared after that, so the record holds the new
        // manager's messages alone.
        manager->node().destroy();
        frames(2);
        states.clear();
        manager = &kit.scene().createRoot("APKDownloadManager").addComponent<APKDownloadManager>();
        manager->SetFacts({[this] { return android; }, [this] { return record; }});
        EXPECT_EQ(announce(), c.state);
        EXPECT_EQ(std::filesystem::exists(path), c.fileKept);
        EXPECT_EQ(manager->GetAlreadyDownloadSize(), c.already);
        EXPECT_EQ(manager->GetApkSize(), package.size());
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), EApkDownloadState::GetApkSize);
        EXPECT_EQ(states.back(), c.state);
    }
}

TEST_F(APKDownloadManagerTest, AResumedDownloadAsksTheRangeFromThePartialLengthAndEndsComplete) {
    putFile(APKDownloadManager::ApkPath(), package.substr(0, 7000));
    ASSERT_EQ(announce(), EApkDownloadState::Stop);
    EXPECT_EQ(download(), EApkDownloadState::Complete);
    const std::vector<ContentServerKit::Hit> hits = content.hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().method, "GET");
    // Both ends of an HTTP range are inclusive, so the request reads bytes=7000-20002 for the
    // remaining 13,003 bytes.
    EXPECT_EQ(hits.back().range, "bytes=7000-" + std::to_string(package.size() - 1));
    EXPECT_EQ(m3::test::readFile(APKDownloadManager::ApkPath()), package);
    const std::vector<EApkDownloadState> expected = {EApkDownloadState::GetApkSize, EApkDownloadState::Stop,
                                                     EApkDownloadState::Downloading,
                                                     EApkDownloadState::Complete};
    // Comparing the whole sequence also shows that no state message is repeated while the bytes
    // arrive.
    EXPECT_EQ(states, expected);
}

TEST_F(APKDownloadManagerTest, AnUpperCaseServerMd5IsAccepted) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : record->config.md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    EXPECT_EQ(download(), EApkDownloadState::Complete);
}

TEST_F(APKDownloadManagerTest, AMismatchAfterTheDownloadDeletesTheFileAndAllowsAnotherTry) {
    content.corrupt("/apk/game.apk");
    // The announcement can't notice the damage, since it asks for the size without the content;
    // the mismatch shows after the transfer.
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    EXPECT_EQ(md5Errors, 0);
    EXPECT_EQ(download(), EApkDownloadState::CanDownload);
    EXPECT_EQ(md5Errors, 1);  // the new-version page's tip
    EXPECT_FALSE(std::filesystem::exists(APKDownloadManager::ApkPath()));
    EXPECT_EQ(manager->GetAlreadyDownloadSize(), 0u);
    // With the file deleted and nothing checked, an install request must not reach the bridge.
    manager->InstallApk();
    frames(20);
    EXPECT_TRUE(installs().empty());
}

TEST_F(APKDownloadManagerTest, TooLittleSpaceAtTheAnnouncementOrAtTheDownloadStopsIt) {
    // Free space equal to the package, 20,003 bytes, is already too little.
    diskLeft = package.size();  // the package must fit below the free space
    EXPECT_EQ(announce(), EApkDownloadState::NOT_ENOUGH_SPACE);

    manager->node().destroy();
    frames(2);
    manager = &kit.scene().createRoot("APKDownloadManager").addComponent<APKDownloadManager>();
    manager->SetFacts({[this] { return android; }, [this] { return record; }});
    diskLeft = std::uint64_t{1} << 30;
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    // Space is asked again when the download starts, because it may have shrunk since the
    // announcement. The refusal comes before a GET is sent.
    diskLeft = 100;
    manager->DownloadApk();
    frames(20);
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::NOT_ENOUGH_SPACE);
    EXPECT_EQ(content.count("/apk/game.apk"), 0);
}

TEST_F(APKDownloadManagerTest, PausingStopsARunningDownloadAndDoesNothingWithoutOne) {
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    states.clear();
    manager->PauseApkDownload(true);  // nothing runs
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::CanDownload);
    EXPECT_TRUE(states.empty());

    // The first response is cut at 5000 bytes and the server then stalls, which keeps the download
    // running long enough to be paused.
    content.cutOnce("/apk/game.apk", 5000);
    content.stall("/apk/game.apk");
    manager->DownloadApk();
    EXPECT_TRUE(manager->IsDownloading());
    frames(20);
    manager->PauseApkDownload(true);
    // Checked without a frame in between: the pause takes effect within the call.
    EXPECT_FALSE(manager->IsDownloading());
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::Stop);
    // Releasing the server lets a late answer through; the paused manager must stay in Stop for
    // the 100 frames that follow.
    content.release();
    frames(100);
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::Stop);
    manager->PauseApkDownload(false);  // resumes
    waitFor([&] { return manager->CurrentApkDownloadState() == EApkDownloadState::Complete; });
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::Complete);
    // Equal content proves that the parts fetched before and after the pause were joined without a
    // gap or an overlap.
    EXPECT_EQ(m3::test::readFile(APKDownloadManager::ApkPath()), package);
}

TEST_F(APKDownloadManagerTest, TheInstallerGetsTheFileOnlyOnAndroidAndOnlyAfterTheCheck) {
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    manager->InstallApk();  // not downloaded, not checked
    frames(20);
    EXPECT_TRUE(installs().empty());
    ASSERT_EQ(download(), EApkDownloadState::Complete);

    // The file is complete and checked here, so the platform is the one condition left that can
    // hold the installer back.
    android = false;
    manager->InstallApk();
    frames(20);
    EXPECT_TRUE(installs().empty());

    android = true;
    manager->InstallApk();  // after one more check on a worker
    waitFor([&] { return !installs().empty(); });
    const auto calls = installs();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), APKDownloadManager::ApkPath());

    // A file changed after its check is not handed over.
    putFile(APKDownloadManager::ApkPath(), std::string(package.size(), 'z'));
    // The replacement has the same length as the package, so a size check would pass it and the
    // MD5 has to catch it. The count of installs stays at the one made before.
    manager->InstallApk();
    waitFor([&] { return manager->CurrentApkDownloadState() != EApkDownloadState::Complete; });
    EXPECT_EQ(installs().size(), 1u);
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::CanDownload);
}

TEST_F(APKDownloadManagerTest, APackageAddressThatIsNotHttpsIsRefused) {
    // The announced version is newer, so the address is what keeps the state at None, even though
    // it points to loopback.
    record->config.url = "http://127.0.0.1:1/apk/game.apk";
    manager->SetApkDwonloadInfo();
    frames(20);
    EXPECT_EQ(manager->CurrentApkDownloadState(), EApkDownloadState::None);
}

TEST_F(APKDownloadManagerTest, ProgressReachesThePageAndAFailingPageIsDropped) {
    ASSERT_EQ(announce(), EApkDownloadState::CanDownload);
    int calls = 0;
    manager->HandleApkDownloadProgress = [&](std::uint64_t, std::uint64_t total, float) {
        ++calls;
        EXPECT_EQ(total, package.size());
        // The throw must not break the transfer. The manager clears the callback after the first
        // failure, hence one call and an empty member at the end.
        throw std::runtime_error("page gone");
    };
    EXPECT_EQ(download(), EApkDownloadState::Complete);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->HandleApkDownloadProgress);
}

}  // namespace a_p_k_download_manager_test
}  // namespace m3::launcher
