/*
 * Checks which heads the chooser lists and in what order, on small hand-made tables whose ids tell
 * the rows apart.
 */
#include "pages/profile/HeadOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace head_order_test {

// The two levels are easy to swap: show decides whether the head is listed, unlock its place in
// the order. A non-empty event makes it an event head.
ConfigHead head(const char* id, std::int32_t type, std::int32_t show, std::int32_t unlock,
                const char* event = "") {
    ConfigHead h;
    h.Id = id;
    h.Type = type;
    h.LevelShow = show;
    h.LevelUnlock = unlock;
    h.EventUnlock = event;
    return h;
}

std::vector<std::string> ids(const std::vector<const ConfigHead*>& heads) {
    std::vector<std::string> out;
    for (const ConfigHead* h : heads) out.push_back(h->Id);
    return out;
}

TEST(HeadOrderTest, UnlockedFirstThenHigherTypeThenEventHeadsThenByUnlockLevel) {
    const std::vector<ConfigHead> rows = {
        head("lv9", 1, 0, 9),          head("lv2", 1, 0, 2),     head("xmas", 1, 0, 1, "christmasgift"),
        head("t2lv5", 2, 0, 5),        head("beyond", 3, 61, 1), head("lv1", 1, 0, 1),
        head("t2ev", 2, 0, 1, "pass"), head("last", 1, 60, 3),
    };
    const std::set<std::string> unlocked = {"lv2", "lv1", "last"};
    // With 60 as the last level "beyond" (61) drops out and "last" (60) stays.
    std::vector<const ConfigHead*> heads = head_order::Listed(rows, 60);
    head_order::Sort(heads, [&](const ConfigHead& h) { return unlocked.contains(h.Id); });
    // The unlocked heads come by level 1, 2, 3. Among the locked ones type 2 precedes type 1, and
    // within each type the event head leads: t2ev before t2lv5, xmas before lv9.
    EXPECT_EQ(ids(heads), (std::vector<std::string>{"lv1", "lv2", "last", "t2ev", "t2lv5", "xmas", "lv9"}));
}

TEST(HeadOrderTest, AHeadShownBeyondTheLastLevelIsNotListed) {
    const std::vector<ConfigHead> rows = {head("a", 1, 10, 1), head("b", 1, 11, 1)};
    EXPECT_EQ(ids(head_order::Listed(rows, 10)), std::vector<std::string>{"a"});
    EXPECT_TRUE(head_order::Listed(rows, 9).empty());
}

}  // namespace head_order_test
}  // namespace m3
