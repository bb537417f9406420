/*
 * Checks how copies of the player archive are kept on disk: their order, the limit on their
 * number, and the refusals. Each test works in the kit's own data folder, set through the
 * process-wide PathTool, which has to be reset around each test.
 */
#include "net/api/ArchiveKeeper.h"

#include "core/files/PathTool.h"
#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace m3 {
namespace archive_keeper_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as "".
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class ArchiveKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        PathTool::Reset();
        ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
    }
    void TearDown() override { PathTool::Reset(); }
    fs::path folder() const { return kit.data.path() / ArchiveKeeper::kFolderName; }

    test::AppTestKit kit;
};

TEST_F(ArchiveKeeperTest, EachCopyIsKeptInOrderAndOnlyTheNewestStay) {
    // Three more than the limit, so copies 0, 1 and 2 drop out and the oldest one left holds Gold
    // 3.
    const std::size_t total = ArchiveKeeper::kMaxKept + 3;
    for (std::size_t i = 0; i < total; ++i) {
        auto kept = ArchiveKeeper::Keep("{\"Gold\":" + std::to_string(i) + "}");
        ASSERT_TRUE(kept.ok()) << kept.error();
    }
    const std::vector<std::string> copies = ArchiveKeeper::KeptCopies();
    ASSERT_EQ(copies.size(), ArchiveKeeper::kMaxKept);
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(readAll(copies[i]), "{\"Gold\":" + std::to_string(i + 3) + "}") << i;
}

TEST_F(ArchiveKeeperTest, OtherFilesInTheFolderAreNeitherCountedNorRemoved) {
    fs::create_directories(folder());
    std::ofstream(folder() / "notes.txt") << "mine";
    fs::create_directories(folder() / "UserData.0000000009.json");  // a folder with a copy's name
    // One past the limit, so a removal takes place while the foreign entries are there.
    for (std::size_t i = 0; i < ArchiveKeeper::kMaxKept + 1; ++i) ASSERT_TRUE(ArchiveKeeper::Keep("{}").ok());
    EXPECT_EQ(ArchiveKeeper::KeptCopies().size(), ArchiveKeeper::kMaxKept);
    EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
    EXPECT_TRUE(fs::is_directory(folder() / "UserData.0000000009.json"));
}

TEST_F(ArchiveKeeperTest, AnEmptyArchiveOrAFileInPlaceOfTheFolderIsRefused) {
    EXPECT_FALSE(ArchiveKeeper::Keep("").ok());
    // Needs the path to be free, so the refused empty archive must not have created the folder.
    std::ofstream(folder()) << "not a folder";
    EXPECT_FALSE(ArchiveKeeper::Keep("{}").ok());
    EXPECT_TRUE(ArchiveKeeper::KeptCopies().empty());
}

}  // namespace archive_keeper_test
}  // namespace m3
