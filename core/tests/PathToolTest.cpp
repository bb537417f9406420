/*
 * Checks that the paths PathTool gives out hang off the two folders passed to Init. Init has to
 * succeed before a path is asked for, and since the folders are shared static state, the fixture
 * resets them around each test.
 */
#include "core/files/PathTool.h"

#include <gtest/gtest.h>

namespace m3 {
namespace path_tool_test {

class PathToolTest : public ::testing::Test {
protected:
    void SetUp() override { PathTool::Reset(); }
    void TearDown() override { PathTool::Reset(); }
};

TEST_F(PathToolTest, PathsHangOffTheTwoFolders) {
    // The first folder ends in a slash on purpose: it must be dropped, or the joined paths would
    // hold two in a row.
    ASSERT_TRUE(PathTool::Init("/data/p/", "/ship/s").ok());
    struct Case {
        std::string path;
        const char* expected;
    };
    // The paths are computed while this array is built, so it has to come after Init.
    const Case cases[] = {
        {PathTool::GamePersistentDataPath(), "/data/p"},
        {PathTool::UserDataPath(), "/data/p/UserData"},
        {PathTool::ABConfigPath_Persistent(), "/data/p/ABconfig.json"},
        {PathTool::DownloadAssetBundlePath_Download(), "/data/p/AssetBundles_Downloaded"},
        {PathTool::ABConfigPath_Temp(), "/data/p/AssetBundles_Downloaded/ABconfig.json"},
        {PathTool::DownloadAssetBundlePath_Save(), "/data/p/AssetBundles"},
        {PathTool::AssetBundlePath(), "/ship/s/AssetBundles"},
        {PathTool::HotfixInfoFile(), "/data/p/HotfixInfoFile.json"},
        {PathTool::DlcRootDirPath(), "/data/p/ResDLC"},
        {PathTool::DlcInstallFilePath(), "/data/p/ResDLC/install"},
        {PathTool::ApkDownloadSavePath(), "/data/p/updatev/NewVersion.apk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.path, c.expected);
    }
    EXPECT_EQ(PathTool::GetWWWPathPrefix(), "");
}

TEST_F(PathToolTest, FoldersMustBeGiven) {
    EXPECT_FALSE(PathTool::Init("", "/ship").ok());
    EXPECT_FALSE(PathTool::Init("/data", "").ok());
    // A refused Init leaves nothing half set.
    EXPECT_FALSE(PathTool::IsInitialized());
}

TEST_F(PathToolTest, UsingAPathBeforeInitStopsWithAMessage) {
    // This style runs the test binary afresh for the dying child instead of only forking, which
    // suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(PathTool::UserDataPath(), "PathTool used before PathTool::Init");
}

}  // namespace path_tool_test
}  // namespace m3
