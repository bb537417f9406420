/*
 * Checks how a UserDataManager changes gold, items and profile data, and what it tells the rest of
 * the game about it. A change is followed through three places: the player record, the events
 * caught by listen, and the calls noted by the fake services. Gold, timed items and activity
 * hammers each take their own path out of the common ChangePropCount, and gifts that depend on a
 * loaded record must not be paid twice. The lists of events and calls grow during a test, so they
 * are cleared wherever a later count must start from zero.
 */
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace m3 {
namespace user_data_manager_props_test {

using test::PlayerTest;

class PropTest : public PlayerTest {};

TEST_F(PropTest, GoldNeverGoesNegativeOrOverflowsAndRecordsByReason) {
    // A refused change leaves gold, events and records untouched. Source 0 moves the gold and
    // sends the event but records no spend and adds nothing to the consumed totals. In the
    // overflow row, max - 5 + 10 would pass the limit by 5, and the whole gain is refused rather
    // than cut to fit.
    struct Case {
        const char* name;
        std::int32_t start, change, source;
        std::int32_t after;
        std::size_t sent, spends, gains;
        std::int32_t consumed;
    } cases[] = {
        {"overdraw", 30, -50, 5, 30, 0, 0, 0, 0},
        {"zero", 30, 0, 5, 30, 0, 0, 0, 0},
        {"spend", 30, -20, 5, 10, 1, 1, 0, 20},
        {"spend unrecorded", 30, -20, 0, 10, 1, 0, 0, 0},
        {"gain", 30, 20, 5, 50, 1, 0, 1, 0},
        {"overflow", std::numeric_limits<std::int32_t>::max() - 5, 10, 5,
         std::numeric_limits<std::int32_t>::max() - 5, 0, 0, 0, 0},
    };
    // Must stay a reference: the events arrive in the fixture's list, and a copy taken here would
    // remain empty.
    auto& sent = listen("GOLD_CHANGE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        services->goldSpends.clear();
        services->goldGains.clear();
        data().Gold = c.start;
        data().ConsumeGold = data().RecordConsumeGold = 0;
        manager->ChangeGold(c.change, c.source, true);
        EXPECT_EQ(data().Gold, c.after);
        EXPECT_EQ(sent.size(), c.sent);
        EXPECT_EQ(services->goldSpends.size(), c.spends);
        EXPECT_EQ(services->goldGains.size(), c.gains);
        EXPECT_EQ(data().ConsumeGold, c.consumed);
        EXPECT_EQ(data().RecordConsumeGold, c.consumed);
        // The event carries the change, not the new balance. Refused changes send none, so sent[0]
        // exists only under this condition.
        if (c.sent) {
            EXPECT_EQ(std::any_cast<std::int32_t>(sent[0]), c.change);
        }
    }
    EXPECT_TRUE(log->contains("修改金币错误,修改金币后,自身金币会成负数!UserData.Gold = 30,change = -50"));
}

TEST_F(PropTest, ARewardStringGrantsEachItemKindAndReportsOnce) {
    auto& gold = listen("GOLD_CHANGE");
    auto& items = listen("ITEM_COUNT_CHANGED");
    data().Gold = 10;
    // Entries are id=count pairs joined by a plus sign. Gold goes to the balance, 10 + 100 = 110,
    // with its own event, while Prop_2 gets a record and an item event. The service hears of the
    // whole list once.
    manager->ChangePropCount(std::string_view("Gold=100+Prop_2=2"), 7, true);
    EXPECT_EQ(data().Gold, 110);
    EXPECT_EQ(manager->GetItemCount("Prop_2"), 2);
    EXPECT_TRUE(data().PropData.Props.at("Prop_2").IsFirstGet);
    EXPECT_EQ(gold.size(), 1u);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(items[0]), "Prop_2");
    EXPECT_EQ(services->propChanged, 1);
    EXPECT_TRUE(manager->IsHavePropFirstGetByType(2));
    // Prop_9 was never granted here; naming it must not keep the flag of Prop_2 from being
    // cleared.
    manager->SetPropFirstGetState({"Prop_2", "Prop_9"}, false);
    EXPECT_FALSE(manager->IsHavePropFirstGetByType(2));

    // Taking more than is held leaves none, and the spend is recorded at its full amount.
    data().PropData.Props.at("Prop_2").Count = 3;
    manager->ChangePropCount("Prop_2", -5.0f, 7, false);
    EXPECT_EQ(manager->GetItemCount("Prop_2"), 0);
    ASSERT_EQ(services->spends.size(), 1u);
    EXPECT_EQ(services->spends[0].amount, 5.0);
    // One call counts as one use, whatever the amount: 1, not 5.
    EXPECT_EQ(data().ConsumePropTime, 1);
}

TEST_F(PropTest, BadEntriesAreSkippedAndTheRestApplied) {
    // Five entries fail, each in its own way: no id, an id missing from the table, zero, not a
    // number, infinity. The good one stands last, so giving up at the first bad entry would leave
    // Prop_1 without its 3.
    const std::vector<Award> list{{"", 1.0f},
                                  {"Unknown", 1.0f},
                                  {"Prop_1", 0.0f},
                                  {"Prop_1", std::nanf("")},
                                  {"Prop_1", std::numeric_limits<float>::infinity()},
                                  {"Prop_1", 3.0f}};
    manager->ChangePropCount(&list, 0, false);
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 3);
    EXPECT_FALSE(data().PropData.Props.contains("Unknown"));
    EXPECT_TRUE(log->contains("修改道具数量失败,propId为空!"));
    EXPECT_TRUE(log->contains("修改道具数量失败,Unknown在道具表里不存在!!!"));
    EXPECT_TRUE(log->contains("修改道具数量失败,修改数量不合法,propId = Prop_1"));
    manager->ChangePropCount(nullptr, 0, false);
    manager->ChangePropCount(std::string_view(""), 0, false);
    EXPECT_TRUE(log->contains("ChangePropCount失败,奖励列表ls为空!"));
    EXPECT_TRUE(log->contains("ChangePropCount失败,propStr为空!"));
    // A huge grant stops at the largest count instead of wrapping.
    manager->ChangePropCount("Prop_1", 3e9f, 0, false);
    EXPECT_EQ(manager->GetItemCount("Prop_1"), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PropTest, LockedInfiniteItemsAreBankedAndReleasedOnceAtTheirLevel) {
    // The amount is in hours and is kept in seconds: 2 * 3600 = 7200. While the item is locked,
    // the time waits in the item count and the countdown stays at 0.
    manager->ChangePropCount("InfiniteProp_1", 2.0f, 0, false);
    EXPECT_EQ(manager->GetItemCount("InfiniteProp_1"), 7200);
    EXPECT_TRUE(services->itemTime["InfiniteProp_1"] == 0);
    passUpTo(3);
    EXPECT_EQ(manager->GetItemCount("InfiniteProp_1"), 7200);  // limit 4 not reached yet
    // Passing level 4 moves the banked 7200 from the count to the countdown; the count drops to 0,
    // which is why a later level change finds nothing to pay.
    passUpTo(4);
    EXPECT_EQ(manager->GetItemCount("InfiniteProp_1"), 0);
    EXPECT_EQ(services->itemTime["InfiniteProp_1"], 7200);
    manager->OnLevelChanged();  // a later level change or reload pays nothing again
    EXPECT_EQ(services->itemTime["InfiniteProp_1"], 7200);
    services->gains.clear();                                     // the stage and avatar grants of the passes
    manager->ChangePropCount("InfiniteProp_1", 1.0f, 3, false);  // unlocked: straight to the countdown
    // One hour more gives 7200 + 3600 = 10800 seconds. The gain record is in minutes: 60 added,
    // and 10800 / 60 = 180 remaining.
    EXPECT_EQ(services->itemTime["InfiniteProp_1"], 10800);
    EXPECT_EQ(manager->GetItemCount("InfiniteProp_1"), 0);
    ASSERT_EQ(services->gains.size(), 1u);
    EXPECT_EQ(services->gains[0].amount, 60.0);
    EXPECT_EQ(services->gains[0].remainder, 180);
    // Time on the countdown is not enough; the level passed in must also reach the item's limit of
    // 4.
    EXPECT_TRUE(manager->IsInfinitePorpActive("InfiniteProp_1", 4));
    EXPECT_FALSE(manager->IsInfinitePorpActive("InfiniteProp_1", 3));
}

TEST_F(PropTest, HammersNeedTheSweeperRecordAndTheRestOfTheListIsGrantedWithoutIt) {
    // The hammers stand first, so the grant of Prop_1 shows that the list goes on after the entry
    // that cannot be stored.
    const std::vector<Award> list{{"Prop_activity_hummer", 2.0f}, {"Prop_1", 1.0f}};
    const auto before = manager->ChangeCount();
    manager->ChangePropCount(&list, 0, false);
    EXPECT_GT(manager->ChangeCount(), before);  // saved
    EXPECT_TRUE(log->contains("修改道具数量失败,没有宝石活动数据!"));
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 1);
    EXPECT_EQ(services->propChanged, 1);
    // The manager takes ownership of the record. The hammers are looked up under the same activity
    // id, 57.
    manager->SetUserActivityInfo(57, std::make_unique<UserActivityInfo_GemSweeper>());
    manager->ChangePropCount(&list, 0, false);
    // 2 and not 4: the hammers of the first call were dropped, not kept for later. Prop_1 was
    // granted both times, 1 + 1 = 2.
    EXPECT_EQ(dynamic_cast<UserActivityInfo_GemSweeper*>(manager->GetUserActivityInfo(57))->HummerCount, 2);
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 2);
}

