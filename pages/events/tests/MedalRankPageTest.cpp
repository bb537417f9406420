/*
 * Tests the live ranking page of the medal event: drawing the room, the player's own floating row,
 * the entry animation, the team bubble, the countdown and the closing step. A test stores a room
 * with giveRoom(), shows the page with open() and sends the room message, which makes the page
 * leave its loading state and fill the list. Frames are then stepped with settle() or frames()
 * before rows, positions or input state are read. The http object and the page hook share the
 * fixture's one timer, so a change to it reaches both.
 */
#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "device/CustomTimer.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace medal_rank_page_test {

using events::Page_MedalActivityRank;

// The score falls as the place grows and goes below zero past place 1,000: place 10,000 has a
// score of -9,000.
NewMedalActivityPlayerData member(std::int32_t rank, bool self = false) {
    NewMedalActivityPlayerData m;
    m.rank = rank;
    m.name = "p" + std::to_string(rank);
    m.score = 1000 - rank;
    m.is_self = self;
    return m;
}

// A room of count members placed 1, 2, 3 ..., the own entry at ownAt (none when negative).
std::vector<NewMedalActivityPlayerData> room(int count, int ownAt) {
    std::vector<NewMedalActivityPlayerData> members;
    // ownAt counts from zero while places count from one, so room(20, 5) marks the entry with
    // place 6. An ownAt of -1 matches no index.
    for (int i = 0; i < count; ++i) members.push_back(member(i + 1, i == ownAt));
    return members;
}

// The tests drive time themselves, so nothing on the page moves, loads or expires between two
// calls unless frames are stepped.
class MedalRankPageTest : public testkit::EventPagesFixture {
protected:
    MedalRankPageTest()
        : EventPagesFixture({"Page_MedalActivityRank", "Sol_MedalActivityRank", "Sol_Clock_Yellow",
                             "Sol_Loading", "Sol_TeamInfoTips"}) {
        windows = ui::WindowHandler::Current();
        countdowns.emplace(runner.clock(), platform().prefs());
        // The http object keeps a plain pointer to the timer inside the fixture, so the destructor
        // has to set it back to null before the timer goes away.
        http->SetCountdowns(&*countdowns);
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        openCity();
    }
    ~MedalRankPageTest() override {
        http->SetCountdowns(nullptr);
        events::EventPageHooks::Current().Countdowns = {};
        MessageDispatcher::Reset();
    }
    // Builds a whole new record each time. Anything else a test needs in the record, such as
    // award_time, must therefore be set after this call. The page is not told about the new room:
    // that takes the room message.
    void giveRoom(std::vector<NewMedalActivityPlayerData> members) {
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 2;
        Proto_MedalActivityResp reply;
        reply.id = "room_9";
        reply.final_award = 1;
        reply.member_list = std::move(members);
        record->new_medal_room_data = std::move(reply);
        http->MedalActivityInfo = record;
        // Uses the record's own cycle number, 2, after the record is in place.
        user->GetMedalActivityData(2);
    }
    Page_MedalActivityRank* open() {
        windows->ShowWindow(Page_MedalActivityRank::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_MedalActivityRank::kPageName); ++i)
            frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_MedalActivityRank::kPageName);
        auto* page = w ? dynamic_cast<Page_MedalActivityRank*>(w->TargetUIBase.get()) : nullptr;
        // A failure is recorded and null is returned, so each test asserts on the result before
        // using the page.
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Steps in frames of 0.05 s rather than one long frame, so animations and delayed work pass
    // through their middle states. Tests that need finer timing call frames() directly.
    void settle(double seconds = 1.0) {
        for (double t = 0; t < seconds; t += 0.05) frames(1, 0.05);
    }
    // The rows the list shows, by entry index.
    std::vector<events::Sol_MedalActivityRank*> rows(Page_MedalActivityRank& page) {
        auto* list = page.GetStandings().GetList();
        return list ? list->GetSortedActiveItemList() : std::vector<events::Sol_MedalActivityRank*>{};
    }

    ui::WindowHandler* windows = nullptr;
    std::optional<CustomTimer> countdowns;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(MedalRankPageTest, TheFirstRoomMessageDrawsTheRoomLaterOnesDoNotAndAReshowDoes) {
    // The own entry has index 5, away from the first row, whose name is the one changed below.
    giveRoom(room(20, 5));
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsLoading());
    EXPECT_TRUE(shown(page->Tran_Mask));
    EXPECT_TRUE(rows(*page).empty());

    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    EXPECT_FALSE(page->IsLoading());
    EXPECT_FALSE(shown(page->Tran_Mask));
    ASSERT_FALSE(rows(*page).empty());
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "p1");

    // A second reply with other names does not redraw; a re-show does.
    http->MedalActivityInfo->new_medal_room_data->member_list[0].name = "renamed";
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "p1");
    // Showing the page again reads the stored room once more, which is where the new name finally
    // appears.
    page->OnReshow(nullptr);
    settle();
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "renamed");
}

