/*
 * Runs DirtyWordsManager through its whole asynchronous load, once for each row of a parameter
 * table, then asks it to judge and mask a text. A row gives the list to ship and what must follow:
 * the two words counted with no error logged, or one given error line and a filter that forbids
 * nothing. In both outcomes the manager must report itself loaded, so code waiting on it is not
 * held up by a bad list.
 */
#include "team/state/DirtyWordsManager.h"

#include "resources/tests/ResourceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace dirty_words_manager_test {

using m3::team::DirtyWordsManager;

// An unset list means no asset is shipped, while an empty string ships an asset without bytes; the
// two must give different error lines.
struct ListCase {
    const char* name;
    std::optional<std::string> list;
    const char* error;  // the one error line, or none
    bool forbidsBad;
};

class DirtyWordsManagerTest : public m3::test::ResourceFixture,
                              public ::testing::WithParamInterface<ListCase> {
protected:
    // Ships the list (none: no asset), starts the manager and runs its load to the end.
    DirtyWordsManager& load(const std::optional<std::string>& list) {
        if (list) builtin("DirtyWords", "DirtyWords.txt", "TextAsset", *list);
        // The map entry is written for every row, so the Missing row has a mapped name with no
        // asset behind it.
        builtin("resorcesmap", "resorcesmap.json", "TextAsset", R"({"DirtyWords": "DirtyWords"})");
        ship();
        startManager(true);
        auto& manager = platform()
                            .scenes()
                            .activeScene()
                            .createRoot("DirtyWordsManager")
                            .addComponent<DirtyWordsManager>();
        m3::plat::TaskHandle init = manager.startTask(manager.AsyncInit());
        // The bound lets a load that never ends fail here instead of hanging. EXPECT is needed
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] { return !init.isRunning(); }, 120)) << "the load must end";
        return manager;
    }
};

TEST_P(DirtyWordsManagerTest, TheLoadEndsWithTheListOrAfterOneErrorLine) {
    const ListCase& c = GetParam();
    DirtyWordsManager& manager = load(c.list);
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.IsForbidden("so b-a-d"), c.forbidsBad);
    EXPECT_EQ(manager.Filter("so bad"), c.forbidsBad ? "so ***" : "so bad");
    const auto errors = logs.texts(m3::LogSeverity::Error);
    if (c.error) {
        // Exactly one such line is wanted; other error lines do not fail the row.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), c.error), 1);
    } else {
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(logs.contains("DirtyWordsManager: 2 words"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DirtyWordsManagerTest,
                         ::testing::Values(ListCase{"Lf", "evil\nbad\n", nullptr, true},
                                           ListCase{"Crlf", "evil\r\nbad\r\n", nullptr, true},
                                           ListCase{"Missing", std::nullopt,
                                                    "DirtyWordsManager--AsyncInit,textAsset is null!", false},
                                           ListCase{"Empty", "",
                                                    "DirtyWordsManager--AsyncInit,bytes is null!", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace dirty_words_manager_test
