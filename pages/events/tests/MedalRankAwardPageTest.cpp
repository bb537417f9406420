/*
 * Checks the page that shows a player's final place in a settled medal room and hands out the
 * award. settledRoom() puts the room and its award table into the http record, then open() shows
 * the page and, unless told otherwise, sends the room message that ends its loading state. The
 * tests then tap claim, continue or close and compare the gold, the claimed state and the windows
 * left open. The room has to be in place before open() sends the message, since the page draws
 * from it.
 */
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/Page_MedalActivityRankAward.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace medal_rank_award_page_test {

using events::Page_MedalActivityRankAward;

// Gold is the measure of a grant in these tests. The player starts with 100, so a single award of
// 300 must end at 400 and a page that grants nothing must leave 100.
class MedalRankAwardPageTest : public testkit::EventPagesFixture {
protected:
    MedalRankAwardPageTest()
        : EventPagesFixture({"Page_MedalActivityRankAward", "Sol_MedalActivityRank", "Sol_Clock_Yellow",
                             "Sol_Loading", "Sol_TeamInfoTips", "spine_ui_common_giftbox"}) {
        windows = ui::WindowHandler::Current();
        openCity();
    }
    ~MedalRankAwardPageTest() override { MessageDispatcher::Reset(); }

    // A settled room of cycle 6, the player at place, the award table as given.
    void settledRoom(std::int32_t place, std::vector<ActivityNewMedalAwardConfigItem> awards,
                     std::int32_t finalAward = 0) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 6;
        // The awards sit under the "default" key, and the page picks the one whose rank equals the
        // player's place.
        record->new_medal_award_config.final_awards["default"] = std::move(awards);
        Proto_MedalActivityResp reply;
        reply.id = "room_3";
        reply.final_award = finalAward;
        reply.rank = place;
        for (int i = 1; i <= 8; ++i) {
            NewMedalActivityPlayerData m;
            m.rank = i;
            m.name = "p" + std::to_string(i);
            // The own entry follows place, so a place outside 1 to 8 would give a room without an
            // own row.
            m.is_self = i == place;
            if (i == 4) m.team_id = "t_4";  // a team id without a name opens the bubble here
            reply.member_list.push_back(m);
        }
        record->new_medal_room_data = reply;
        http->MedalActivityInfo = record;
        // Runs after the record is installed and with the same cycle number, 6, so the user's
        // medal data and the room belong to the same cycle.
        user->GetMedalActivityData(6);
    }
    static ActivityNewMedalAwardConfigItem award(std::int32_t rank, const char* what, const char* type) {
        ActivityNewMedalAwardConfigItem item;
        item.rank = rank;
        item.award = what;
        item.award_type = type;
        return item;
    }
    // With reply false the room message is not sent and the page stays in its loading state.
    // Otherwise the message goes out once the window exists, as the page has to be there to
    // receive it, and one second is played so that the drawing is finished when the caller looks.
    Page_MedalActivityRankAward* open(bool reply = true) {
        windows->ShowWindow(Page_MedalActivityRankAward::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_MedalActivityRankAward::kPageName); ++i)
            frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_MedalActivityRankAward::kPageName);
        auto* page = w ? dynamic_cast<Page_MedalActivityRankAward*>(w->TargetUIBase.get()) : nullptr;
        // Does not stop the test, because a function that returns a value cannot use ASSERT_NE.
        // Callers check for null themselves.
        EXPECT_NE(page, nullptr);
        if (page && reply) {
            MessageDispatcher::SendMessage(events::Page_MedalActivityRank::kRoomMessage);
            play(1.0);
        }
        return page;
    }
    std::int32_t gold() const { return user->GetUserData().Gold; }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(MedalRankAwardPageTest, BoxSkinsFollowTheAwardKind) {
    // The number in the kind is not the number of the skin: commonGifttype1_02 gives box_1, while
    // commonGifttype2_01 gives box_2. An empty kind also gives box_2, so SkinOf returns a usable
    // skin even for an award that shows no box.
    for (auto [type, skin] :
         {std::pair{"commonGifttype1_04", "box_4"}, std::pair{"commonGifttype1_03", "box_3"},
          std::pair{"commonGifttype1_02", "box_1"}, std::pair{"commonGifttype2_01", "box_2"},
          std::pair{"", "box_2"}}) {
        SCOPED_TRACE(type);
        EXPECT_STREQ(Page_MedalActivityRankAward::SkinOf(type), skin);
    }
}

