/*
 * Each test stores a race record in the HTTP layer with race(), shows a page through the window
 * handler with open(), and then sends the room message by hand with reply(), after which the page
 * draws, goes on loading or closes. The order matters: race() comes before open(), because the
 * page reads the record, and reply() comes after it, because the page has to be listening. The
 * HTTP record, the user data and one countdown timer are shared by the page and the test, so loops
 * reset what an earlier round left in them. The row widget and the choice of the award window are
 * also checked without opening a page.
 */
#include "pages/events/EventPageHooks.h"
#include "pages/events/FinalAwardClaims.h"
#include "pages/events/Page_EndlessModeActivityOpen.h"
#include "pages/events/Page_EndlessModeActivityRank.h"
#include "pages/events/Page_EndlessModeActivityRankAward.h"
#include "pages/events/Sol_EndlessModeActivityRank.h"
#include "pages/events/tests/EventPagesFixture.h"
#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/PackAwardWidgets.h"

#include "device/CustomTimer.h"
#include "net/api/GeneralAwardData.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"
#include "core/util/PlayerLooks.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace endless_mode_pages_test {

using events::Page_EndlessModeActivityOpen;
using events::Page_EndlessModeActivityRank;
using events::Page_EndlessModeActivityRankAward;
using events::Sol_EndlessModeActivityRank;

// Both names are registered with the fixture and compared with the window that a claim opens: the
// box page for an award with a type, the general page for one whose type is empty.
constexpr const char* kBoxPage = "Page_AwardBoxOpen";
constexpr const char* kGeneralPage = "Page_AwardGeneral";

// The score falls as the rank grows, so ranking a room again by score keeps the built order: rank
// 1 scores 59 and rank 30 scores 30. Above rank 60 the score turns negative, as for rank 120,
// which gives -60.
EndlessModeRoomPlayerData member(std::int32_t rank, bool self = false) {
    EndlessModeRoomPlayerData m;
    m.rank = rank;
    m.name = "e" + std::to_string(rank);
    m.score = 60 - rank;
    m.is_self = self;
    return m;
}

// The type defaults to empty, which makes a plain award. A type string turns the same award text
// into one that arrives in a box.
ActivityEndlessModeAwardConfigItem award(std::int32_t rank, const char* what, const char* type = "") {
    ActivityEndlessModeAwardConfigItem item;
    item.rank = rank;
    item.award = what;
    item.award_type = type;
    return item;
}

class EndlessModePagesTest : public testkit::EventPagesFixture {
protected:
    EndlessModePagesTest()
        : EventPagesFixture({"Page_EndlessModeActivityOpen", "Page_EndlessModeActivityRank",
                             "Page_EndlessModeActivityRankAward", "Sol_EndlessModeActivityRank",
                             "Sol_Award_EndlessMode", "Sol_Clock_Yellow", "Sol_Loading", "Sol_TeamInfoTips",
                             kBoxPage, kGeneralPage, "spine_ui_common_giftbox"}) {
        // The timer is built on the runner's clock and handed to both the HTTP layer and the page
        // hooks before the city opens, so that everything that starts from here reads the same
        // countdowns.
        windows = ui::WindowHandler::Current();
        countdowns.emplace(runner.clock(), platform().prefs());
        http->SetCountdowns(&*countdowns);
        events::EventPageHooks::Current().Countdowns = [this] { return &*countdowns; };
        user->GetUserData().MaxPassLevelId = UserDataManager::MaxLevelId();
        openCity();
    }
    // This body runs before the members are destroyed, so both routes to the timer are cut while
    // it still exists. The hook also captures this fixture and would outlive it otherwise. The
    // dispatcher is reset so that no listener carries over into the next test.
    ~EndlessModePagesTest() override {
        http->SetCountdowns(nullptr);
        events::EventPageHooks::Current().Countdowns = {};
        MessageDispatcher::Reset();
    }

