/*
 * Checks the CommonHelper calls that deal with boosters: pairing normal ids with unlimited ones,
 * pre-level availability, unlock animations, names, token counts and amount texts. A single fake
 * answers both as the item table and as the player's state, and the fixture hands it to the helper
 * by pointer. Tests then edit the fake's maps between calls and compare the helper's results.
 * Where a lookup has to fail, the captured log is checked as well, because the returned empty
 * value alone does not tell which rule refused the input.
 */
#include "core/tests/LogCapture.h"
#include "core/util/BoosterKinds.h"
#include "core/util/CommonHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace m3 {
namespace common_helper_booster_test {

struct Row {
    std::string id, name;
    std::int32_t infinite = 0, levelLimit = 0;
};

// Plays both roles at once: Items() returns the object itself, so item rows and player state are
// set up in one place.
class FakeBoosters : public BoosterFacts, public ItemCatalog {
public:
    std::map<std::string, Row, std::less<>> rows;
    std::map<std::string, std::int32_t, std::less<>> counts;
    std::set<std::string, std::less<>> active;  // unlimited items running
    std::set<std::string, std::less<>> played;  // unlock animation shown
    std::map<std::int32_t, std::int32_t> hardLevels;

    // Only some normal boosters get an unlimited row. Prop_2 and Prop_4 have none, and the tests
    // below rely on that gap. Booster rows carry level limit 7, InfiniteEnergy carries 1.
    FakeBoosters() {
        for (const char* id : {"Prop_1", "Prop_2", "Prop_3", "Prop_4", "Prop_fly"})
            rows[id] = {id, std::string(id) + "_name", 0, 7};
        for (const char* id : {"InfiniteProp_1", "InfiniteProp_3", "InfiniteProp_fly"})
            rows[id] = {id, "", 1, 7};
        rows["InfiniteEnergy"] = {"InfiniteEnergy", "", 1, 1};
    }
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        const auto it = rows.find(id);
        if (it == rows.end()) return std::nullopt;
        return ItemRowView{it->second.id, it->second.name, it->second.infinite, it->second.levelLimit};
    }
    const ItemCatalog& Items() const override { return *this; }
    std::int32_t GetItemCount(std::string_view id) const override {
        const auto it = counts.find(id);
        return it == counts.end() ? 0 : it->second;
    }
    // The level must reach 7, the same number as the booster rows' limit, so an item in the active
    // set still reads as not running at level 6.
    bool IsInfinitePorpActive(std::string_view id, std::int32_t levelId) const override {
        return levelId >= 7 && active.contains(id);
    }
    bool HasPlayedUnlockAnimation(std::string_view id) const override { return played.contains(id); }
    // Throws for a level that is not in the map, so a test must fill hardLevels before it asks for
    // token counts or level types.
    std::int32_t HardLevel(std::int32_t levelId) const override { return hardLevels.at(levelId); }
    std::string GetLocalizeValue(std::string_view key) const override { return "<" + std::string(key) + ">"; }
};

class BoosterTest : public ::testing::Test {
protected:
    BoosterTest() {
        CommonHelper::ResetCaches();
        CommonHelper::SetBoosterFacts(&facts);
    }
    // Runs before the members are destroyed, so the helper's static state is cleared while the
    // fake still exists.
    ~BoosterTest() override { CommonHelper::ResetCaches(); }
    test::LogCapture log;
    FakeBoosters facts;
};

TEST_F(BoosterTest, EveryBoosterPairReadsBothWays) {
    for (const BoosterKind& kind : kBoosterKinds) {
        // A kind without a twin has no pair to read in either direction.
        if (kind.twin.empty()) continue;
        EXPECT_EQ(CommonHelper::GetNormalProp2InfiniteProp(kind.id), kind.twin);
        EXPECT_EQ(CommonHelper::GetInfiniteProp2NormalProp(kind.twin), kind.id);
    }
    // Successful lookups must stay silent. This has to be checked before the misses below, which
    // do log.
    EXPECT_TRUE(log.lines().empty());
    const struct {
        const char* id;
        bool toInfinite;
        const char* error;
    } misses[] = {
        {"Prop_2", true, "Prop_2"},
        {"InfiniteProp_1", true, "InfiniteProp_1"},
        {"", true, "normalPropId is empty!"},
        {"Prop_1", false, "GetInfiniteProp2NormalProp error,Prop_1 do not have normal prop!"},
        {"", false, "GetInfiniteProp2NormalProp error,infinitePropId is empty!"},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.id);
        // Without this a message left by an earlier row could satisfy the check for the current
        // one.
        log.clear();
        const std::string other = miss.toInfinite ? CommonHelper::GetNormalProp2InfiniteProp(miss.id)
                                                  : CommonHelper::GetInfiniteProp2NormalProp(miss.id);
        EXPECT_EQ(other, "");
        EXPECT_TRUE(log.contains(miss.error));
    }
}

