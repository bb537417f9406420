/*
 * Checks CheckCityLeftIcons, which counts the event icons at the city's left and decides whether a
 * reward has to be claimed. The first test starts each case from sixIcons, changes a few fields
 * and passes the state in with a limit of 5. A reward still in its claim time is claimed only when
 * the count exceeds the limit, whereas an expired one is claimed whatever the count and ends the
 * counting early.
 */
#include "pages/city/CityLeftIcons.h"

#include <gtest/gtest.h>

#include <limits>

namespace m3 {
namespace city_left_icons_test {

using Claim = ECityIconClaim;

// Six icons showing: medal, team collection, speed race, one-hour PK, endless mode, win streak.
CityLeftIconState sixIcons() {
    CityLeftIconState s;
    // The end and claim times in the cases are measured against this moment, in seconds.
    s.now = 10'000;
    s.medal = EMedalActivityTimeState::ClientJoin;
    s.team = ETeamCollectionActivityTimeState::HaveScore;
    s.race = ESpeedRaceActivityTimeState::Countdown;
    s.pk = EAnHourPKActivityTimeState::Countdown;
    s.endless = EEndlessModeActivityTimeState::Join;
    s.winStreak = true;
    return s;
}

TEST(CityLeftIconsTest, TooManyIconsClaimTheFirstWaitingRewardAndExpiredClaimsGoAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each
        // works only on the state it is handed.
        void (*set)(CityLeftIconState&);
        Claim claim;
        bool expired;
        std::int32_t count;
    } cases[] = {
        {"six, nothing waiting: no claim", [](CityLeftIconState&) {}, Claim::None, false, 6},
        {"six, the medal waiting in its claim time: the medal",
         [](CityLeftIconState& s) {
             s.medal = EMedalActivityTimeState::CanClaim;
             // The claim time runs until 9000 + 5000 = 14000, past now, so the medal is claimed
             // for lack of room and not for expiry.
             s.medalEnd = 9'000;
             s.medalClaimTime = 5'000;
         },
         Claim::Medal, false, 6},
        {"six, the medal and the endless mode waiting: only the medal",
         [](CityLeftIconState& s) {
             // One check returns a single claim, and the medal comes before the endless mode.
             s.medal = EMedalActivityTimeState::CanClaim;
             s.medalEnd = 9'000;
             s.medalClaimTime = 5'000;
             s.endless = EEndlessModeActivityTimeState::CanClaim;
         },
         Claim::Medal, false, 6},
        {"five, the endless mode waiting: within the bar",
         [](CityLeftIconState& s) {
             // Without the win streak five icons are left, which equals the limit and does not
             // exceed it, so the waiting reward is left alone.
             s.winStreak = false;
             s.endless = EEndlessModeActivityTimeState::CanClaim;
         },
         Claim::None, false, 5},
        {"a balloon dog past its claim time, one icon: claimed and nothing after it counted",
         [](CityLeftIconState& s) {
             // This clears everything sixIcons set, including the clock, so now has to be set
             // again.
             s = {};
             s.now = 10'000;
             s.dog = EBalloonDogActivityTimeState::TimeOver;
             s.dogEnd = 4'000;
             // 4000 + 6000 is exactly now, which already counts as expired. The count stays 0
             // although the win streak is showing.
             s.dogClaimTime = 6'000;
             s.winStreak = true;
         },
         Claim::BalloonDog, true, 0},
        {"a one-hour PK 999 s past end and claim time: not yet",
         [](CityLeftIconState& s) {
             s.pk = EAnHourPKActivityTimeState::TimeOver;
             s.pkCanClaim = true;
             s.pkEnd = 8'000;
             // 8000 + 1001 = 9001 is 999 s ago, one short of the 1000 s this event is allowed. The
             // claim still comes, but because six icons are too many, so expired is false.
             s.pkClaimTime = 1'001;
         },
         Claim::AnHourPK, false, 6},
        {"a one-hour PK 1000 s past end and claim time: claimed for expiry",
         [](CityLeftIconState& s) {
             s.pk = EAnHourPKActivityTimeState::TimeOver;
             s.pkCanClaim = true;
             s.pkEnd = 8'000;
             // Now exactly 1000 s have passed since 9000, and the claim turns into an expired one.
             // The count of 4 instead of 6 shows that counting stopped early.
             s.pkClaimTime = 1'000;
         },
         Claim::AnHourPK, true, 4},
        {"an end time at the top of the range does not wrap into the past",
         [](CityLeftIconState& s) {
             s.medal = EMedalActivityTimeState::CanClaim;
             // Adding the claim time to this value would overflow. With only five icons, a claim
             // could come only from the medal being wrongly taken as expired.
             s.medalEnd = std::numeric_limits<std::int64_t>::max();
             s.medalClaimTime = 5'000;
             s.winStreak = false;
         },
         Claim::None, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityLeftIconState s = sixIcons();
        c.set(s);
        const CityLeftIconCheck check = CheckCityLeftIcons(s, 5);
        EXPECT_EQ(check.claim, c.claim);
        EXPECT_EQ(check.expired, c.expired);
        EXPECT_EQ(check.count, c.count);
    }
}

// The wheel needs both of its flags to count. The team event is over in every row, so it adds an
// icon only where its button is shown.
TEST(CityLeftIconsTest, TheWheelCountsOnItsChannelsOnlyAndAFinishedTeamEventByItsButton) {
    struct Case {
        bool wheelShown, wheelChannel, teamButton;
        std::int32_t count;
    } cases[] = {
        {true, true, false, 1}, {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CityLeftIconState s;
        s.wheelShown = c.wheelShown;
        s.wheelChannel = c.wheelChannel;
        s.team = ETeamCollectionActivityTimeState::CompleteOver;
        s.teamButtonShown = c.teamButton;
        EXPECT_EQ(CheckCityLeftIcons(s, 5).count, c.count);
    }
}

}  // namespace city_left_icons_test
}  // namespace m3
