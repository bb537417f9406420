/*
 * Checks how a name is joined to a folder without the result leaving it, judged by the text of the
 * name and by where symbolic links lead. Following links needs a real disk, so each test gets its
 * own small tree. ResolveInside returns the joined path or an error with the reason, while
 * IsInside gives a plain yes or no for a full path.
 */
#include "core/files/PathUtil.h"

#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace m3 {
namespace path_util_test {

using test::TempFolder;

class PathUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.path() / "data" / "sub");
        std::filesystem::create_directories(root_.path() / "outside");
        std::filesystem::create_directory_symlink(root_.path() / "outside", root_.path() / "data" / "escape");
        std::filesystem::create_directory_symlink(root_.path() / "data" / "sub",
                                                  root_.path() / "data" / "alias");
        // The target is never created, so this link dangles. It must still be refused for where it
        // points, although nothing is there.
        std::filesystem::create_symlink(root_.path() / "outside" / "secret", root_.path() / "data" / "leak");
    }

    std::string data() const { return root_ / "data"; }

    TempFolder root_;
};

TEST_F(PathUtilTest, NamesInsideTheFolderAreJoined) {
    struct Case {
        const char* name;
        const char* expected;  // relative to the folder
    };
    // Single dots, doubled slashes and a trailing slash are tidied away. Names such as "..a"
    // merely contain dots and are allowed, and the file need not exist yet.
    const Case cases[] = {
        {"a.txt", "a.txt"},
        {"sub/a.txt", "sub/a.txt"},
        {"./sub//a.txt", "sub/a.txt"},
        {"sub/", "sub"},
        {"...", "..."},
        {"..a", "..a"},
        {"a..", "a.."},
        {"alias/x", "alias/x"},  // a link that stays inside
        {"new/deeper/file", "new/deeper/file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Result<std::string> path = PathUtil::ResolveInside(data(), c.name);
        ASSERT_TRUE(path.ok()) << path.error();
        // The link stays in the result as written: "alias/x" gives the folder plus alias/x and not
        // the sub/x behind it.
        EXPECT_EQ(path.value(), data() + "/" + c.expected);
    }
}

TEST_F(PathUtilTest, EscapeAttemptsAreRefused) {
    struct Case {
        // A std::string and not a C string, because one case holds a NUL byte in the middle that
        // would otherwise end the name after "a".
        std::string name;
        const char* why;
    };
    // A ".." is refused wherever it stands, even in "sub/../a.txt", which would land inside the
    // folder.
    const Case cases[] = {
        {"", "the name is empty"},
        {"../outside/secret", "'..' is refused"},
        {"..", "'..' is refused"},
        {"sub/../../outside", "'..' is refused"},
        {"sub/../a.txt", "'..' is refused"},
        {"sub/..", "'..' is refused"},
        {"/etc/passwd", "absolute names are refused"},
        {"..\\outside", "backslashes are refused"},
        {std::string("a\0b", 3), "contains a NUL byte"},
        {".", "names no file"},
        {"./", "names no file"},
        {"escape/secret", "leads outside its folder"},
        {"escape", "leads outside its folder"},
        {"leak", "leads outside its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Result<std::string> path = PathUtil::ResolveInside(data(), c.name);
        ASSERT_FALSE(path.ok()) << path.value();
        EXPECT_NE(path.error().find(c.why), std::string::npos) << path.error();
        EXPECT_NE(path.error().find("refused path"), std::string::npos);
    }
}

TEST_F(PathUtilTest, NoFolderRefusesEverything) {
    EXPECT_FALSE(PathUtil::ResolveInside("", "a.txt").ok());
}

TEST_F(PathUtilTest, IsInsideFollowsLinks) {
    EXPECT_TRUE(PathUtil::IsInside(data(), data() + "/sub/x"));
    EXPECT_FALSE(PathUtil::IsInside(data(), data() + "/escape/x"));
    // The folder itself does not count as being inside.
    EXPECT_FALSE(PathUtil::IsInside(data(), data()));
    EXPECT_FALSE(PathUtil::IsInside(data(), root_ / "datafile"));  // a shared prefix is not inside
}

}  // namespace path_util_test
}  // namespace m3
