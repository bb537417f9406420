#include "battle/BattlePoolManager.h"

#include "battle/BattlePoolHelper.h"

#include "core/log/LogUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace {

using Counts = OrderedMap<MyElement, std::int32_t>;

std::map<BattleObjectType, std::int32_t> countsOf(const BattlePreloadPlan& plan) {
    std::map<BattleObjectType, std::int32_t> counts;
    for (const BattlePrefabPreloadData& entry : plan.entries) counts[entry.ObjectType] = entry.PreloadCount;
    return counts;
}

class BattlePoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
    }
    void TearDown() override { LogUtil::Reset(); }
    bool loggedContaining(std::string_view part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logged_;
};

TEST_F(BattlePoolManagerTest, TilesAndMasksArePlannedPerBoard) {
    struct Case {
        std::int32_t boards;
        std::int32_t tiles;
        std::int32_t masks;
    };
    for (const Case& c : {Case{0, 243, 81}, Case{1, 243, 81}, Case{3, 729, 243}}) {
        SCOPED_TRACE(c.boards);
        const auto counts = countsOf(BattlePoolManager::GetPreloadDatas(Counts(), c.boards, false));
        EXPECT_EQ(counts.at(164), c.tiles);
        EXPECT_EQ(counts.at(163), c.masks);
        EXPECT_EQ(counts.at(159), 250);
        EXPECT_EQ(counts.size(), 62U);  // the fixed rows only
    }
}

TEST_F(BattlePoolManagerTest, ElementsAddTheirObjectsTimesTheirMultiple) {
    Counts counts;
    counts[MyElement::Ele_Egg] = 4;
    counts[MyElement::Ele_Jam] = 2;
    counts[MyElement::Ele_Cat] = 5;    // no source entry
    counts[MyElement::Ele_Honey] = 0;  // nothing of it
    const BattlePreloadPlan plan = BattlePoolManager::GetPreloadDatas(counts, 1, false);
    const auto planned = countsOf(plan);
    EXPECT_EQ(planned.at(56), 20);  // Effect_Egg_Fly, five per egg
    EXPECT_EQ(planned.at(57), 20);
    EXPECT_EQ(planned.at(207), 4);
    EXPECT_EQ(planned.at(86), 4);
    EXPECT_EQ(planned.at(142), 10);  // a fixed count wins over the element count
    EXPECT_EQ(planned.at(226), 81);
    EXPECT_EQ(planned.at(128), 10);
    EXPECT_FALSE(planned.contains(88));
    EXPECT_FALSE(planned.contains(201));
    EXPECT_EQ(plan.entries.size(), 62U + 4U + 3U);
    // Plan order: the fixed rows, then each element's objects in its source order.
    EXPECT_EQ(plan.entries[62].ObjectType, 207);
    EXPECT_EQ(plan.entries[63].ObjectType, 56);
    EXPECT_EQ(plan.entries[66].ObjectType, 142);
    EXPECT_EQ(plan.entries[62].AssetName, "ElementEgg");
    EXPECT_EQ(plan.totalCount() > 0, true);
}

TEST_F(BattlePoolManagerTest, ASharedObjectIsPlannedOnceForTheFirstElement) {
    struct Case {
        std::vector<std::pair<MyElement, std::int32_t>> order;
        std::int32_t mailTrail;
    };
    const Case cases[] = {
        {{{MyElement::Ele_MailBox, 3}, {MyElement::Ele_DogFood, 7}}, 6},
        {{{MyElement::Ele_DogFood, 7}, {MyElement::Ele_MailBox, 3}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mailTrail);
        logged_.clear();
        Counts counts;
        for (const auto& [element, count] : c.order) counts[element] = count;
        const auto planned = countsOf(BattlePoolManager::GetPreloadDatas(counts, 1, false));
        EXPECT_EQ(planned.at(100), c.mailTrail);
        EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,100 already exist in preload pool"));
    }
}

TEST_F(BattlePoolManagerTest, MoveLineTipsComeWithSeveralMoveDirectionsAtTheirFixedCount) {
    EXPECT_FALSE(countsOf(BattlePoolManager::GetPreloadDatas(Counts(), 1, false)).contains(172));
    EXPECT_EQ(countsOf(BattlePoolManager::GetPreloadDatas(Counts(), 1, true)).at(172), 81);
}

TEST_F(BattlePoolManagerTest, RefusedRowsAreLoggedAndLeaveThePlanAlone) {
    BattlePreloadPlan plan;
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 53, 1));
    EXPECT_TRUE(
        loggedContaining("AddPreloadCountInfo error,53 is not exist in BattlePoolHelper.BattlePrefabs!"));
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 0));
    EXPECT_TRUE(loggedContaining("AddPreloadCountInfo error,56 preload count is 0"));
    EXPECT_TRUE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 2));
    EXPECT_FALSE(BattlePoolManager::AddPreloadCountInfo(plan, 56, 9));
    ASSERT_EQ(plan.entries.size(), 1U);
    EXPECT_EQ(plan.entries[0].PreloadCount, 10);
    // A huge count from a level file saturates instead of wrapping.
    EXPECT_TRUE(BattlePoolManager::AddPreloadCountInfo(plan, 57, INT32_MAX));
    EXPECT_EQ(plan.entries[1].PreloadCount, INT32_MAX);
}

}  // namespace
}  // namespace m3