    // The race of cycle 4 with the player's record; a room when members are given.
    void race(std::optional<std::vector<EndlessModeRoomPlayerData>> members, std::int32_t finalAward = 1,
              std::vector<ActivityEndlessModeAwardConfigItem> awards = {}) {
        // A new record is built on each call, so a page sees a later race() only if it reads the
        // record from the HTTP layer again.
        auto record = std::make_shared<Activity_EndlessMode>();
        record->cycling = 4;
        record->final_award = finalAward;
        // finalAward feeds two places: 0 also makes the room's third field true, which gives a
        // claimable race, while the default 1 leaves it unsettled. Without members the record has
        // no room at all, and the awards are dropped.
        if (members)
            record->room = EndlessModeRoom{"room_e", std::move(*members), finalAward == 0, std::move(awards)};
        http->EndlessModeActivityInfo = record;
        // The cycle asked for is the record's own 4. The result is not used here; the call has to
        // come before the own score is stored below. When several members are marked is_self, the
        // last one's score is stored last.
        user->GetEndlessModeActivityData(4);
        // Every upload ranks the room again with the stored score: the own member's.
        if (record->room)
            for (const EndlessModeRoomPlayerData& m : record->room->member_list)
                if (m.is_self) user->SetEndlessModeScore(m.score);
    }
    template <class Page>
    Page* open() {
        // Waits up to 20 frames of 0.05 s, one second in all, for the window to exist. A missing
        // window or one of another page type records a failure and returns null, so callers still
        // need their own ASSERT before using the pointer.
        windows->ShowWindow(Page::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page::kPageName); ++i) frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page::kPageName);
        auto* page = w ? dynamic_cast<Page*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(page, nullptr);
        return page;
    }
    // Plays the arrival of a room answer: the page gets just the message and reads the room from
    // the HTTP record, so what the answer says is decided by the last race(). The frames
    // afterwards let a close or a redraw finish.
    void reply() {
        MessageDispatcher::SendMessage(Page_EndlessModeActivityOpen::kRoomMessage);
        settle();
    }
    // Time passes in small steps rather than in one jump, so that work spread over several frames
    // gets its turns.
    void settle(double seconds = 1.0) {
        for (double t = 0; t < seconds; t += 0.05) frames(1, 0.05);
    }
    template <class Page>
    std::vector<Sol_EndlessModeActivityRank*> rows(Page& page) {
        // No list yet counts as no rows, which lets a test ask for the rows of a page that is
        // still loading.
        auto* list = page.GetStandings().GetList();
        return list ? list->GetSortedActiveItemList() : std::vector<Sol_EndlessModeActivityRank*>{};
    }
    // No transport is attached, so a join shows up as a log line. Compare the number with one
    // taken earlier in the same test rather than with zero.
    std::size_t joinsSent() { return countLogged("no transport, ProtoId = endless_mode"); }
    std::int32_t gold() const { return user->GetUserData().Gold; }

    ui::WindowHandler* windows = nullptr;
    // The HTTP layer and the hook hold the address of the timer inside this optional, so it is
    // emplaced once and must keep its value until the destructor has cleared both.
    std::optional<CustomTimer> countdowns;
    // Nothing calls this member; it works by being alive for as long as the fixture is.
    test::FailOnBindingMiss failOnMiss_;
};

