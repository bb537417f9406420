/*
 * Checks that a ranking event's final award is paid out once, and only for a settled room of the
 * player's own cycle. The helpers publish a server record and ready the player's data for the same
 * cycle; FinalAwardClaims is then called on both without opening a page. Gold starts at 100, so
 * each expected balance shows directly whether an award was granted. Reloading the user data plays
 * the part of a restart.
 */
#include "pages/events/FinalAwardClaims.h"

#include "pages/events/tests/EventPagesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace m3 {
namespace final_award_claims_test {

using events::FinalAwardClaims;

class FinalAwardClaimsTest : public testkit::EventPagesFixture {
protected:
    // An empty list is enough, since no window is opened here.
    FinalAwardClaimsTest() : EventPagesFixture({}) {}

    // A settled medal room of cycle 4 in which the player came second.
    void medalRoom(std::int32_t finalAward = 0, std::int32_t place = 2) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 4;
        // Only place 2 has an award, so any other place argument gives a room without one for the
        // player.
        ActivityNewMedalAwardConfigItem second;
        second.rank = 2;
        second.award = "Gold=300";
        record->new_medal_award_config.final_awards["default"] = {second};
        Proto_MedalActivityResp room;
        room.id = "room_1";
        room.final_award = finalAward;
        room.rank = place;
        NewMedalActivityPlayerData self;
        self.rank = place;
        self.is_self = true;
        room.member_list = {self};
        record->new_medal_room_data = room;
        http->MedalActivityInfo = record;
        user->GetMedalActivityData(4);
    }
    // A settled endless-mode room of the given cycle in which the player came first.
    void endlessRoom(std::int32_t cycle, std::int32_t finalAward = 0) {
        auto record = std::make_shared<Activity_EndlessMode>();
        record->cycling = cycle;
        record->final_award = finalAward;
        EndlessModeRoom room;
        room.id = "e_1";
        EndlessModeRoomPlayerData self;
        self.rank = 1;
        self.is_self = true;
        room.member_list = {self};
        ActivityEndlessModeAwardConfigItem first;
        first.rank = 1;
        first.award = "Gold=50";
        room.awards = {first};
        record->room = room;
        http->EndlessModeActivityInfo = record;
        user->GetEndlessModeActivityData(cycle);
    }
    std::int32_t gold() const { return user->GetUserData().Gold; }
};

TEST_F(FinalAwardClaimsTest, AMedalAwardIsGrantedOnceAcrossASecondTapAReplayedReplyAndARestart) {
    medalRoom();
    ASSERT_EQ(gold(), 100);
    ASSERT_TRUE(FinalAwardClaims::ClaimMedal(*http, *user).has_value());
    EXPECT_EQ(gold(), 400);
    EXPECT_TRUE(user->IsClaimedMedalFinalAward());
    // A second tap before the page moves on.
    EXPECT_FALSE(FinalAwardClaims::ClaimMedal(*http, *user).has_value());
    // The server replays the settled room (final_award 0 again).
    http->MedalActivityInfo->new_medal_room_data->final_award = 0;
    // The record is settled again, so the refusal has to come from the claim mark in the player's
    // data.
    EXPECT_FALSE(FinalAwardClaims::ClaimMedal(*http, *user).has_value());
    // The game restarts between the grant and the award page: the saved archive holds both.
    user->LoadUserData();
    // Nothing here saves explicitly, so the claim itself must have stored both the gold and the
    // mark.
    EXPECT_EQ(gold(), 400);
    EXPECT_TRUE(user->IsClaimedMedalFinalAward());
    EXPECT_FALSE(FinalAwardClaims::ClaimMedal(*http, *user).has_value());
    EXPECT_EQ(gold(), 400);
}

TEST_F(FinalAwardClaimsTest, NothingIsClaimableBeforeSettlementWithoutAnAwardOrForAnotherCycle) {
    struct Case {
        const char* what;
        std::int32_t finalAward;
        std::int32_t place;
        bool otherCycle;
    };
    // Each row departs in one respect from the claimable room (0, 2, false).
    const Case cases[] = {{"still running", 1, 2, false},
                          {"a place without an award", 0, 3, false},
                          {"no place", 0, 0, false},
                          {"a record of another cycle", 0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        medalRoom(c.finalAward, c.place);
        // Changed after medalRoom() has readied the player's data for cycle 4, so the record and
        // the data disagree.
        if (c.otherCycle) http->MedalActivityInfo->cycling = 5;
        EXPECT_FALSE(FinalAwardClaims::MedalClaimable(*http, *user).has_value());
        EXPECT_FALSE(FinalAwardClaims::ClaimMedal(*http, *user).has_value());
        EXPECT_EQ(gold(), 100);
        EXPECT_FALSE(user->IsClaimedMedalFinalAward());
    }
}

TEST_F(FinalAwardClaimsTest, AnEndlessModeAwardIsGrantedOnceAndContinueOnAnEarlierCycleDoesNothing) {
    endlessRoom(7);
    ASSERT_TRUE(FinalAwardClaims::ClaimEndlessMode(*http, *user).has_value());
    EXPECT_EQ(gold(), 150);
    // For endless mode the leave-room mark is what shows the award as claimed.
    EXPECT_TRUE(user->GetEndlessModeIsMarkLeaveRoom());
    EXPECT_FALSE(FinalAwardClaims::ClaimEndlessMode(*http, *user).has_value());
    user->LoadUserData();
    EXPECT_FALSE(FinalAwardClaims::ClaimEndlessMode(*http, *user).has_value());
    EXPECT_EQ(gold(), 150);

    // A page showing cycle 7 continues after the event moved on to cycle 8: nothing is marked.
    auto fresh = std::make_unique<UserActivityInfo_EndlessMode>();
    fresh->cycling = 8;
    // Replaces the cycle 7 data together with its mark; ownership moves to the user data manager.
    user->SetEndlessModeActivityData(std::move(fresh));
    endlessRoom(8);
    // Without this precondition the check after FinishEndlessMode would prove nothing.
    ASSERT_FALSE(user->GetEndlessModeIsMarkLeaveRoom());
    // The last argument is the cycle the page was showing; 7 differs from the current 8, so the
    // call leaves the unclaimed award alone.
    FinalAwardClaims::FinishEndlessMode(*http, *user, 7);
    EXPECT_FALSE(user->GetEndlessModeIsMarkLeaveRoom());
    // The cycle 8 award stays claimable, so the stale page has not used it up.
    EXPECT_TRUE(FinalAwardClaims::EndlessModeClaimable(*http, *user).has_value());
    EXPECT_EQ(gold(), 150);
}

}  // namespace final_award_claims_test
}  // namespace m3
