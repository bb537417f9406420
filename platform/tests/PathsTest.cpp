/*
 * Feeds names to Paths and compares the path or the refusal that comes back. The main table runs
 * names through resolveInside against a real folder holding links that stay inside, lead out,
 * dangle or loop, so the outcome depends on the disk as well as on the text. The other tests cover
 * how a refused name is shown in the error, how the two configured folders apply the same rules,
 * and how the default folder is derived from the environment. That last test changes variables of
 * the whole process and puts them back at its end.
 */
#include "platform/storage/Paths.h"

#include "platform/HeadlessRunner.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace m3::plat {
namespace paths_test {

TEST(PathsTest, ResolveInsideRefusesEveryWayOut) {
    test::TempFolder root;
    test::TempFolder outside;
    std::filesystem::create_directories(root.path() / "inner");
    std::filesystem::create_directory_symlink(outside.path(), root.path() / "link_out");
    std::filesystem::create_directory_symlink(root.path() / "inner", root.path() / "link_in");
    // The target does not exist, so a check that follows only links with existing targets would
    // miss that this one leads out.
    std::filesystem::create_symlink(outside.path() / "not-yet", root.path() / "dangling_out");
    std::filesystem::create_symlink(root.path() / "loop", root.path() / "loop");
    // This link leads back to the root: alone it names the folder itself and is refused, while a
    // name below it still stays inside.
    std::filesystem::create_directory_symlink(root.path(), root.path() / "link_root");

    const struct {
        // A std::string rather than a char pointer, because the NUL case carries 7 bytes and a C
        // string would end after the "a".
        std::string name;
        const char* error;  // null: accepted
        const char* expected;
    } cases[] = {
        {"prefs.json", nullptr, "prefs.json"},
        {"bundles/ui/page.ab", nullptr, "bundles/ui/page.ab"},
        {"./a", nullptr, "a"},
        {"a//b/", nullptr, "a/b"},
        {"..a", nullptr, "..a"},  // only a whole ".." segment climbs
        {"a..", nullptr, "a.."},
        {"link_in/x", nullptr, "link_in/x"},  // a link that stays inside is fine
        {"new/folder/file", nullptr, "new/folder/file"},
        {"..", "'..' is refused", nullptr},
        {"../x", "'..' is refused", nullptr},
        {"a/../../x", "'..' is refused", nullptr},
        {"a/..", "'..' is refused", nullptr},
        {"/etc/passwd", "absolute names are refused", nullptr},
        {"a\\..\\b", "backslashes are refused", nullptr},
        {std::string("a\0/../b", 7), "contains a NUL byte", nullptr},
        {"", "the name is empty", nullptr},
        {".", "names no file", nullptr},
        {"./", "names no file", nullptr},
        {"link_out/secret", "leads outside its folder through a link", nullptr},
        {"link_out", "leads outside its folder through a link", nullptr},
        {"dangling_out", "leads outside its folder through a link", nullptr},  // a write would land there
        {"loop/x", "a link loop", nullptr},
        {"link_root", "names its folder itself", nullptr},
        {"link_root/x", nullptr, "link_root/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::filesystem::path> resolved = Paths::resolveInside(root.path(), c.name);
        if (c.error) {
            ASSERT_FALSE(resolved.ok());
            EXPECT_NE(resolved.error().find(c.error), std::string::npos) << resolved.error();
        } else {
            ASSERT_TRUE(resolved.ok()) << resolved.error();
            // Paths compare element by element, so "a//b/" must lose its trailing slash to equal
            // "a/b". The expected path for "link_in/x" keeps the link's own name: the result is
            // not rewritten to "inner/x".
            EXPECT_EQ(resolved.value(), root.path() / c.expected);
        }
    }
}

TEST(PathsTest, ErrorShowsControlBytesAsQuestionMarks) {
    // The 8 bytes are the escape byte, "[31m", a slash and "..". The ".." forces a refusal, whose
    // message then has to quote the name with the escape byte replaced.
    const Result<std::filesystem::path> resolved =
        Paths::resolveInside("/data", std::string("\x1b[31m/..", 8));
    ASSERT_FALSE(resolved.ok());
    EXPECT_EQ(resolved.error().find('\x1b'), std::string::npos);
    EXPECT_NE(resolved.error().find("?[31m"), std::string::npos);
}

TEST(PathsTest, FoldersAreConfigurableAndAnUnsetOneRefusesEverything) {
    HeadlessRunner runner;
    Paths& paths = runner.platform().paths();
    EXPECT_TRUE(paths.persistentDataPath().empty());
    const Result<std::filesystem::path> none = paths.persistentFile("prefs.json");
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().find("no folder is set"), std::string::npos);

    paths.setPersistentDataPath("/tmp/save");
    paths.setStreamingAssetsPath("/opt/match3/data");
    EXPECT_EQ(paths.persistentFile("a.txt").value(), std::filesystem::path("/tmp/save/a.txt"));
    EXPECT_EQ(paths.streamingFile("bundles/x.ab").value(),
              std::filesystem::path("/opt/match3/data/bundles/x.ab"));
    // A configured folder still goes through the check on climbing names.
    EXPECT_FALSE(paths.streamingFile("../x.ab").ok());
}

TEST(PathsTest, DefaultPersistentFolderFollowsXdgThenHome) {
    const char* savedXdg = getenv("XDG_DATA_HOME");
    const char* savedHome = getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
    // two pointers serve only to tell whether a variable was set.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Paths::defaultPersistentDataPath(), std::filesystem::path("/xdg/match3"));
    setenv("XDG_DATA_HOME", "relative", 1);  // only absolute values count
    EXPECT_EQ(Paths::defaultPersistentDataPath(), std::filesystem::path("/home/player/.local/share/match3"));
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_TRUE(Paths::defaultPersistentDataPath().empty());

    // Both variables are unset at this point, so one that was missing at the start is correctly
    // left missing.
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace paths_test
}  // namespace m3::plat
