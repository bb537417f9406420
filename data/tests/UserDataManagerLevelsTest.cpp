/*
 * Drives the level progress of a UserDataManager and checks what each attempt or victory leaves in
 * the player record, in the calls noted by the fake services and in the MemoryHelper tags.
 * Progress hangs on MaxPassLevelId: the level right after it is the frontier, the one level that
 * can be passed for the first time, and its record exists with no stars until then. State carries
 * over from step to step within a test, so many expectations depend on passes made lines above.
 * The Chinese literals must match the manager's log texts.
 */
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace user_data_manager_levels_test {

using test::PlayerTest;
using LT = UserDataManager::ELevelType;

class LevelTest : public PlayerTest {};

TEST_F(LevelTest, AFrontierAttemptCountsALossAtOnceAndAWinTakesItBack) {
    // The loss is booked when the attempt starts, so one that is cut short already stands in the
    // record. The raw record reads 1 here, while the getter gives 1 - 1 = 0.
    manager->SetNewChallengeLevel(1);
    EXPECT_EQ(manager->GetLevelData(1)->LossCount, 1);
    EXPECT_EQ(manager->GetLevelLossCount(1), 0);  // the running attempt is left out
    manager->DeleteNewChallengeLevel(1);          // lost
    EXPECT_EQ(manager->GetLevelLossCount(1), 1);
    // The second attempt raises the record to 2 and the first success report takes it back to 1.
    // The repeated report must find nothing more to take, which leaves the loss of the first
    // attempt.
    manager->SetNewChallengeLevel(1);
    manager->RecoredNewChallengeLevelSuccess(1);
    manager->RecoredNewChallengeLevelSuccess(1);  // a repeated report must not erase the earlier loss
    manager->UpdateLevelData(1, 500, 2, LT::Normal);
    manager->DeleteNewChallengeLevel(1);
    EXPECT_EQ(manager->GetLevelLossCount(1), 1);
    // -1 tells a level without a record from a level that was never lost, which gives 0.
    EXPECT_EQ(manager->GetLevelLossCount(7), -1);

    manager->SetNewChallengeLevel(2);
    manager->RecoredNewChallengeLevelSuccess(2);
    manager->UpdateLevelData(2, 500, 2, LT::Normal);
    EXPECT_EQ(manager->GetLevelData(2)->LossCount, 0);  // won at the first attempt

    // Level 3 is the frontier by now, so its attempt does start; entering level 1 afterwards ends
    // it.
    manager->SetNewChallengeLevel(3);
    manager->SetNewChallengeLevel(1);  // a passed level: no loss, no running attempt
    EXPECT_FALSE(manager->CheckNewChallengeLeve(3));
    EXPECT_EQ(manager->GetLevelData(1)->LossCount, 1);
    manager->SetNewChallengeLevel(9);
    EXPECT_TRUE(log->contains("SetNewChallengeLevel 挑战关卡数据错误! levelId=9"));
}

TEST_F(LevelTest, AFirstPassMovesTheFrontierReportsAndGrantsOnce) {
    manager->UpdateLevelData(1, 1200, 2, LT::Normal);
    EXPECT_EQ(data().MaxPassLevelId, 1);
    // LevelData lists id, stars, score and losses. The pass also creates the record of level 2,
    // whose 0 stars mark it as not yet passed.
    EXPECT_EQ(*manager->GetLevelData(1), (LevelData{1, 2, 1200, 0}));
    EXPECT_EQ(*manager->GetLevelData(2), (LevelData{2, 0, 0, 0}));
    // The pass task advances by 1 per level, the star task by the stars won, here 2.
    EXPECT_EQ(services->tasks, (std::vector<std::pair<std::string, std::int32_t>>{{"PassLevelCount", 1},
                                                                                  {"GetStarCount", 2}}));
    EXPECT_EQ(services->newLevelPassed, 1);
    EXPECT_TRUE(manager->GetNeedMoveHeadFlag());
    EXPECT_TRUE(manager->IsDirty());
    // The stage award of level 2 arrives with the first pass of level 1, and only then.
    const std::int32_t gold = data().Gold;
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 2);
    // The first of these replays raises the best to 3 stars and 1500 points, the second only
    // equals it. Neither may pay the stage award again or move the marker.
    manager->UpdateLevelData(1, 1500, 3, LT::Normal);
    manager->UpdateLevelData(1, 1500, 3, LT::Normal);
    EXPECT_EQ(data().Gold, gold);
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 2);
    EXPECT_EQ(data().MaxPassLevelId, 1);

    // Level 2 unlocks the avatar of level 3 that no event holds, and the pet system.
    manager->UpdateLevelData(2, 100, 1, LT::Normal);
    EXPECT_EQ(manager->GetItemCount("h_2"), 1);
    EXPECT_EQ(manager->GetItemCount("h_ev"), 0);
    EXPECT_EQ(MemoryHelper::GetSystemUnlockTag(), std::optional<std::string>("Page_Pet"));
    // Both tags must still be unset here, otherwise the checks after level 3 would not show that
    // its pass set them.
    EXPECT_FALSE(MemoryHelper::GetUnlockNewChapterTag());
    EXPECT_FALSE(MemoryHelper::GetShowRateUs());
    manager->UpdateLevelData(3, 100, 1, LT::Normal);  // the last level of chapter 1, the rating level
    EXPECT_TRUE(MemoryHelper::GetUnlockNewChapterTag());
    EXPECT_TRUE(MemoryHelper::GetChangeCityBgTag());
    EXPECT_TRUE(MemoryHelper::GetUnlockNewPetRoomTag());
    EXPECT_TRUE(MemoryHelper::GetShowRateUs());
    EXPECT_EQ(manager->GetItemCount("h_2"), 1);  // granted once
}

