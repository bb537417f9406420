/*
 * Checks how HttpWrapper picks one collection event from an activity list, counts collected items
 * towards its targets and schedules a reminder. The player keeps two numbers for each variant: the
 * collection count, which decides level and state, and the pending additions, which a won level
 * raises. Here a level reaches the pending number through start, mission complete and victory, in
 * that order, and tests set the collection count directly. The ids 38 and 39 select the fish and
 * red piece records throughout.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_collection_test {

using test::kDay;
using EState = ECollectionActivityTimeState;

class HttpWrapperCollectionTest : public test::ActivityTest {
protected:
    Json fish(std::vector<int> needs = {5, 10, 20}, int cycling = 1) {
        return test::collectionElement(38, cycling, now - kDay, now + 6 * kDay, std::move(needs));
    }
    Json red(std::vector<int> needs = {5, 10, 20}, int cycling = 1) {
        return test::collectionElement(39, cycling, now - kDay, now + 6 * kDay, std::move(needs));
    }
    std::int32_t count(std::int32_t type) { return player->GetCollectionCollectionCount(type); }
    std::int32_t pending(std::int32_t type) { return player->GetCollectionCollectionAdd(type); }
    // A counting level collects these items.
    void collect(std::int32_t items, CollectionItemType type, bool counts = true) {
        wrapper->OnActivityLevelStart(counts, 1);
        wrapper->OnActivityMissionComplete(items, type);
        wrapper->OnActivityVictory(counts, 1);
    }
};

// List order does not matter: in the first case the red pieces come first and fish is still held.
// Fish loses its priority when it has no targets. The third case follows one that held id 39, so
// it also shows that the held event is dropped.
TEST_F(HttpWrapperCollectionTest, TheFishVariantWinsAndAListWithoutEitherResetsBoth) {
    struct Case {
        const char* name;
        Json list;
        std::int32_t heldId;
        CollectionItemType item;
    };
    const Case cases[] = {
        {"both", Json::array({red(), fish()}), 38, CollectionItemType::Fish},
        {"red pieces only", Json::array({red()}), 39, CollectionItemType::RedChess},
        {"the old collection only",
         Json::array({test::collectionElement(29, 1, now - kDay, now + kDay, {5})}), 0,
         CollectionItemType::None},
        {"fish without targets, red pieces with", Json::array({fish({}), red()}), 39,
         CollectionItemType::RedChess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variants start with 3 pending, so the zeros expected after a list without either
        // can only come from the reset.
        player->SetCollectionCollectionAdd(3, 38);
        player->SetCollectionCollectionAdd(3, 39);
        install(c.list);
        if (c.heldId == 0) {
            EXPECT_FALSE(wrapper->CollectionActivityInfo);
            EXPECT_EQ(pending(38), 0);
            EXPECT_EQ(pending(39), 0);
            EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::None);
        } else {
            ASSERT_TRUE(wrapper->CollectionActivityInfo);
            EXPECT_EQ(wrapper->CollectionActivityInfo->event_id, c.heldId);
        }
        EXPECT_EQ(wrapper->GetCollectionItemType(), c.item);
    }
}

// Needs of 5, 10 and 20 give totals 5, 15 and 35, and the level is the number of totals reached.
// At 12 the first target is passed, which leaves 12 - 5 = 7 of 10 in the second. At 35 the level
// is 3, one past the last target's index, and the progress shows that last target full.
TEST_F(HttpWrapperCollectionTest, TheLadderOfTargetsCountsRunningTotals) {
    install(Json::array({fish({5, 10, 20})}));
    const auto& targets = wrapper->CollectionTargets_Client.collection_targets;
    ASSERT_EQ(targets.size(), 3U);
    EXPECT_EQ(targets[0].collection_count_total, 5);
    EXPECT_EQ(targets[1].collection_count_total, 15);
    EXPECT_EQ(targets[2].collection_count_total, 35);
    EXPECT_EQ(wrapper->CollectionTargets_Client.TargetType, 1);
    struct Case {
        std::int32_t count, lv;
        std::vector<std::int32_t> progress;
    };
    const Case cases[] = {
        {0, 0, {0, 5}}, {12, 1, {7, 10}}, {15, 2, {0, 20}}, {34, 2, {19, 20}}, {35, 3, {20, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(wrapper->GetCollectionActivityAwardLvByCount(c.count), c.lv);
        EXPECT_EQ(wrapper->GetCollectionProgressByLvAndCount(c.lv, c.count), c.progress);
    }
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::NoJoin);
    player->SetCollectionCollectionCount(12, 38);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::Join);
    player->SetCollectionCollectionCount(35, 38);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::Claimed);
    EXPECT_TRUE(wrapper->IsClaimAllCollectionAward());
    EXPECT_FALSE(wrapper->IsShowCollectionInCity());

    // Crossing from 12 to 40: the rest of target 1, all of target 2.
    const auto items = wrapper->GetCollectionAwardClaimDataAniItems(12, 40);
    // The range ends at 40, but nothing is listed past the last total of 35. The first item starts
    // at 7 because 12 is 7 into the target that begins at 5.
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].StartCount, 7);
    EXPECT_EQ(items[0].EndCount, 10);
    EXPECT_EQ(items[1].StartCount, 0);
    EXPECT_EQ(items[1].EndCount, 20);
}

TEST_F(HttpWrapperCollectionTest, OnlyTheNewestLevelOrAnEndlessLevelCountsItsItems) {
    install(Json::array({fish()}));
    struct Case {
        const char* name;
        bool counts;
        CollectionItemType type;
        std::int32_t items;
        std::int32_t added;
    };
    const Case cases[] = {{"the newest level", true, CollectionItemType::Fish, 4, 4},
                          {"a replayed level", false, CollectionItemType::Fish, 4, 0},
                          {"an endless-mode level", true, CollectionItemType::None, 2, 2},
                          {"another item", true, CollectionItemType::RedChess, 4, 0},
                          {"nothing collected", true, CollectionItemType::Fish, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pending items add up from case to case, so each gain is measured as a difference.
        const std::int32_t before = pending(38);
        collect(c.items, c.type, c.counts);
        EXPECT_EQ(pending(38) - before, c.added);
    }
    // The level that completes a target is told.
    const auto done = wrapper->GetCollectionAwardClaimIsCompleteByAddCount(5, 1, CollectionItemType::Fish);
    // By now 6 items are pending (4 + 2), yet adding 4 completes nothing and adding 5 completes
    // the first target. Pending items are therefore not part of this answer, which starts from the
    // collection count of 0.
    ASSERT_TRUE(done);
    EXPECT_EQ(done->collection_count_total, 5);
    EXPECT_FALSE(wrapper->GetCollectionAwardClaimIsCompleteByAddCount(4, 1, CollectionItemType::Fish));
    EXPECT_FALSE(wrapper->GetCollectionAwardClaimIsCompleteByAddCount(5, 2, CollectionItemType::Fish));
}

// The reminder fires on the variant's own day and moves one hour later when the team collection
// opens on that same day; a team day of 2 leaves the fish reminder at 14:00. In the last case the
// collection happens exactly at 13:00, which already counts as past, and nothing is moved to the
// next week.
TEST_F(HttpWrapperCollectionTest, TheFirstPendingItemsScheduleTheWeeksReminder) {
    struct Case {
        const char* name;
        Json element;
        CollectionItemType type;
        std::optional<std::int32_t> teamDay;
        std::int64_t at;  // server time of the collection
        std::int32_t id;
        std::int64_t fire;  // 0: none
    };
    const std::int64_t wednesday = test::kWednesday8 - 8 * 3600;
    // The elements take their start and end from now as it stands here, before the loop sets it to
    // each case's own time.
    const Case cases[] = {
        {"red pieces: Wednesday 13:00", red(), CollectionItemType::RedChess, std::nullopt, test::kWednesday8,
         10019, wednesday + 13 * 3600},
        {"red pieces, team collection opens Wednesday: 14:00", red(), CollectionItemType::RedChess, 3,
         test::kWednesday8, 10019, wednesday + 14 * 3600},
        {"fish: Saturday 14:00", fish(), CollectionItemType::Fish, 2, test::kWednesday8, 10021,
         wednesday + 3 * kDay + 14 * 3600},
        {"fish, team collection opens Saturday: 15:00", fish(), CollectionItemType::Fish, 6,
         test::kWednesday8, 10021, wednesday + 3 * kDay + 15 * 3600},
        {"red pieces once past", red(), CollectionItemType::RedChess, std::nullopt, wednesday + 13 * 3600, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = c.at;
        reminders.scheduled.clear();
        // Only a change from nothing pending schedules a reminder, so items left by the case
        // before would suppress this one's.
        player->SetCollectionCollectionAdd(0, 38);
        player->SetCollectionCollectionAdd(0, 39);
        // The day is captured by value because the slot stays in the wrapper after this loop and
        // its cases are gone.
        wrapper->GetActivitySlots().TeamCollectionOpenWeekday = [d = c.teamDay] { return d; };
        install(Json::array({c.element}));
        collect(2, c.type);
        collect(2, c.type);  // items already pending: no second reminder
        if (c.fire == 0) {
            EXPECT_TRUE(reminders.scheduled.empty());
            continue;
        }
        ASSERT_EQ(reminders.scheduled.size(), 1U);
        EXPECT_EQ(reminders.scheduled[0].id, c.id);
        EXPECT_EQ(reminders.scheduled[0].fireTime, c.fire);
        EXPECT_EQ(reminders.scheduled[0].text, c.id == 10019 ? "text of push_025" : "text of push_023");
    }
}

// Pending items keep a fully claimed event visible, but they do not outlast the countdown: the
// same 3 items are still pending when the city stops showing it.
TEST_F(HttpWrapperCollectionTest, AnEndedCountdownHidesTheEventEvenWithItemsPending) {
    install(Json::array({fish()}));
    collect(3, CollectionItemType::Fish);
    EXPECT_TRUE(wrapper->IsShowCollectionInCity());
    player->SetCollectionCollectionCount(35, 38);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::Claimed);
    EXPECT_TRUE(wrapper->IsShowCollectionInCity());  // the bar stays while items are pending
    elapse(6 * kDay + 1);
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::Finish);
    EXPECT_FALSE(wrapper->IsShowCollectionInCity());
    EXPECT_EQ(wrapper->GetCollectionItemType(), CollectionItemType::None);
    // A cached start after the end: the record stays as it was, nothing runs again.
    install(Json::array({fish()}), false);
    // The reinstalled element ends six days after now, yet the state stays Finish, so a cached
    // list does not start the event again.
    EXPECT_EQ(wrapper->GetCollectionActivityTimeState(), EState::Finish);
}

// An install with the same cycling keeps the 3 pending items, and only the change from 1 to 2
// clears them.
TEST_F(HttpWrapperCollectionTest, ANewCycleStartsTheVariantsRecordAfresh) {
    install(Json::array({fish({5}, 1)}));
    collect(3, CollectionItemType::Fish);
    install(Json::array({fish({5}, 1)}));
    EXPECT_EQ(pending(38), 3);
    install(Json::array({fish({5}, 2)}));
    EXPECT_EQ(pending(38), 0);
    EXPECT_EQ(player->GetCollectionActivityData(38)->cycling, 2);
}

}  // namespace http_wrapper_collection_test
}  // namespace m3