TEST_F(MedalRankPageTest, WithoutARoomThePageKeepsLoadingAndItsCloseButtonWorks) {
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    // The message alone is not enough: without room data the page must stay in its loading state
    // instead of drawing an empty list.
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    EXPECT_TRUE(page->IsLoading());
    page->Btn_Close->onClick().run();
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_MedalActivityRank::kPageName));
}

TEST_F(MedalRankPageTest, HostileRoomsGiveASanePageWithTheOwnRowByIndex) {
    // The own entry is the third one but carries place 1, so a lookup by place would land on index
    // 0. The gap case has the same trap: place 9 sits at index 2.
    std::vector<NewMedalActivityPlayerData> repeated = {member(1), member(1), member(1, true), member(4)};
    std::vector<NewMedalActivityPlayerData> gap = {member(1), member(7), member(9, true)};
    std::vector<NewMedalActivityPlayerData> twoSelves = room(30, 20);
    // Entries 20 and 25 both claim to be the player, and the first one must win.
    twoSelves[25].is_self = true;
    std::vector<NewMedalActivityPlayerData> markup = room(8, 3);
    markup[3].name = "<color=red>" + std::string(2048, 'y');
    struct Case {
        const char* what;
        std::vector<NewMedalActivityPlayerData> members;
        std::int32_t own;
    };
    // The last number is the expected index of the own entry, counted from zero, with -1 for none.
    const std::vector<Case> cases = {{"repeated places", repeated, 2},
                                     {"a gap", gap, 2},
                                     {"no own entry", room(12, -1), -1},
                                     {"two is_self", twoSelves, 20},
                                     {"10,000 members", room(10'000, 9'000), 9'000},
                                     {"a 2 KB name with markup", markup, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveRoom(c.members);
        Page_MedalActivityRank* page = open();
        ASSERT_NE(page, nullptr);
        MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
        settle();
        EXPECT_FALSE(page->IsLoading());
        auto& standings = page->GetStandings();
        EXPECT_EQ(standings.OwnEntryIndex(), c.own);
        // The views stay bounded by the window whatever the room's size.
        EXPECT_LE(standings.GetList()->ItemViewCount(), 16u);
        events::Sol_MedalActivityRank* floating = standings.FloatRow();
        // The floating row object exists even in a room without an own entry. It is then hidden,
        // not missing.
        ASSERT_NE(floating, nullptr);
        if (c.own >= 0) {
            EXPECT_EQ(floating->Data.Index, c.own);
            EXPECT_TRUE(floating->Data.Own);
            EXPECT_EQ(floating->Data.Data.rank, c.members[static_cast<std::size_t>(c.own)].rank);
        } else {
            EXPECT_FALSE(shown(&floating->node()));
        }
        // Index 3 occurs in the markup case alone, so it serves to pick that case out.
        if (c.own == 3) {
            // The name is cut to 24 characters plus the ellipsis: the tag takes 11 and 13 of the
            // 2,048 letters remain. The tag counts as ordinary text, as rich text is off.
            EXPECT_EQ(textOf(floating->Txt_PlayerName.get()), "<color=red>" + std::string(13, 'y') + "…");
            EXPECT_FALSE(floating->Txt_PlayerName->richText());
        }
        // By now the input hold of the entry animation must be over, also for the room of 10,000,
        // because the hold depends on the rows shown and not on the members.
        EXPECT_TRUE(windows->IsInteractEnable());
        page->Btn_Close->onClick().run();
        settle();
        ASSERT_FALSE(windows->ExistWindow(Page_MedalActivityRank::kPageName));
    }
}

TEST_F(MedalRankPageTest, TheFloatingRowShowsBelowItsSlotAndItsTapScrollsTheOwnRowIntoView) {
    // Index 30 of 60 lies well below the first view, so the floating row has to stand in for it.
    giveRoom(room(60, 30));
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    auto& standings = page->GetStandings();
    events::Sol_MedalActivityRank* floating = standings.FloatRow();
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(shown(&floating->node())) << "the own place lies below the slot";
    // Read once before scrolling: the slot is the fixed line that the moving own row is compared
    // with.
    const float slotY = page->Tran_SelfRanker->transform().position().y;
    // Step down the list: the floating row shows exactly while the own row lies below the slot,
    // and once hidden it stays hidden.
    bool hidden = false;
    for (int at = 0; at < 60; at += 3) {
        SCOPED_TRACE(at);
        // Jumps without animation, and the single frame after it lets the page update the floating
        // row for the new position.
        standings.GetList()->ToTargetPos(at, false, 0.0f, {});
        frames(1, 0.02);
        const events::Sol_MedalActivityRank* own = nullptr;
        for (auto* row : rows(*page))
            if (row->Data.Index == 30) own = row;
        // Far from the view the own entry has no active row and so no position to compare. Those
        // steps are still covered by the check on hidden below.
        if (own) {
            const float ownY = own->node().transform().position().y;
            // Y grows upwards, so a smaller value means below the slot. The 0.01 margin keeps
            // rounding from deciding the case where both are level.
            EXPECT_EQ(shown(&floating->node()), ownY < slotY - 0.01f) << ownY << " vs slot " << slotY;
        }
        if (hidden) {
            EXPECT_FALSE(shown(&floating->node()));
        }
        hidden = hidden || !shown(&floating->node());
    }
    // Without this the loop would also pass if the floating row had never been hidden at all.
    EXPECT_TRUE(hidden);

    // Back at the top, a tap on the floating row scrolls the own row into the view in 0.2 s.
    standings.GetList()->ToTargetPos(0, false, 0.0f, {});
    frames(1, 0.02);
    ASSERT_TRUE(shown(&floating->node()));
    floating->Btn_Item->onClick().run();
    // 0.3 s leaves some room after the 0.2 s scroll.
    settle(0.3);
    bool ownShown = false;
    for (auto* row : rows(*page)) ownShown = ownShown || row->Data.Index == 30;
    EXPECT_TRUE(ownShown);
}

TEST_F(MedalRankPageTest, AnOwnRowAtTheTopKeepsTheFloatingRowHidden) {
    giveRoom(room(60, 0));
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    events::Sol_MedalActivityRank* floating = page->GetStandings().FloatRow();
    ASSERT_NE(floating, nullptr);
    EXPECT_FALSE(shown(&floating->node()));
    // Scrolling down moves the own row out at the top. The floating row stands in for a place
    // further down, not for one already passed, so it must stay hidden during the scroll and after
    // it.
    page->GetStandings().GetList()->ToTargetPos(40, true, 0.2f, {});
    settle(0.5);
    EXPECT_FALSE(shown(&floating->node()));
}

TEST_F(MedalRankPageTest, TheEntryAnimationHoldsInputForSixHundredthsASecondPerRow) {
    giveRoom(room(40, 10));
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    // Lets the opening of the page finish first, so that the hold measured below comes from the
    // room message and not from the window.
    settle();
    ASSERT_TRUE(windows->IsInteractEnable());
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    frames(1, 0.01);
    // The floating row takes part in the animation when it is shown and adds its own 0.06 s. With
    // 9 list rows and the floating row the hold would be 10 x 0.06 = 0.6 s.
    const std::size_t count = rows(*page).size() + (shown(&page->GetStandings().FloatRow()->node()) ? 1 : 0);
    ASSERT_GT(count, 3u);
    EXPECT_FALSE(windows->IsInteractEnable());
    EXPECT_TRUE(page->GetStandings().IsInputHeld());
    const double hold = static_cast<double>(count) * 0.06;
    // Starts at 0.01 because one frame has already passed, and stops about 0.03 s before the end
    // to check that input is still held. The settle that follows then crosses the end.
    for (double t = 0.01; t < hold - 0.03; t += 0.01) frames(1, 0.01);
    EXPECT_FALSE(windows->IsInteractEnable()) << "still held just before rows x 0.06 s";
    settle(0.1);
    EXPECT_TRUE(windows->IsInteractEnable());
}

TEST_F(MedalRankPageTest, TheTeamBubbleOpensOnATeamRowAndTheNextClickClosesIt) {
    std::vector<NewMedalActivityPlayerData> members = room(6, 0);
    members[1].team_id = "t_1";
    members[1].team = "Foxes";
    members[2].team_id = "t_2";  // no team name: nothing on this page
    giveRoom(members);
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
    settle();
    auto& standings = page->GetStandings();
    auto shownRows = rows(*page);
    ASSERT_GE(shownRows.size(), 3u);
    ASSERT_NE(standings.Tips(), nullptr);

    // The row without a team name goes first, while the bubble is still closed, so its tap can be
    // seen to open nothing.
    shownRows[2]->Btn_Item->onClick().run();
    EXPECT_FALSE(shown(&standings.Tips()->node()));

    shownRows[1]->Btn_Item->onClick().run();
    // The row's handler runs before the page's. The page must let this first click pass, or the
    // bubble would close in the moment it opened.
    page->HandleOnScreenClick();  // the same click reaches the page
    EXPECT_TRUE(shown(&standings.Tips()->node()));
    EXPECT_EQ(standings.Tips()->TeamId(), "t_1");
    page->HandleOnScreenClick();  // the next click anywhere
    EXPECT_FALSE(shown(&standings.Tips()->node()));
}

TEST_F(MedalRankPageTest, TheCountdownShowsThePlayTimeLeftBeforeTheSettlement) {
    struct Case {
        std::int64_t shown;
        const char* text;  // nullptr: the day-and-hour layout
    };
    // Exactly one day still uses the clock, as 24:00:00, and one second more switches to days.
    // 18,249 is 5 x 3,600 + 4 x 60 + 9. In the day layout minutes and seconds are dropped, and so
    // is an hour count of zero: 86,401 gives "1d", not "1d 0h".
    const Case cases[] = {{86'400, "24:00:00"},
                          {18'249, "05:04:09"},
                          {1, "00:00:01"},
                          {0, "Finished"},
                          {-5, "Finished"},
                          {86'401, nullptr},
                          {3 * 86'400 + 5 * 3'600 + 59, "3d 5h"}};
    plat::Node& n = holder->createChild("Txt");
    n.addComponent<plat::RectTransform>();
    plat::Text& text = n.addComponent<plat::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Page_MedalActivityRank::ShowLeftTime(&text, nullptr, c.shown);
        if (c.text) {
            EXPECT_EQ(text.text(), c.text);
        } else {
            EXPECT_EQ(text.text().find(':'), std::string::npos) << text.text();
            EXPECT_EQ(text.text(), "1d") << "days in the player's language, no separator left over";
        }
    }
    // On the page the settlement (award_time + 5 s) comes off the timer.
    giveRoom(room(5, 1));
    // Comes after giveRoom(), which would otherwise replace the record and lose the value.
    http->MedalActivityInfo->new_medal_award_config.award_time = 600;
    countdowns->SetTimerListener(Page_MedalActivityRank::kCountdown, 605 + 3'600);
    Page_MedalActivityRank* page = open();
    ASSERT_NE(page, nullptr);
    settle(0.2);
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "01:00:00");
    // 605 s on the timer is just the settlement itself, so the play time left is 0 although the
    // timer still runs. HandleTimer() is called by hand to pass the new value on to the open page.
    countdowns->SetLeftTime(Page_MedalActivityRank::kCountdown, 605);
    countdowns->HandleTimer();
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "Finished");
}

}  // namespace medal_rank_page_test
}  // namespace m3

namespace m3 {
namespace medal_rank_page_test {

TEST_F(MedalRankPageTest, ClosingAfterTheRoomWasShownAsksForANameAndOnlyThen) {
    int asked = 0;
    events::EventPageHooks::Current().CheckShowNameEditPage = [&asked] { ++asked; };
    // The case without a room runs first, and both cases send the message. What differs is whether
    // the page ever drew a room, not whether it heard of one.
    for (bool withRoom : {false, true}) {
        SCOPED_TRACE(withRoom);
        asked = 0;
        // Drops the stored record, so that the page finds no room unless giveRoom() adds one.
        http->MedalActivityInfo.reset();
        if (withRoom) giveRoom(room(5, 1));
        Page_MedalActivityRank* page = open();
        ASSERT_NE(page, nullptr);
        MessageDispatcher::SendMessage(Page_MedalActivityRank::kRoomMessage);
        settle();
        page->Btn_Close->onClick().run();
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_MedalActivityRank::kPageName));
        EXPECT_EQ(asked, withRoom ? 1 : 0);
    }
    // The hook refers to the local counter, and the fixture's destructor clears the Countdowns
    // hook alone, so this one is removed here.
    events::EventPageHooks::Current().CheckShowNameEditPage = {};
}

}  // namespace medal_rank_page_test
}  // namespace m3