TEST_F(PropTest, NotificationGoldIsGivenOnceWhenEveryConditionHolds) {
    // The first row meets all conditions and gains 50. Each other row breaks exactly one, so a
    // failure points to the condition that was ignored.
    struct Case {
        const char* name;
        bool tag, enabled, alreadyOpened;
        std::int32_t gold;
    } cases[] = {
        {"all hold", true, true, false, 150},
        {"no stored flag", false, true, false, 100},
        {"permission off", true, false, false, 100},
        {"already given", true, true, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().Gold = 100;
        // Set anew for each case, because a gift in an earlier case would otherwise block the
        // later ones.
        data().IsOpendNotificationPermission = c.alreadyOpened;
        MemoryHelper::SetGiveNotificationAwardTag(c.tag);
        services->notificationsOn = c.enabled;
        manager->CheckNotificationGoldGive();
        manager->CheckNotificationGoldGive();  // a second adopted record
        EXPECT_EQ(data().Gold, c.gold);
    }
}

TEST_F(PropTest, TheUntouchedPlaceholderNameBecomesTheDefaultName) {
    // Only the placeholder that the player did not choose is replaced. The same name typed by the
    // player stays, and a record without a name is not given one.
    struct Case {
        std::optional<std::string> name;
        bool changedByPlayer;
        std::optional<std::string> after;
    } cases[] = {
        {"Tina", false, "Player"},
        {"Tina", true, "Tina"},
        {"Bob", false, "Bob"},
        {std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        data().UserName = c.name;
        data().IsChangedUserName = c.changedByPlayer;
        manager->DoNameCreateCheck();
        EXPECT_EQ(data().UserName, c.after);
    }
    EXPECT_TRUE(MemoryHelper::GetTeamNameCreatePopupState());
}

TEST_F(PropTest, AdoptedRecordsGetTheChecksAndAReloadPaysNothingTwice) {
    // Has to come before the loads, since it adds the checks that run on each adopted record.
    manager->AddRecordChecksAfterLoad();
    MemoryHelper::SetGiveNotificationAwardTag(true);
    UserData record;
    record.Gold = 10;
    record.UserName = "Tina";
    // The same record is loaded twice. The first load pays 10 + 50 = 60; the second starts from 10
    // again and stays there. The record itself is unchanged, so what stops the second gift has to
    // be kept outside it.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        manager->LoadUserData(record, false);
        EXPECT_EQ(data().UserName, std::optional<std::string>("Player"));
        EXPECT_EQ(data().Gold, load == 0 ? 60 : 10);
    }
}

// A gift of 0 creates no record, yet the first unlock is still kept, also in the archive on
// disk; an id the item table does not know gets no record.
TEST_F(PropTest, TheFirstUnlockOfABoosterNeverHeldIsKeptAcrossTheArchiveOnDisk) {
    manager->ChangePropCount("Prop_1", 0.0f, 13, false);
    ASSERT_FALSE(data().PropData.Props.contains("Prop_1"));
    manager->SetPropFirstUnlock("Prop_1");
    ASSERT_TRUE(data().PropData.Props.contains("Prop_1"));
    // Refers into the current player data, so it must not be used after LoadUserData below; the
    // last check looks the item up again.
    const Prop& kept = data().PropData.Props.at("Prop_1");
    EXPECT_EQ(kept.Id, "Prop_1");
    EXPECT_TRUE(kept.IsPlayUnlockAnimation);
    EXPECT_EQ(kept.Count, 0);
    EXPECT_FALSE(kept.IsFirstGet);  // nothing was got

    // The random suffix keeps test runs at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("m3-unlock-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(UserDataManager::WriteArchive(file.string(), data().ToArchiveText()).ok);
    const ArchiveRead read = UserDataManager::ReadArchive(file.string());
    // Removed before the assertions, because a failed ASSERT leaves the test at once and the file
    // would stay behind. The text is already in read.
    std::filesystem::remove(file);
    ASSERT_EQ(read.kind, ArchiveRead::Kind::Text) << read.error;
    const std::optional<UserData> back = UserData::FromArchiveText(read.text);
    ASSERT_TRUE(back.has_value());
    manager->LoadUserData(*back, false);
    ASSERT_TRUE(data().PropData.Props.contains("Prop_1"));
    EXPECT_TRUE(data().PropData.Props.at("Prop_1").IsPlayUnlockAnimation);

    manager->SetPropFirstUnlock("Prop_unknown");
    EXPECT_FALSE(data().PropData.Props.contains("Prop_unknown"));
    EXPECT_TRUE(log->contains("SetPropFirstUnlock error,itemData is null."));
}

TEST_F(PropTest, ProfileChangesReachTheServerOnlyWhenTheyChangeSomething) {
    EXPECT_EQ(manager->GetUserHead(), "h_1");  // the default while none is chosen
    manager->ChooseHead("h_2");
    // Choosing the current avatar again is no change, so the server hears of it once; the new name
    // below makes it 2.
    manager->ChooseHead("h_2");
    EXPECT_EQ(services->userInfoChanged, 1);
    EXPECT_EQ(manager->GetUserHead(), "h_2");
    manager->SetUserName("Anna");
    EXPECT_EQ(manager->GetUserNameOrDefaultName(), "Anna");
    EXPECT_FALSE(log->contains("Anna"));  // a player's name stays out of the log
    EXPECT_TRUE(data().IsChangedUserName);
    EXPECT_EQ(services->userInfoChanged, 2);

    // h_2 counts as locked although it is the chosen avatar: choosing does not unlock. It opens at
    // the end of the test, once level 2 is passed.
    const std::pair<const char*, bool> heads[] = {
        {"h_1", true}, {"h_2", false}, {"h_ev", false}, {"h_9", false}};
    for (const auto& [id, unlocked] : heads) {
        SCOPED_TRACE(id);
        EXPECT_EQ(manager->IsHeadUnlock(id), unlocked);
    }

    Prop prop;
    prop.Id = "Prop_1";
    prop.Count = 4;
    manager->AddProp(&prop);
    // The second add is refused, not merged: the count stays 4, neither 9 nor 13. That also shows
    // the manager holds its own copy, since this changes only the local item.
    prop.Count = 9;
    manager->AddProp(&prop);
    manager->AddProp(nullptr);
    EXPECT_EQ(manager->GetItemCount("Prop_1"), 4);
    EXPECT_TRUE(log->contains("AddProp error,prop is exist,prop.Id = Prop_1"));
    passUpTo(2);
    EXPECT_TRUE(manager->IsHeadUnlock("h_2"));
}

}  // namespace user_data_manager_props_test
}  // namespace m3