TEST_F(BoosterTest, PreLevelBoostersAreTheFirstThreeOnly) {
    EXPECT_FALSE(CommonHelper::HasPreLevelProp());
    // Nine pieces of Prop_4 change nothing, while one Prop_fly below turns the answer true: which
    // booster is held decides, not how many.
    facts.counts["Prop_4"] = 9;
    EXPECT_FALSE(CommonHelper::HasPreLevelProp());
    facts.counts["Prop_fly"] = 1;
    EXPECT_TRUE(CommonHelper::HasPreLevelProp());

    EXPECT_FALSE(CommonHelper::HasInfinitePreLevelProp(10));
    // The fake would answer true for this id at level 10, so the false result shows that the id
    // does not count for the pre-level check.
    facts.active = {"InfiniteProp_4"};
    EXPECT_FALSE(CommonHelper::HasInfinitePreLevelProp(10));
    facts.active = {"InfiniteProp_3"};
    EXPECT_TRUE(CommonHelper::HasInfinitePreLevelProp(10));
    EXPECT_FALSE(CommonHelper::HasInfinitePreLevelProp(6));  // not unlocked there yet
}

TEST_F(BoosterTest, TheUnlockAnimationIsDueAtTheUnlockLevelUntilEitherFormPlayedIt) {
    struct Case {
        const char* prop;
        std::int32_t level;
        std::set<std::string, std::less<>> played;
        bool due;
    };
    // At level 7 a booster is due, at level 8 the moment has passed. An unlimited id also looks at
    // its normal twin's record, so Prop_3 having played silences InfiniteProp_3, but not the other
    // way round.
    const Case cases[] = {
        {"Prop_3", 7, {}, true},
        {"Prop_3", 8, {}, false},
        {"InfiniteProp_3", 7, {}, true},
        {"InfiniteProp_3", 7, {"Prop_3"}, false},
        {"Prop_3", 7, {"InfiniteProp_3"}, true},  // a normal booster asks its own record only
        {"Prop_3", 7, {"Prop_1"}, true},
        {"Prop_2", 7, {}, true},  // no unlimited form: its own row decides
        {"InfiniteEnergy", 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " " + std::to_string(c.level));
        facts.played = c.played;
        EXPECT_EQ(CommonHelper::IsPropFirstUnlockInTargetLevel(c.prop, c.level), c.due);
    }
    log.clear();
    // An id without a row is never due, and the error names both the id and the level.
    EXPECT_FALSE(CommonHelper::IsPropFirstUnlockInTargetLevel("Prop_9", 7));
    EXPECT_TRUE(
        log.contains("IsPropFirstUnlockInTargetLevel error,prop is not exist!propId = Prop_9,levelId = 7"));
}

TEST_F(BoosterTest, NamesAndTokenCountsComeFromTheTables) {
    // The row's name serves as a localization key, which the fake wraps in angle brackets: Prop_1
    // gives Prop_1_name, then the bracketed text.
    EXPECT_EQ(CommonHelper::GetPropName("Prop_1"), "<Prop_1_name>");
    EXPECT_EQ(CommonHelper::GetPropName("Nope"), "");
    facts.hardLevels = {{1, 0}, {2, 1}, {3, 2}, {4, 7}};
    // Hard levels 0, 1 and 2 give 1, 3 and 5 tokens. Level 4 has the unlisted value 7 and falls
    // back to 1.
    const std::pair<int, int> counts[] = {{1, 1}, {2, 3}, {3, 5}, {4, 1}};
    for (const auto& [level, tokens] : counts)
        EXPECT_EQ(CommonHelper::GetCollectItemCount(level), tokens) << level;
    EXPECT_EQ(CommonHelper::GetLevelType(3), 2);
}

TEST_F(BoosterTest, AmountsShowCountsOrDurations) {
    facts.rows["InfiniteProp_4"] = {"InfiniteProp_4", "", 1, 1};
    facts.rows["Gold"] = {"Gold", "", 0, 0};
    struct Case {
        const char* id;
        float count;
        std::optional<std::string> text;
    };
    // Unlimited items take the count as hours: 0.5 becomes 30 minutes, 1.5 stays in hours, and
    // 0.99 is 59.4 minutes, cut to 59. The huge negative count must end at a fixed bound instead
    // of overflowing the integer conversion. InfiniteDoubleBuff has no row here and still gets a
    // text, while Unknown gets none.
    const Case cases[] = {
        {"Gold", 100, "100"},
        {"Prop_3", 3, "x3"},
        {"InfiniteEnergy", 0.5f, "30<key_minute>"},
        {"InfiniteEnergy", 1.5f, "1.5<key_hour>"},
        {"InfiniteDoubleBuff", 24, "24<key_hour>"},
        {"InfiniteProp_4", 0.99f, "59<key_minute>"},
        {"InfiniteProp_4", -1e30f, "-9000000000000000000<key_minute>"},
        {"Unknown", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CommonHelper::GetPropStr(c.id, c.count), c.text);
    }
}

}  // namespace common_helper_booster_test
}  // namespace m3