// The same message plays both outcomes of a join. While the record has no room it counts as a
// refusal and the button returns; once race() has put the player in a room it closes the page. The
// 7,200 seconds must read as 02:00:00.
TEST_F(EndlessModePagesTest, ARefusedJoinBringsTheButtonBackAndAPlacingReplyClosesThePage) {
    countdowns->SetTimerListener(HttpWrapper::kEndlessModeCountdown, 7'200);
    race(std::nullopt);
    // A running countdown and a record without a room give NoJoin, the state in which the join
    // button is offered.
    ASSERT_EQ(http->GetEndlessModeActivityTimeState(), EEndlessModeActivityTimeState::NoJoin);
    Page_EndlessModeActivityOpen* page = open<Page_EndlessModeActivityOpen>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shown(&page->Btn_Goto->node()));
    EXPECT_FALSE(shown(page->Tran_Loading));
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "02:00:00");
    const auto* picture = page->RImg_Bg->sprite().get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, std::string(Page_EndlessModeActivityOpen::kPicture));

    // The count is taken after the page has opened, so that the two checks below measure the taps
    // alone.
    const std::size_t before = joinsSent();
    // The handler runs inside this call and no frame follows, so the button has to give way to the
    // loading sign at once and not on a later update.
    page->Btn_Goto->onClick().run();
    EXPECT_TRUE(page->IsWaiting());
    EXPECT_FALSE(shown(&page->Btn_Goto->node()));
    EXPECT_TRUE(shown(page->Tran_Loading));
    EXPECT_EQ(joinsSent(), before + 1);

    reply();  // still no room
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_TRUE(shown(&page->Btn_Goto->node()));
    page->Btn_Goto->onClick().run();
    EXPECT_EQ(joinsSent(), before + 2) << "a second tap sends a second join";

    race(std::vector{member(1, true)});  // placed in a room
    reply();
    EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityOpen::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

// The race runs out while the page is idle, with no join sent and no reply, so the countdown alone
// has to close it.
TEST_F(EndlessModePagesTest, TheRacesEndWhileTheJoinPageIsOpenReturnsToTheCity) {
    countdowns->SetTimerListener(HttpWrapper::kEndlessModeCountdown, 30);
    race(std::nullopt);
    ASSERT_NE(open<Page_EndlessModeActivityOpen>(), nullptr);
    // Instead of playing 30 seconds, the time left is set to zero and one timer pass is run by
    // hand, which lets the listeners notice the end.
    countdowns->SetLeftTime(HttpWrapper::kEndlessModeCountdown, 0);
    countdowns->HandleTimer();
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityOpen::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

// Covers the life of the standings page: loading until the first room message, drawn once, left
// alone by later messages, and drawn again on reshow. 3,723 seconds are 1 hour, 2 minutes and 3
// seconds, shown with nothing added or taken off.
TEST_F(EndlessModePagesTest, TheStandingsUploadFirstDrawTheFirstRoomMessageAndCountTheRacesOwnSeconds) {
    countdowns->SetTimerListener(HttpWrapper::kEndlessModeCountdown, 3'723);
    std::vector<EndlessModeRoomPlayerData> members;
    // The own member is number 25, so index 24. race() stores its score 60 - 25 = 35, which is the
    // score it already has in the room, so ranking again leaves it at that index.
    for (int i = 1; i <= 30; ++i) members.push_back(member(i, i == 25));
    race(members);
    Page_EndlessModeActivityRank* page = open<Page_EndlessModeActivityRank>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsLoading());
    EXPECT_TRUE(rows(*page).empty());
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "01:02:03") << "no settlement offset";

    reply();
    EXPECT_FALSE(page->IsLoading());
    ASSERT_FALSE(rows(*page).empty());
    // Thirty members must not make thirty rows: the list keeps at most 16 and reuses them while
    // scrolling.
    EXPECT_LE(rows(*page).size(), 16u);
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "e1");
    Sol_EndlessModeActivityRank* floating = page->GetStandings().FloatRow();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->Data.Index, 24);
    EXPECT_TRUE(shown(&floating->node())) << "the own row lies below the slot";

    // The name is changed in place inside the record in use. The next reply must leave the drawn
    // text alone, and OnReshow, with no reply() after it, has to bring the new name in.
    http->EndlessModeActivityInfo->room->member_list[0].name = "renamed";
    reply();
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "e1") << "a later reply does not redraw";
    page->OnReshow(nullptr);
    settle();
    EXPECT_EQ(textOf(rows(*page)[0]->Txt_PlayerName.get()), "renamed");

    // No frames are played after the timer pass, so the text has to change within the pass itself.
    // Unlike the join page, this one is checked for its text and not for closing.
    countdowns->SetLeftTime(HttpWrapper::kEndlessModeCountdown, 0);
    countdowns->HandleTimer();
    EXPECT_EQ(textOf(page->Txt_LeftTime.get()), "Finished");
}