TEST_F(LevelTest, ReplaysKeepTheBestAndReportOnlyTheGain) {
    manager->UpdateLevelData(1, 1000, 2, LT::Normal);
    // Moves the frontier to 3, so the victories on level 1 below are replays. Its record stays at
    // 2 stars and 1000 points, the start that the first case relies on.
    passUpTo(2);
    // The cases share one record, so their order matters. A score of 2000 with 1 star lifts the
    // score and keeps 2 stars; then 100 with 3 stars keeps 2000 and reports 3 - 2 = 1 star. A
    // better score alone reaches the server but no task.
    struct Case {
        std::int32_t score, star;
        LevelData after;
        std::vector<std::pair<std::string, std::int32_t>> tasks;
        std::size_t serverReports;
    } cases[] = {
        {500, 1, {1, 2, 1000, 0}, {}, 0},
        {1000, 2, {1, 2, 1000, 0}, {}, 0},
        {2000, 1, {1, 2, 2000, 0}, {}, 1},
        {100, 3, {1, 3, 2000, 0}, {{"GetStarCount", 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + "/" + std::to_string(c.star));
        services->tasks.clear();
        services->oldLevelChanges.clear();
        manager->UpdateLevelData(1, c.score, c.star, LT::Normal);
        EXPECT_EQ(*manager->GetLevelData(1), c.after);
        EXPECT_EQ(services->tasks, c.tasks);
        EXPECT_EQ(services->oldLevelChanges.size(), c.serverReports);
        EXPECT_EQ(data().MaxPassLevelId, 2);
    }
}

TEST_F(LevelTest, RejectedVictoriesChangeNoRecord) {
    passUpTo(2);
    // A copy of the whole list, so a change to any record shows, not just to the one named by the
    // case.
    const auto before = data().LevelDatas;
    // Level 3 is the frontier, so the first two cases are refused for their type alone. With 10
    // levels, 0 and 11 lie just outside the range, while 5 lies inside it but skips 3 and 4. A
    // null text means that the log is not checked.
    struct Case {
        std::int32_t id;
        LT type;
        const char* logged;
    } cases[] = {
        {3, LT::Bonus, nullptr},
        {3, LT::EndlessMode, nullptr},
        {11, LT::Normal, "更新关卡信息失败,关卡Id不合法!"},
        {0, LT::Normal, "更新关卡信息失败,关卡Id不合法!"},
        {5, LT::Normal, "新通过关卡不是最大解锁关卡! maxUnlockLevelId = 3, passedLevelId = 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        manager->UpdateLevelData(c.id, 999, 3, c.type);
        EXPECT_EQ(data().LevelDatas, before);
        EXPECT_EQ(data().MaxPassLevelId, 2);
        if (c.logged) {
            EXPECT_TRUE(log->contains(c.logged));
        }
    }
}

TEST_F(LevelTest, OnlyTheFrontierCanBePassedForTheFirstTimeAndAlwaysWithAStar) {
    manager->UpdateLevelData(1, 100, 0, LT::Normal);  // no stars would leave a passed level unpassed
    EXPECT_EQ(manager->GetLevelData(1)->StarCount, 1);
    passUpTo(3);
    data().LevelDatas[2].StarCount = 0;  // a record broken since the last load
    // Level 2 lies behind the marker, so this victory is a replay whatever stars the records show,
    // and the frontier, level 4, stays unpassed.
    manager->UpdateLevelData(2, 100, 3, LT::Normal);
    EXPECT_EQ(data().MaxPassLevelId, 3);
    EXPECT_EQ(manager->GetLevelData(4)->StarCount, 0);
}

TEST_F(LevelTest, PassingTheLastLevelSetsTheAllPassedFlagInsteadOfMovingTheMarker) {
    passUpTo(9);
    // The earlier passes raise this flag, so it is cleared first; only then does the check below
    // show that the last pass left it alone.
    manager->SetNeedMoveHeadFlag(false);
    EXPECT_FALSE(manager->IsPassedMaxLevel());
    passUpTo(10);
    EXPECT_TRUE(manager->CheckIsAllLevelPassed());
    EXPECT_FALSE(manager->GetNeedMoveHeadFlag());
    EXPECT_TRUE(MemoryHelper::GetAllLevelPassedTag());
    EXPECT_EQ(manager->GetMaxUnlockChapterId(), 2);
    // Ten levels with 3 stars each give 30, and the three levels of chapter 1 give 9. A chapter
    // that does not exist counts 0 and leaves a log line.
    EXPECT_EQ(manager->GetTotalStarCount(), 30);
    EXPECT_EQ(manager->GetChapterStarCount(1), 9);
    EXPECT_EQ(manager->GetChapterStarCount(3), 0);
    EXPECT_TRUE(log->contains("获取目标章节星星数量失败,章节3不存在!"));
    // More levels in the store version: the update offer.
    manager->SetShopMaxLevel(20);
    EXPECT_TRUE(manager->IsCanUpdateNewPackage());
}

TEST_F(LevelTest, SystemsUnlockAtTheirLevelAndUnknownOnesAreOpen) {
    passUpTo(2);
    // An id that is not known counts as unlocked, but an empty id does not.
    const std::pair<const char*, bool> cases[] = {
        {"Page_Pet", true}, {"Page_Team", false}, {"Page_Unknown", true}, {"", false}};
    for (const auto& [id, unlocked] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(manager->IsSystemUnlock(id), unlocked);
    }
    EXPECT_FALSE(manager->IsSystemOpen("Page_Pet"));  // open only above its level
    passUpTo(3);
    EXPECT_TRUE(manager->IsSystemOpen("Page_Pet"));
}

TEST_F(LevelTest, ContinueCountsFollowTheFrontierAndPickTheirExtraMoves) {
    manager->AddResurgenceLevelCount(1);
    manager->AddResurgenceLevelCount(5);  // not the frontier
    EXPECT_EQ(manager->GetResurgenceLevelCount(1), 1);
    EXPECT_EQ(manager->GetResurgenceLevelCount(5), -1);
    passUpTo(1);
    EXPECT_EQ(manager->GetResurgenceLevelCount(2), 0);  // reset when the frontier moved
    // Pairs of continues used and extra moves offered. They must rise, because count carries over
    // and the loop adds only the difference: from 3 to 5 takes two calls. Beyond 5 the offer stays
    // at 10.
    const std::pair<int, int> steps[] = {{0, 0}, {1, 3}, {2, 5}, {3, 0}, {5, 10}, {7, 10}};
    int count = 0;
    for (const auto& [k, moves] : steps) {
        SCOPED_TRACE(k);
        while (count < k) manager->AddResurgenceLevelCount(2), ++count;
        EXPECT_EQ(manager->GetResurgenceLevelSteps(2), moves);
    }
    EXPECT_TRUE(log->contains("复活额外步数数据加载失败"));
    EXPECT_EQ(manager->GetResurgenceLevelSteps(3), 0);
}

TEST_F(LevelTest, TestSettersWorkOnlyOnTheDebugServer) {
    useServer("release");
    manager->SetMaxPassedLevelId(5);
    manager->SetAllLevelStarMax();
    EXPECT_EQ(data().MaxPassLevelId, 0);
    EXPECT_EQ(manager->GetLevelData(1)->StarCount, 0);

    useServer("debug");
    manager->SetMaxPassedLevelId(99);  // clamped to the last level
    EXPECT_EQ(data().MaxPassLevelId, 10);
    // Ten passed levels plus one unpassed record after them, as with any frontier.
    EXPECT_EQ(data().LevelDatas.size(), 11u);
    for (std::int32_t id = 1; id <= 10; ++id) {
        const LevelData& level = *manager->GetLevelData(id);
        EXPECT_GE(level.StarCount, 1);
        EXPECT_LE(level.StarCount, 3);
        EXPECT_GE(level.Score, 10000);
        EXPECT_LE(level.Score, 99999);
    }
    EXPECT_EQ(manager->GetLevelData(11)->StarCount, 0);

    // The marker can also be moved back, here from 10 to 2. The random call in between gives the
    // last call something to raise again; the total is 2 * 3 = 6 because the frontier is left out.
    manager->SetMaxPassedLevelId(2);
    manager->SetAllLevelStarMax();
    manager->SetAllLevelStarRandom();
    manager->SetAllLevelStarMax();
    EXPECT_EQ(manager->GetTotalStarCount(), 6);
    EXPECT_EQ(manager->GetLevelData(3)->StarCount, 0);  // the frontier stays unpassed
    // A normal victory must still work on the records that the test setters leave behind.
    manager->UpdateLevelData(3, 100, 1, LT::Normal);
    EXPECT_EQ(data().MaxPassLevelId, 3);
}

}  // namespace user_data_manager_levels_test
}  // namespace m3
