/*
 * Tests the two ladder events, endless ads and endless treasure, from an installed list to their
 * time state, progress and update messages. Lists are built by ladder, and the clock is set
 * through now or moved with elapse. The ads ladder runs on a daily countdown to 16:00 UTC and
 * starts again on a new day, while the treasure ladder counts down to the end given in its list.
 * Messages are read through listen, which has to be called before the action it should observe.
 */
#include "net/api/tests/ActivityTestKit.h"

#include "core/storage/DeveloperSwitchKeys.h"

namespace m3 {
namespace http_wrapper_endless_ladders_test {

using test::kDay;
using State = HttpWrapper::ELadderState;

// 2024-01-03 00:00 UTC.
constexpr std::int64_t kMidnight = test::kWednesday8 - 8 * 3600;

// Builds a list element that began a day before kMidnight. Its steps carry the store ids iap_0 to
// iap_(steps - 1), which the late delivery test uses to name the current step.
Json ladder(int id, int cycling, std::int64_t end, int steps) {
    Json element = test::eventElement(id, cycling, kMidnight - kDay, end);
    element["config"] = Json::array();
    for (int i = 0; i < steps; ++i)
        element["config"].push_back({{"iap_name", "iap_" + std::to_string(i)}, {"award1", "Gold=1"}});
    return element;
}

class EndlessLaddersTest : public test::ActivityTest {
protected:
    // The switches are set through static calls and one test turns the ads ladder off, so both are
    // turned on again before each test.
    EndlessLaddersTest() {
        DeveloperSwitchKeys::SetActivityOpenState(EActivityType::EndlessAds, true);
        DeveloperSwitchKeys::SetActivityOpenState(EActivityType::EndlessTreasure, true);
    }
    std::int64_t adsLeft() const {
        return wrapper->GetActivityTime(HttpWrapper::kEndlessAdsCountdown, 0, false);
    }
};

TEST_F(EndlessLaddersTest, TheLaddersDayCountdownAimsAtFourPmUtcWithoutWrapping) {
    // The result is 16:00 minus the current time of day. At 20:00 that is -4 * 3600 = -14400, not
    // the 20 hours until the next day's 16:00, and at midnight it is 16 * 3600 = 57600.
    for (const auto& [hour, left] :
         std::vector<std::pair<int, std::int64_t>>{{15, 3600}, {16, 0}, {20, -14400}, {0, 57600}}) {
        SCOPED_TRACE(hour);
        now = kMidnight + hour * 3600;
        EXPECT_EQ(wrapper->GetTodayRemainTime(), left);
    }
}

TEST_F(EndlessLaddersTest, AListAtEightPmIsTimeOverAtOnceAndTheSameDaysCheckChangesNothing) {
    now = kMidnight + 20 * 3600;
    // Held by reference, because the collection goes on growing as messages arrive; a copy would
    // keep its present size.
    auto& newDays = listen("UPDATE_ENDLESSADS_NEWDAY");
    install(Json::array({ladder(48, 1, kMidnight + 30 * kDay, 5)}));
    frames(2);
    elapse(1);
    EXPECT_EQ(wrapper->GetEndlessAdsActivityTimeState(), State::TimeOver);
    // Messages sent while the list was installed don't matter here. From this point the end
    // handler, run again on the same day, must neither announce a new day nor clear the two steps.
    const std::size_t before = newDays.size();
    player->AddEndlessAdsProgress(2);
    wrapper->OnEndlessAdsActivityTimeEnd();
    EXPECT_EQ(newDays.size(), before);
    EXPECT_EQ(player->GetEndlessAdsProgress(), 2);
}

TEST_F(EndlessLaddersTest, AListAfterMidnightStartsTheDayAgainAndCountsDownToFourPm) {
    now = kMidnight + 20 * 3600;
    install(Json::array({ladder(48, 1, kMidnight + 30 * kDay, 5)}));
    player->AddEndlessAdsProgress(3);
    // Listening starts after the first list, so the single message counted below belongs to the
    // change of day.
    auto& newDays = listen("UPDATE_ENDLESSADS_NEWDAY");
    now = kMidnight + kDay + 1800;  // 00:30 the next day
    install(Json::array({ladder(48, 1, kMidnight + 30 * kDay, 5)}));
    EXPECT_EQ(newDays.size(), 1U);
    EXPECT_EQ(player->GetEndlessAdsProgress(), 0);
    // The day is stored as the number of whole UTC days since the epoch, which is why half past
    // midnight already gives a new one.
    EXPECT_EQ(player->GetEndlessAdsDay(), static_cast<std::int32_t>((kMidnight + kDay) / kDay));
    // 16:00 minus 00:30 is 15.5 hours, or 55800 seconds.
    EXPECT_EQ(adsLeft(), 55800);
    EXPECT_EQ(wrapper->GetEndlessAdsActivityTimeState(), State::Countdown);
    // The new day cleared the progress, so five steps finish the five-step ladder. CompleteOver
    // then wins over the countdown that is still running.
    player->AddEndlessAdsProgress(5);
    EXPECT_EQ(wrapper->GetEndlessAdsActivityTimeState(), State::CompleteOver);
    DeveloperSwitchKeys::SetActivityOpenState(EActivityType::EndlessAds, false);
    EXPECT_EQ(wrapper->GetEndlessAdsActivityTimeState(), State::None);
    ASSERT_TRUE(wrapper->EndlessAdsActivityInfo);
    // Switching the event off hides its state but keeps its info. The list built by ladder sends
    // no index, so the 4 comes from the step's position.
    EXPECT_EQ(wrapper->EndlessAdsActivityInfo->config[4].Index, 4);
}

TEST_F(EndlessLaddersTest, ATreasureWithEveryStepDoneIsLetGoWithOneUpdate) {
    install(Json::array({ladder(37, 2, now + 3 * kDay, 5)}));
    ASSERT_TRUE(wrapper->EndlessTreasureActivityInfo);
    // The progress equals the number of steps, so the next list finds nothing left to play and
    // drops the info although three days remain.
    player->AddEndlessTreasureProgress(5);
    auto& updates = listen("UPDATE_ENDLESSTREASURE_ACTIVITY_DATA");
    install(Json::array({ladder(37, 2, now + 3 * kDay, 5)}));
    EXPECT_FALSE(wrapper->EndlessTreasureActivityInfo);
    EXPECT_EQ(updates.size(), 1U);
}

TEST_F(EndlessLaddersTest, AStoredTreasureListKeepsItsCountdown) {
    install(Json::array({ladder(37, 2, now + 3 * kDay, 5)}));
    elapse(kDay);
    const std::int64_t left = wrapper->GetActivityTime(HttpWrapper::kEndlessTreasureCountdown, 0, false);
    EXPECT_EQ(left, 2 * kDay);
    // Loading from the cache must not start the countdown over: two days are left, not the three
    // the list had when it was installed.
    wrapper->LoadActivityFromCache();
    EXPECT_EQ(wrapper->GetActivityTime(HttpWrapper::kEndlessTreasureCountdown, 0, false), left);
    EXPECT_EQ(wrapper->GetEndlessTreasureActivityTimeState(), State::Countdown);
}

TEST_F(EndlessLaddersTest, ALateDeliveryMovesTheTreasureOnOnlyForItsCurrentStepWhileCountingDown) {
    install(Json::array({ladder(37, 2, now + kDay, 5)}));
    auto& patches = listen("ENDLESSTREASURE_PURCHASE_PATCH");
    // A delivery counts only if its id equals this one. A match moves the progress on and uses the
    // id up, so the same delivery reported twice gives one step.
    player->SetEndlessTreasureCurrentIapId("iap_0");
    wrapper->CheckEndlessTreasureItemByPurchasPatche("iap_9");
    EXPECT_EQ(player->GetEndlessTreasureProgress(), 0);
    wrapper->CheckEndlessTreasureItemByPurchasPatche("iap_0");
    EXPECT_EQ(player->GetEndlessTreasureProgress(), 1);
    EXPECT_EQ(patches.size(), 1U);
    wrapper->CheckEndlessTreasureItemByPurchasPatche("iap_0");
    EXPECT_EQ(player->GetEndlessTreasureProgress(), 1) << "the step's id was used up";

    player->SetEndlessTreasureCurrentIapId("iap_1");
    // One second past the end. The id matches again, so the time state alone is what refuses this
    // delivery.
    elapse(kDay + 1);
    ASSERT_EQ(wrapper->GetEndlessTreasureActivityTimeState(), State::TimeOver);
    wrapper->CheckEndlessTreasureItemByPurchasPatche("iap_1");
    EXPECT_EQ(player->GetEndlessTreasureProgress(), 1);
    EXPECT_EQ(patches.size(), 1U);
}

}  // namespace http_wrapper_endless_ladders_test
}  // namespace m3