TEST_F(EndlessModePagesTest, HostileRoomsGiveASanePageWithTheOwnRowByIndex) {
    struct Case {
        const char* what;
        int members;
        std::vector<int> selves;  // indexes marked is_self
        // Only the sign is used below: -1 means that no own row is expected. The expected index
        // itself is worked out from the drawn list.
        std::int32_t own;         // -1: no own entry
    };
    const Case cases[] = {
        {"no own entry", 40, {}, -1},
        {"two own entries: the first counts", 40, {30, 35}, 0},
        {"ten thousand members", 10'000, {9'000}, 9'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EndlessModeRoomPlayerData> members;
        members.reserve(static_cast<std::size_t>(c.members));
        for (int i = 0; i < c.members; ++i) {
            // member() would give scores of 59 and less, far below zero in the large room, so the
            // score is replaced by one that runs from the member count down to 1 and keeps the
            // built order.
            EndlessModeRoomPlayerData m = member(i + 1);
            m.score = c.members - i;
            // Index 5 gets a name of 2,048 markup characters, to check both the cut and that the
            // text is not read as rich text.
            m.name = i == 5 ? std::string(2048, '<') : m.name;
            members.push_back(std::move(m));
        }
        // The marks are set after the room is filled, so a case can have no own member or more
        // than one. With marks at 30 and 35, race() stores the score 10 first and 5 last.
        for (int self : c.selves) members[static_cast<std::size_t>(self)].is_self = true;
        race(members);
        Page_EndlessModeActivityRank* page = open<Page_EndlessModeActivityRank>();
        ASSERT_NE(page, nullptr);
        reply();
        EXPECT_FALSE(page->IsLoading());
        // The upload ranks the room again by score; the own entry is the first is_self of the list drawn.
        const auto& drawn = http->EndlessModeActivityInfo->room->member_list;
        const std::int32_t own = c.own < 0 ? -1 : events::OwnIndex(drawn);
        EXPECT_EQ(page->GetStandings().OwnEntryIndex(), own);
        // Two members may be marked in the data, yet at most one drawn entry may count as the own
        // one.
        std::size_t owns = 0;
        for (const auto& entry : page->GetStandings().Entries()) owns += entry.Own ? 1 : 0;
        EXPECT_EQ(owns, c.own < 0 ? 0u : 1u);
        EXPECT_LE(rows(*page).size(), 16u) << "rows are recycled";
        Sol_EndlessModeActivityRank* floating = page->GetStandings().FloatRow();
        ASSERT_NE(floating, nullptr);
        if (c.own >= 0) {
            EXPECT_EQ(floating->Data.Index, own);
            EXPECT_TRUE(shown(&floating->node()));
        } else {
            EXPECT_FALSE(shown(&floating->node()));
        }
        // The long name is looked for in the sixth row. That holds after ranking again because the
        // own scores are far lower than its own: 5 against 35 in the room of 40, and 1,000 against
        // 9,995 in the large one.
        const auto shownRows = rows(*page);
        ASSERT_GT(shownRows.size(), 5u);
        EXPECT_EQ(textOf(shownRows[5]->Txt_PlayerName.get()), std::string(24, '<') + "…");
        EXPECT_FALSE(shownRows[5]->Txt_PlayerName->richText());
        // Each case closes its page, so that the next open() makes a new one instead of finding
        // the old window still there.
        page->Btn_Close->onClick().run();
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityRank::kPageName));
    }
}

// A reply without a room gives nothing to draw, so the page keeps loading, and the close button
// has to work in that state too.
TEST_F(EndlessModePagesTest, WithoutARoomTheStandingsKeepLoadingAndCloseToTheCity) {
    race(std::nullopt);
    Page_EndlessModeActivityRank* page = open<Page_EndlessModeActivityRank>();
    ASSERT_NE(page, nullptr);
    reply();
    EXPECT_TRUE(page->IsLoading());
    page->Btn_Close->onClick().run();
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityRank::kPageName));
    EXPECT_TRUE(windows->ExistWindow("Page_City"));
}

