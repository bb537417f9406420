/*
 * Tests the counters and daily records that UserDataManager keeps in the player's data: log-in
 * days, the wheel, social bindings, spending and losses. The tests call the manager and then read
 * the fields through the fixture's data. Time comes from the test, by a replaced clock or by a day
 * number passed in, so day changes need no waiting. Damaged values are sent through the archive
 * text first, because that is where negative numbers are corrected before the counters go up.
 */
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace m3 {
namespace user_data_manager_counters_test {

using test::PlayerTest;

// Adds nothing to PlayerTest; it gives these tests a suite name of their own.
class CounterTest : public PlayerTest {};

TEST_F(CounterTest, LoginDaysChangeOnTheFirstLoginAndOnANewDayOnly) {
    std::int64_t now = 20000 * 86400 + 3600;
    // The clock reads now by reference, so assigning to it in the loop moves the time the manager
    // sees.
    manager->SetServerNow([&now] { return now; });
    // A day is 86400 seconds, and the steps fall on days 20000 and 20001. A second log-in on the
    // same day leaves the last time at 3600 rather than moving it to 7200, and a clock that goes
    // back to day 20000 changes nothing. The products stay near 1.73 billion, within a 32-bit int.
    struct Step {
        std::int64_t at;
        std::int64_t first, last;
    } steps[] = {
        {20000 * 86400 + 3600, 20000 * 86400 + 3600, 20000 * 86400 + 3600},  // first log-in
        {20000 * 86400 + 7200, 20000 * 86400 + 3600, 20000 * 86400 + 3600},  // same day
        {20001 * 86400 + 10, 20000 * 86400 + 3600, 20001 * 86400 + 10},      // next day
        {20000 * 86400 + 10, 20000 * 86400 + 3600, 20001 * 86400 + 10},      // a clock going back
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        now = s.at;
        manager->SetUserLoginDayData();
        EXPECT_EQ(data().LoginDateData.FirstLoginTimeStamp, s.first);
        EXPECT_EQ(data().LoginDateData.LastLoginTimeStamp, s.last);
    }
}

TEST_F(CounterTest, TheWheelResetsOncePerServerDay) {
    // Listening starts before the first call, so an unwanted reset in the two refused cases would
    // be seen as well.
    auto& resets = listen("RESET_WHEEL_INFO");
    data().WheelData = WheelData{7, 4, 1.5f, true};
    // Day 8 differs from the stored 7, but without server time the reset is refused and the 4
    // turns stay.
    manager->ResetWheelData(8, 9.0f);  // no server time yet
    EXPECT_EQ(data().WheelData.TurnCount, 4);
    services->serverTime = true;
    manager->ResetWheelData(7, 9.0f);  // the same day
    EXPECT_EQ(data().WheelData.TurnCount, 4);
    EXPECT_TRUE(resets.empty());
    // A new day stores the day and the paid total passed in, clears the turns and the last-open
    // flag, and sends one event.
    manager->ResetWheelData(8, 9.0f);
    EXPECT_EQ(data().WheelData.Day, 8);
    EXPECT_EQ(data().WheelData.TurnCount, 0);
    EXPECT_EQ(data().WheelData.TotalPaid, 9.0f);
    EXPECT_FALSE(data().WheelData.isOpenLast);
    EXPECT_EQ(resets.size(), 1u);
    // Takes no value: despite its name it adds one turn, here from 0 to 1.
    manager->SetWheelTurnCount();
    manager->SetWheelOpenLast();
    EXPECT_EQ(data().WheelData.TurnCount, 1);
    EXPECT_TRUE(data().WheelData.isOpenLast);
}

TEST_F(CounterTest, SocialBindingsCountPerKnownTypeAndCountersSaturate) {
    // Pairs each type number with the field it must raise, so the loop checks the stored field and
    // the getter together. Type 3 is not among them: binding it counts nothing, and reading it
    // logs an error and gives 0.
    const std::pair<std::int32_t, std::int32_t SocialData::*> types[] = {
        {1, &SocialData::BindFacebookTimes},
        {2, &SocialData::BindAppleTimes},
        {4, &SocialData::BindWXTimes},
        {5, &SocialData::BindPhoneNumberTimes}};
    for (const auto& [type, field] : types) {
        SCOPED_TRACE(type);
        manager->BindSocial(type);
        manager->BindSocial(type);
        EXPECT_EQ(data().SocialData.*field, 2);
        EXPECT_EQ(manager->GetSocialBindTimes(type), 2);
    }
    manager->BindSocial(3);
    EXPECT_EQ(manager->GetSocialBindTimes(3), 0);
    EXPECT_TRUE(log->contains("GetSocialBindTimes error,error type,type = 3"));

    data().RewardAdsShowTime = std::numeric_limits<std::int32_t>::max();
    manager->AddRewardAdsShowTime();
    EXPECT_EQ(data().RewardAdsShowTime, std::numeric_limits<std::int32_t>::max());
    // Adds to the total instead of replacing it, so 4.99 and 0.01 make 5. The comparison allows
    // for float rounding.
    manager->SetTotalPaid(4.99);
    manager->SetTotalPaid(0.01);
    EXPECT_FLOAT_EQ(manager->GetTotalPaid(), 5.0f);
    manager->SetChargeState(false);
    EXPECT_FALSE(data().HasCharged);
    manager->SetChargeState(true);
    EXPECT_TRUE(data().HasCharged);
}

// Values an edited or damaged archive may hold, read through the archive text as any load is.
UserData throughTheArchive(const UserData& record) {
    // The value call throws if the text cannot be read back, so a failed round trip ends the test
    // instead of passing an empty record on.
    return UserData::FromArchiveText(record.ToArchiveText()).value();
}

TEST_F(CounterTest, HostileCountersFromTheArchiveNeverOverflow) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Negative values load as 0 and then count to 1, the largest value stays where it is instead
    // of wrapping round, and 41 goes to 42 as usual.
    struct Case {
        std::int32_t stored;
        std::int32_t loaded;  // after the clamp on load
        std::int32_t after;   // after one more of each count
    } cases[] = {{kMax, kMax, kMax}, {kMin, 0, 1}, {-1, 0, 1}, {41, 41, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserData record;
        // Enough gold and items for the spending below to succeed, since the consumption counters
        // are checked after it.
        record.Gold = 1000;
        record.PropData.Props["Prop_1"] = Prop{"Prop_1", 5};
        record.LevelDatas[1] = LevelData{1, 0, 0, c.stored};
        // The same level as in the later AddResurgenceLevelCount(1), so the stored count is the
        // one that goes up.
        record.ResurgenceLevelId = 1;
        record.ResurgenceLevelCount = c.stored;
        record.ConsumeGold = record.RecordConsumeGold = c.stored;
        record.ConsumePropTime = record.RecordConsumePropTime = c.stored;
        manager->LoadUserData(throughTheArchive(record), false);
        EXPECT_EQ(data().LevelDatas[1].LossCount, c.loaded);
        EXPECT_EQ(data().ResurgenceLevelCount, c.loaded);
        EXPECT_EQ(data().ConsumeGold, c.loaded);
        EXPECT_EQ(data().ConsumePropTime, c.loaded);

        // Starting the level already adds one to its stored LossCount, and the getter reports one
        // less while it is the challenge level: 41 is stored as 42 and still reads as 41.
        manager->SetNewChallengeLevel(1);
        EXPECT_EQ(manager->GetLevelLossCount(1), c.after - 1);
        manager->AddResurgenceLevelCount(1);
        // Spending one unit raises two counters each for gold and for items, the running one and
        // its Record counterpart, and both must stop at the limit.
        manager->ChangeGold(-1, 7, true);
        manager->ChangePropCount("Prop_1", -1.0f, 7, false);
        EXPECT_EQ(data().LevelDatas[1].LossCount, c.after);
        EXPECT_EQ(data().ResurgenceLevelCount, c.after);
        EXPECT_EQ(data().ConsumeGold, c.after);
        EXPECT_EQ(data().RecordConsumeGold, c.after);
        EXPECT_EQ(data().ConsumePropTime, c.after);
        EXPECT_EQ(data().RecordConsumePropTime, c.after);
    }
}

TEST_F(CounterTest, NegativeGoldInTheArchiveReadsAsZeroSoGainsCount) {
    UserData record;
    record.Gold = -100;
    manager->LoadUserData(throughTheArchive(record), false);
    EXPECT_EQ(data().Gold, 0);
    EXPECT_TRUE(log->contains("gold -100 read as 0"));
    // Had the load kept -100, this gain would leave -50; from 0 it gives the full 50.
    manager->ChangeGold(50, 3, true);
    EXPECT_EQ(data().Gold, 50);
}

TEST_F(CounterTest, TheServersArchiveIsLoggedBySizeNeverByContent) {
    // The marker in UserId would show up in the log if the text were written out, while the
    // expected size is 35 bytes.
    const std::string archive = R"({"UserId":"u-secret-77","Gold":123})";
    manager->SetServerUserDataJsonObject(archive);
    EXPECT_FALSE(log->contains("u-secret-77"));
    EXPECT_TRUE(log->contains(std::to_string(archive.size()) + " bytes"));
}

}  // namespace user_data_manager_counters_test
}  // namespace m3