TEST_F(MedalRankAwardPageTest, WhileLoadingOnlyTheCloseButtonIsOfferedAndItLeadsToTheCity) {
    // No room message is sent, so this is the state a player sees while the reply is outstanding.
    // The close button must work in it, or the player would be stuck on the page.
    Page_MedalActivityRankAward* page = open(false);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsLoading());
    EXPECT_TRUE(shown(page->Tran_CannotClaim));
    EXPECT_FALSE(shown(page->Tran_CanClaim));
    EXPECT_FALSE(shown(page->Tran_Bottom));
    page->Btn_Close->onClick().run();
    play(1.0);
    EXPECT_FALSE(windows->ExistWindow(Page_MedalActivityRankAward::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

TEST_F(MedalRankAwardPageTest, AClaimTappedTwiceGrantsOnceAndOpensTheBoxWithItsSkin) {
    settledRoom(2, {award(1, "Gold=500", "commonGifttype1_04"), award(2, "Gold=300", "commonGifttype1_03")});
    Page_MedalActivityRankAward* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsLoading());
    EXPECT_TRUE(shown(page->Btn_Claim));
    EXPECT_FALSE(shown(page->Btn_Continue));
    EXPECT_TRUE(shown(page->Tran_Box));
    EXPECT_FALSE(shown(page->Img_NoReward));
    // Place 2 selects the second award, whose kind commonGifttype1_03 maps to box_3. Picking the
    // first award would give box_4.
    EXPECT_EQ(page->Skin(), "box_3");
    EXPECT_EQ(textOf(page->Txt_Rank.get()), "#2");

    // A copy of the reference, because the tap may destroy the page and page->Btn_Claim could not
    // be read afterwards. alive() tells whether the button itself is still there.
    const plat::Ref<plat::Button> claim = page->Btn_Claim;
    claim->onClick().run();
    EXPECT_FALSE(claim.alive() && claim->interactable()) << "off from the first tap";
    if (claim.alive()) claim->onClick().run();  // a second tap while the page leaves
    // 100 + 300 = 400. A second grant would show as 700. The sum is checked right after the taps
    // and again after a second of play, so a late grant is caught too.
    EXPECT_EQ(gold(), 400);
    EXPECT_TRUE(user->IsClaimedMedalFinalAward());
    play(1.0);
    EXPECT_EQ(gold(), 400);
    EXPECT_FALSE(windows->ExistWindow(Page_MedalActivityRankAward::kPageName));
    // The opening of the box page is read from the log, as a load request for that window.
    EXPECT_GE(countLogged("LoadWindow, window = Page_AwardBoxOpen"), 1u) << logText();
    EXPECT_EQ(http->GetMedalActivityTimeState(), EMedalActivityTimeState::Claimed);
}

TEST_F(MedalRankAwardPageTest, AReplayedSettledRoomAfterTheClaimOffersOnlyContinueWhichGrantsNothing) {
    settledRoom(2, {award(2, "Gold=300", "commonGifttype1_03")});
    // Follows settledRoom(), which has already set up cycle 6 for the user. The claim marks the
    // award as taken but adds no gold, as the final check for 100 shows.
    user->ClaimMedalFinalAward();  // claimed earlier; the server sends the settled room again
    Page_MedalActivityRankAward* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(shown(page->Btn_Claim));
    EXPECT_TRUE(shown(page->Btn_Continue));
    page->Btn_Continue->onClick().run();
    play(1.0);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(http->GetMedalActivityTimeState(), EMedalActivityTimeState::Claimed);
    EXPECT_FALSE(windows->ExistWindow(Page_MedalActivityRankAward::kPageName));
}

TEST_F(MedalRankAwardPageTest, PlacesWithoutAnAwardOrWithoutABoxKindShowTheNoRewardMark) {
    struct Case {
        const char* what;
        std::vector<ActivityNewMedalAwardConfigItem> awards;
        bool claim;
        std::int32_t goldAfter;
    };
    const std::vector<Case> cases = {
        {"no award for the place", {award(1, "Gold=500", "commonGifttype1_04")}, false, 100},
        {"an award without a box kind", {award(3, "Gold=50", "")}, true, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one user, so each starts from an unclaimed record for cycle 6 and 100
        // gold. Without this the gold and claimed state of one case would leak into the next.
        auto fresh = std::make_unique<UserActivityInfo_Medal>();
        fresh->cycling = 6;
        user->SetMedalActivityData(std::move(fresh));
        user->GetUserData().Gold = 100;
        settledRoom(3, c.awards);
        Page_MedalActivityRankAward* page = open();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(shown(page->Img_NoReward));
        EXPECT_FALSE(shown(page->Tran_Box));
        EXPECT_EQ(shown(page->Btn_Claim), c.claim);
        // Claim and continue exclude each other, and the tap below goes to whichever the case
        // expects.
        EXPECT_EQ(shown(page->Btn_Continue), !c.claim);
        (c.claim ? page->Btn_Claim : page->Btn_Continue)->onClick().run();
        play(1.0);
        EXPECT_EQ(gold(), c.goldAfter);
        ASSERT_FALSE(windows->ExistWindow(Page_MedalActivityRankAward::kPageName));
    }
}

TEST_F(MedalRankAwardPageTest, ARowWithATeamIdAloneOpensTheTeamBubbleHere) {
    settledRoom(2, {award(2, "Gold=300", "commonGifttype1_03")});
    Page_MedalActivityRankAward* page = open();
    ASSERT_NE(page, nullptr);
    auto& standings = page->GetStandings();
    ASSERT_NE(standings.Tips(), nullptr);
    for (auto* row : standings.GetList()->GetSortedActiveItemList()) {
        // Place 4 is the entry that settledRoom() gives the team id t_4. If no active row had that
        // place nothing would be tapped, and the bubble check below would fail.
        if (row->Data.Data.rank != 4) continue;
        row->Btn_Item->onClick().run();
    }
    EXPECT_TRUE(shown(&standings.Tips()->node()));
    EXPECT_EQ(standings.Tips()->TeamId(), "t_4");
}

}  // namespace medal_rank_award_page_test
}  // namespace m3