// The same room and the same taps are used on both pages. The standings must show the bubble for a
// member with a team id and no team name; the final standings must keep it hidden.
TEST_F(EndlessModePagesTest, ATeamIdAloneOpensTheBubbleOnTheStandingsAndNeverOnTheFinalStandings) {
    std::vector<EndlessModeRoomPlayerData> members;
    for (int i = 1; i <= 6; ++i) members.push_back(member(i, i == 1));
    members[1].team_id = "t_9";  // no team name
    race(members);
    Page_EndlessModeActivityRank* page = open<Page_EndlessModeActivityRank>();
    ASSERT_NE(page, nullptr);
    reply();
    auto shownRows = rows(*page);
    ASSERT_GE(shownRows.size(), 2u);
    ASSERT_NE(page->GetStandings().Tips(), nullptr);
    // The row's tap is followed directly by the page's screen click, so the bubble just opened has
    // to survive that click.
    shownRows[1]->Btn_Item->onClick().run();
    page->HandleOnScreenClick();
    EXPECT_TRUE(shown(&page->GetStandings().Tips()->node()));
    EXPECT_EQ(page->GetStandings().Tips()->TeamId(), "t_9");
    page->Btn_Close->onClick().run();
    settle();

    // race() takes its members by value, so the team id set above is still in this vector. The 0
    // makes the race claimable, as the final standings expect.
    race(members, 0, {award(2, "Gold=50")});
    Page_EndlessModeActivityRankAward* final = open<Page_EndlessModeActivityRankAward>();
    ASSERT_NE(final, nullptr);
    reply();
    shownRows = rows(*final);
    ASSERT_GE(shownRows.size(), 2u);
    shownRows[1]->Btn_Item->onClick().run();
    final->HandleOnScreenClick();
    EXPECT_FALSE(shown(&final->GetStandings().Tips()->node()));
}

class EndlessModeRowTest : public EndlessModePagesTest {
protected:
    EndlessModeRowTest() {
        // The race is stored before the row is made, as the row's box follows the award of its
        // place. Place 1 has a valid award, place 2 one that does not parse, place 3 an empty one,
        // and later places have none.
        race(std::vector{member(1)}, 1, {award(1, "Gold=500"), award(2, "bad award text"), award(3, "")});
        row = Sol_EndlessModeActivityRank::Initialization("Sol_EndlessModeActivityRank", holder, true, true,
                                                          true, "", false);
    }
    // Index counts from 0 and rank from 1, so rank 4 gives index 3. The own mark is set both on
    // the entry and on the member inside it, which keeps the two in agreement.
    static events::EndlessModeEntry entry(std::int32_t rank, bool own, std::int32_t tag) {
        events::EndlessModeEntry e;
        e.Index = rank - 1;
        e.Own = own;
        e.Data = member(rank, own);
        e.Data.user_tag = tag;
        e.Data.avatar = "h_7";
        return e;
    }
    Sol_EndlessModeActivityRank* row = nullptr;
};

