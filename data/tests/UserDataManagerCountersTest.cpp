#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace m3 {
namespace {

using test::PlayerTest;

class CounterTest : public PlayerTest {};

TEST_F(CounterTest, LoginDaysChangeOnTheFirstLoginAndOnANewDayOnly) {
    std::int64_t now = 20000 * 86400 + 3600;
    manager->SetServerNow([&now] { return now; });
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
    auto& resets = listen("RESET_WHEEL_INFO");
    data().WheelData = WheelData{7, 4, 1.5f, true};
    manager->ResetWheelData(8, 9.0f);  // no server time yet
    EXPECT_EQ(data().WheelData.TurnCount, 4);
    services->serverTime = true;
    manager->ResetWheelData(7, 9.0f);  // the same day
    EXPECT_EQ(data().WheelData.TurnCount, 4);
    EXPECT_TRUE(resets.empty());
    manager->ResetWheelData(8, 9.0f);
    EXPECT_EQ(data().WheelData.Day, 8);
    EXPECT_EQ(data().WheelData.TurnCount, 0);
    EXPECT_EQ(data().WheelData.TotalPaid, 9.0f);
    EXPECT_FALSE(data().WheelData.isOpenLast);
    EXPECT_EQ(resets.size(), 1u);
    manager->SetWheelTurnCount();
    manager->SetWheelOpenLast();
    EXPECT_EQ(data().WheelData.TurnCount, 1);
    EXPECT_TRUE(data().WheelData.isOpenLast);
}

TEST_F(CounterTest, SocialBindingsCountPerKnownTypeAndCountersSaturate) {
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
    manager->SetTotalPaid(4.99);
    manager->SetTotalPaid(0.01);
    EXPECT_FLOAT_EQ(manager->GetTotalPaid(), 5.0f);
    manager->SetChargeState(false);
    EXPECT_FALSE(data().HasCharged);
    manager->SetChargeState(true);
    EXPECT_TRUE(data().HasCharged);
}

}  // namespace
}  // namespace m3