// One row is filled again for each case, so whatever an earlier member switched on must be
// switched off by the next. The cases cross own and other rows with plain, VIP and pass tags.
TEST_F(EndlessModeRowTest, NamesPlacesHeadsAndPlaceAwardsFollowTheMembersOwnTag) {
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(countLogged("view "), 0u) << logText();
    const std::int32_t pass = PlayerLooks::GetPassUserTag();
    struct Case {
        const char* what;
        std::int32_t rank;
        bool own;
        std::int32_t tag;
        const char* color;  // nullptr: the tag's own colour
        bool effects;
        const char* frame;
        bool box;
    };
    const Case cases[] = {
        {"another member", 1, false, 0, "#913207", false, "set_face_k_2", true},
        {"another VIP", 2, false, 1, nullptr, false, "set_face_k_3", true},
        {"another pass holder", 3, false, pass, nullptr, true, "set_face_k_3", false},
        {"the own row", 120, true, 0, "#fffeff", true, "set_face_k_2", false},
        {"the own row of a pass holder", 4, true, pass, nullptr, true, "set_face_k_2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row->OnInitData(entry(c.rank, c.own, c.tag));
        if (c.color) {
            EXPECT_EQ(color(row->Txt_PlayerName.get()), c.color);
        } else {
            // A tag's own colour is not spelled out; it is enough that it differs from the own
            // row's #fffeff. For the own row of a pass holder this shows that the tag's colour
            // wins.
            EXPECT_NE(color(row->Txt_PlayerName.get()), "#fffeff");
        }
        EXPECT_EQ(effectsOn(row->Txt_PlayerName.get()), c.effects);
        EXPECT_FALSE(row->Txt_PlayerName->richText());
        EXPECT_EQ(row->Head.Frame, c.frame);
        EXPECT_FLOAT_EQ(row->Head.Scale, 0.55f);
        EXPECT_EQ(shown(row->Tran_My), c.own);
        EXPECT_EQ(shown(row->Img_BgLight), !c.own);
        EXPECT_EQ(textOf(row->Txt_Score.get()), std::to_string(60 - c.rank));
        // Having an award string decides the box, not whether it parses: place 2 shows its box
        // with the bad text, while place 3, with an empty string, and place 120 show none.
        EXPECT_EQ(shown(row->Tran_Box), c.box || c.rank == 2) << "a place with an award string shows its box";
        // The number is checked from place 4 on. Place 120 has three digits and must still be
        // drawn at scale 1.
        if (c.rank > 3) {
            EXPECT_TRUE(shown(row->Txt_Rank));
            EXPECT_EQ(textOf(row->Txt_Rank.get()), std::to_string(c.rank));
            EXPECT_FLOAT_EQ(row->Txt_Rank->node().transform().localScale().x, 1.0f) << "never rescaled";
        }
    }
    // Five members are drawn but only the one at place 2 has the bad text, so a single line is
    // expected for the whole table.
    EXPECT_EQ(countLogged("award does not parse: bad award text"), 1u);
}

TEST_F(EndlessModeRowTest, TheFirstPlacesAwardWidgetShowsTheAwardAsAnotherPlayersSingleAward) {
    ASSERT_NE(row, nullptr);
    row->OnInitData(entry(1, false, 0));
    ASSERT_NE(row->Award.get(), nullptr);
    EXPECT_EQ(row->_awardData.award, "Gold=500");
    EXPECT_TRUE(shown(&row->Award->node()));
    // Looks for the number inside the text instead of comparing the whole, since what may stand
    // around the count does not matter here.
    EXPECT_EQ(textOf(row->Award->Txt_Count_Gold.get()).find("500") != std::string::npos, true)
        << textOf(row->Award->Txt_Count_Gold.get());
}

// ---- The final standings ----

TEST_F(EndlessModePagesTest, APlainAwardFliesInFromTheRewardSlotAndABoxOpensWithItsKindsSkin) {
    // OpeningOf is static, so no page is opened. The x and y values differ, which shows that the
    // start position is passed through and not swapped or zeroed.
    const plat::Vec3 from{1.5f, -2.0f, 0.0f};
    events::ClaimedAward plain{2, award(2, "Gold=300")};
    const events::AwardOpening general = Page_EndlessModeActivityRankAward::OpeningOf(plain, from);
    EXPECT_EQ(general.Page, kGeneralPage);
    const auto* data = std::any_cast<GeneralAwardData>(&general.Arg);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ShowType, EGeneralAwardShowType::FlyIn);
    EXPECT_FLOAT_EQ(data->FlyInStartScale, 1.0f);
    EXPECT_FLOAT_EQ(data->FlyInEndScale, 2.0f);
    EXPECT_FLOAT_EQ(data->FlyInStartPos.x, 1.5f);
    EXPECT_FLOAT_EQ(data->FlyInStartPos.y, -2.0f);
    EXPECT_TRUE(data->IsBlockInteract);
    EXPECT_EQ(data->Kind, EGeneralAwardKind::EndlessMode);
    ASSERT_EQ(data->Awards.size(), 1u);
    EXPECT_FLOAT_EQ(data->Awards[0].Count, 300.0f);

    struct Case {
        const char* type;
        const char* skin;
    };
    // The skin cannot be read off the type's last digits: the common box 05 gives box_5 and 01
    // gives box_1, but the gift type 03 gives box_4.
    for (const Case& c : {Case{"commonBoxtype1_05", "box_5"}, Case{"commonBoxtype1_01", "box_1"},
                          Case{"commonGifttype1_03", "box_4"}}) {
        SCOPED_TRACE(c.type);
        events::ClaimedAward boxed{2, award(2, "Gold=300", c.type)};
        const events::AwardOpening opening = Page_EndlessModeActivityRankAward::OpeningOf(boxed, from);
        EXPECT_EQ(opening.Page, kBoxPage);
        // any_cast needs the exact stored type, so the argument has to hold a shared_ptr to the
        // base class; a shared_ptr to the derived class would come back as null. The dynamic_cast
        // below then checks the real class.
        const auto* box = std::any_cast<std::shared_ptr<AwardBoxOpenDataBase>>(&opening.Arg);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(dynamic_cast<EndlessModeFinalAwardBoxOpenData*>(box->get()), nullptr);
        EXPECT_EQ((*box)->SkinName, c.skin);
        EXPECT_EQ((*box)->FromePage, Page_EndlessModeActivityRankAward::kPageName);
        EXPECT_EQ((*box)->Look().AwardBoxType, EAwardBoxType::EndlessModeAwardBox);
        EXPECT_FLOAT_EQ((*box)->BoxFlyStartPos.x, 1.5f);
        EXPECT_EQ((*box)->Awards.size(), 1u);
    }
}

// Runs the whole claim twice, first with a boxed and then with a plain award. Gold and the claimed
// flag belong to the user, who lives through both rounds, so they are set back first.
TEST_F(EndlessModePagesTest, AClaimTappedTwiceGrantsOnceLeavesTheRoomAndOpensTheAwardPageOverTheCity) {
    for (const char* type : {"commonBoxtype1_05", ""}) {
        SCOPED_TRACE(type);
        user->GetUserData().Gold = 100;
        user->SetEndlessModeIsClaimedRoomAward(false);
        race(std::vector{member(1), member(2, true), member(3)}, 0,
             {award(1, "Gold=500"), award(2, "Gold=300", type)});
        ASSERT_EQ(http->GetEndlessModeActivityTimeState(), EEndlessModeActivityTimeState::CanClaim);
        Page_EndlessModeActivityRankAward* page = open<Page_EndlessModeActivityRankAward>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsLoading());
        EXPECT_EQ(textOf(page->Txt_Rank.get()), "-");
        EXPECT_FALSE(shown(page->Tran_Bottom));
        reply();
        EXPECT_FALSE(page->IsLoading());
        EXPECT_TRUE(shown(&page->Btn_Claim->node()));
        EXPECT_FALSE(shown(&page->Btn_Continue->node()));
        EXPECT_TRUE(shown(page->Tran_Reward));
        EXPECT_EQ(textOf(page->Txt_Rank.get()), "#2");
        EXPECT_NE(textOf(page->Txt_RewardCount.get()), "-");

        // Holds its own reference to the button, because the claim may take the page down. alive()
        // is asked before each use, and the second tap is made only if the button still exists.
        const plat::Ref<plat::Button> claim = page->Btn_Claim;
        claim->onClick().run();
        EXPECT_FALSE(claim.alive() && claim->interactable()) << "off from the first tap";
        if (claim.alive()) claim->onClick().run();
        // 100 plus the 300 of place 2 gives 400, checked before any frame runs and after the
        // second tap. The check after settle() shows that opening the award window pays nothing
        // more.
        EXPECT_EQ(gold(), 400);
        EXPECT_TRUE(user->GetEndlessModeIsMarkLeaveRoom()) << "marked in the grant's own step";
        settle();
        EXPECT_EQ(gold(), 400);
        EXPECT_EQ(http->GetEndlessModeActivityTimeState(), EEndlessModeActivityTimeState::Claimed);
        EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityRankAward::kPageName));
        const char* opened = *type ? kBoxPage : kGeneralPage;
        EXPECT_TRUE(windows->ExistWindow(opened)) << logText();
        // Goes back to the city so that the next round does not start under this round's award
        // window.
        windows->ReturnBack("Page_City", {}, false, false, nullptr);
        settle();
    }
}

// Four ways to have nothing to claim end in the same view: Continue alone, no reward slot and a
// dash for the count. Only the rank text differs, with #0 for a room without an own member.
TEST_F(EndlessModePagesTest, ContinueIsAllThatIsOfferedWhenNothingCanBeClaimed) {
    struct Case {
        const char* what;
        std::int32_t finalAward;
        std::int32_t own;  // 0: no own member
        bool claimedBefore;
        const char* rank;
    };
    const Case cases[] = {
        {"the race is not settled", 1, 2, false, "#2"},
        {"no own member", 0, 0, false, "#0"},
        {"a place without an award", 0, 3, false, "#3"},
        // The claim set the own score to 0, so the upload ranks the own member last.
        {"claimed before (a replayed reply)", 0, 2, true, "#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user->SetEndlessModeIsClaimedRoomAward(false);
        std::vector<EndlessModeRoomPlayerData> members{member(1, c.own == 1), member(2, c.own == 2),
                                                       member(3, c.own == 3)};
        race(members, c.finalAward, {award(1, "Gold=500"), award(2, "Gold=300")});
        // The claim is made before the page opens. The gold check at the end expects 100 in this
        // case too, so neither this call nor Continue may add any.
        if (c.claimedBefore) http->ClaimEndlessModeFinalAward();
        Page_EndlessModeActivityRankAward* page = open<Page_EndlessModeActivityRankAward>();
        ASSERT_NE(page, nullptr);
        reply();
        EXPECT_FALSE(shown(&page->Btn_Claim->node()));
        EXPECT_TRUE(shown(&page->Btn_Continue->node()));
        EXPECT_FALSE(shown(page->Tran_Reward));
        EXPECT_EQ(textOf(page->Txt_Rank.get()), c.rank);
        EXPECT_EQ(textOf(page->Txt_RewardCount.get()), "-");
        page->Btn_Continue->onClick().run();
        settle();
        EXPECT_EQ(gold(), 100);
        EXPECT_FALSE(windows->ExistWindow(Page_EndlessModeActivityRankAward::kPageName));
    }
}

// Continue must mark the room as left only when the race on screen is still the current one. The
// first round ends with the mark set and the second expects it unset, so it must not carry over
// into cycle 5 either.
TEST_F(EndlessModePagesTest, ContinueLeavesTheShownRoomOnlyWhileItIsTheCurrentCycle) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the race was replaced meanwhile" : "the shown race");
        user->SetEndlessModeIsClaimedRoomAward(false);
        // The own place has no award: Continue is offered on a claimable race.
        race(std::vector{member(1), member(2, true)}, 0, {award(1, "Gold=500")});
        Page_EndlessModeActivityRankAward* page = open<Page_EndlessModeActivityRankAward>();
        ASSERT_NE(page, nullptr);
        reply();
        if (replaced) {
            // The replacement is a copy with a new cycle number, so the record with cycle 4 stays
            // unchanged and the cycle is what sets the two races apart.
            auto next = std::make_shared<Activity_EndlessMode>(*http->EndlessModeActivityInfo);
            next->cycling = 5;
            http->EndlessModeActivityInfo = next;
            user->GetEndlessModeActivityData(5);
        }
        page->Btn_Continue->onClick().run();
        settle();
        EXPECT_EQ(user->GetEndlessModeIsMarkLeaveRoom(), !replaced);
        EXPECT_EQ(gold(), 100);
    }
}

}  // namespace endless_mode_pages_test
}  // namespace m3
