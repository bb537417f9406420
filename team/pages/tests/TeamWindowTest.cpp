/*
 * Checks the team page from outside: each test opens it through the window handler, plays the
 * server and the player with messages, replies and button calls, then reads the page's widgets,
 * the requests the fixture recorded, or the log. The constructor sets up a player outside any team
 * with gold and a chosen name, and tests change that state where they need another outcome. Time
 * passes by running frames of a given length, so a timeout is reached by adding those up.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace m3 {
namespace team_window_test {

using team::Page_Team;
using team::PageTeamLabelType;

class TeamWindowTest : public testkit::TeamPagesFixture {
protected:
    TeamWindowTest()
        : TeamPagesFixture({"Page_Team", "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Loading"}) {
        windows = ui::WindowHandler::Current();
        mine->TeamId.clear();  // not in a team
        user->GetUserData().Gold = 200;
        user->GetUserData().IsChangedUserName = true;
    }
    // Gives the window up to 20 frames of 0.05 s, one second in all, to appear. The result can be
    // null: EXPECT_NE is used because an ASSERT needs a function returning void, so each caller
    // repeats the check before touching the page.
    Page_Team* open() {
        windows->ShowWindow(Page_Team::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(Page_Team::kPageName); ++i) frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(Page_Team::kPageName);
        Page_Team* p = w ? dynamic_cast<Page_Team*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(p, nullptr);
        return p;
    }
    void type(plat::InputField& field, const std::string& text) { field.setText(text); }
    // setText alone does not finish an edit, and the page takes over an emptied name only when
    // editing ends, so tests that rely on the final name call this after type().
    void endEdit(plat::InputField& field) {
        field.select();
        field.endEdit();
    }
    // The message carries no payload, so the list has to be in the manager before it goes out.
    void recommendReply(std::vector<team::TeamRecommendData> teams) {
        manager.SetTeamRecommendDatas(std::move(teams));
        MessageDispatcher::SendMessage("RECIEVE_RECOMMEND_TEAM");
    }
    // Builds a reply of count teams with ids s_0, s_1 and so on, so a test can name a row by its
    // index. The any holds a shared_ptr to the response, and any_cast matches only that exact
    // type.
    void searchReply(std::size_t count, bool isEnd) {
        auto resp = std::make_shared<team::Proto_SearchTeamResp>();
        resp->team_list_info.resize(count);
        for (std::size_t i = 0; i < count; ++i) resp->team_list_info[i].team_id = "s_" + std::to_string(i);
        resp->is_end = isEnd;
        MessageDispatcher::SendMessage(this, "RECIEVE_SEARCH_TEAM", std::any(resp));
    }
    // Tells only that the tip was logged at some point, so a test that repeats a tip compares
    // counts before and after instead.
    bool tipped(const std::string& text) { return countLogged("Page_Team tip: " + text) > 0; }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;  // the shipped template binds whole
};

TEST_F(TeamWindowTest, OfflineItWaitsFiveSecondsThenShowsNoNetwork) {
    pages.online = false;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(p->Tran_Loading.get()));
    EXPECT_FALSE(shown(p->Tran_Online.get()));
    frames(49, 0.1);  // 4.9 s
    EXPECT_FALSE(shown(p->Tran_NoNetWork.get()));
    // Two more frames reach 5.1 s; fifty sums of 0.1 can round to just under 5.
    frames(2, 0.1);
    EXPECT_TRUE(shown(p->Tran_NoNetWork.get()));
    EXPECT_FALSE(shown(p->Tran_Loading.get()));
    EXPECT_EQ(pages.recommendRequests, 0) << "nothing is sent before the log-in";
}

TEST_F(TeamWindowTest, ALogInWithinFiveSecondsShowsTheOnlineViewAtOnce) {
    pages.online = false;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    frames(20, 0.1);
    pages.online = true;
    MessageDispatcher::SendMessage("SOCKET_LOGIN_SUCCESS");
    EXPECT_TRUE(shown(p->Tran_Online.get()));
    EXPECT_TRUE(shown(p->Tran_TeamOut.get()));
    EXPECT_EQ(p->LabelType(), PageTeamLabelType::Recommend);
    EXPECT_EQ(pages.recommendRequests, 1);
    // 2 s before the log-in and 4 s after it make 6 s, past the moment the check was due.
    frames(40, 0.1);
    EXPECT_FALSE(shown(p->Tran_NoNetWork.get())) << "the pending check finds the socket logged in";
}

TEST_F(TeamWindowTest, ASlowLinkTwiceActsOnceAndItsRecoveryShowsTheViewAgain) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    const int before = pages.recommendRequests;
    MessageDispatcher::SendMessage(this, "SOCKET_PONG_STATE", std::any(true));
    EXPECT_FALSE(shown(p->Tran_Online.get()));
    EXPECT_TRUE(shown(p->Tran_Loading.get()));
    pages.online = false;
    frames(30, 0.1);
    MessageDispatcher::SendMessage(this, "SOCKET_PONG_STATE", std::any(true));  // does not restart the check
    // 3 s and 2.1 s make 5.1 s since the first report but only 2.1 s since the second, so a
    // restarted check would still be pending here.
    frames(21, 0.1);
    EXPECT_TRUE(shown(p->Tran_NoNetWork.get())) << "5 s after the first report";
    pages.online = true;
    MessageDispatcher::SendMessage(this, "SOCKET_PONG_STATE", std::any(false));
    EXPECT_TRUE(shown(p->Tran_Online.get()));
    EXPECT_FALSE(shown(p->Tran_NoNetWork.get()));
    EXPECT_EQ(pages.recommendRequests, before + 1);
    MessageDispatcher::SendMessage(this, "SOCKET_PONG_STATE", std::any(false));
    EXPECT_EQ(pages.recommendRequests, before + 1) << "the same state again changes nothing";
}

TEST_F(TeamWindowTest, RecommendedTeamsFillTheListOrShowTheEmptyMark) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(p->Tran_Loading.get()));
    recommendReply({});
    EXPECT_FALSE(shown(p->Tran_Loading.get()));
    EXPECT_TRUE(shown(p->Tran_NoTeamTeamOut.get()));
    team::TeamRecommendData t;
    t.team_id = "t_1";
    recommendReply({t, t, t});
    frames(1);
    EXPECT_FALSE(shown(p->Tran_NoTeamTeamOut.get()));
    EXPECT_EQ(p->RecommendList()->ItemDatas().size(), 3u);
    EXPECT_EQ(p->RecommendList()->ActiveItemCount(), 3);
}

TEST_F(TeamWindowTest, ARefreshOnTheCreateTabReturnsToRecommendAndTheFormComesBackReset) {
    // 119 allows a limit of 100, so the single press below moves it to 50 and the reset has
    // something to undo.
    host.maxPass = 119;
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToCreateTab();
    type(*p->Ipt_CreateTeamName, "Rovers");
    p->OnLvLimitAddBtnClick();
    p->OnJoinLimitClick();
    MessageDispatcher::SendMessage(this, "TEAM_BADGE_SELECT", std::any(std::int32_t{5}));
    EXPECT_EQ(p->TeamBadgeId(), 5);
    MessageDispatcher::SendMessage("TEAM_PAGETEAM_REFERSH");
    EXPECT_EQ(p->LabelType(), PageTeamLabelType::Recommend);
    EXPECT_TRUE(shown(p->Tran_RecommendTeam.get()));
    EXPECT_FALSE(shown(p->Tran_CreateTeam.get()));
    p->ChangeToCreateTab();
    EXPECT_EQ(p->TeamBadgeId(), 1);
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->LvCurLimit(), 0);
    EXPECT_EQ(p->InputNameValue(), "");
    EXPECT_EQ(p->Ipt_CreateTeamName->text(), "");
    EXPECT_EQ(textOf(p->Txt_LvLimit.get()), "0");
    EXPECT_EQ(textOf(p->Txt_JoinLimit.get()), "Anyone");
    EXPECT_EQ(spriteOf(p->Img_TeamHead.get()), "team_badge_1");
}

TEST_F(TeamWindowTest, TheLevelLimitStepsByFiftyUpToThePlayersLevel) {
    struct Case {
        std::int32_t maxPass;
        std::int32_t max;
        const char* tip;
    };
    // The limit tops out at maxPass rounded down to a multiple of 50, and the tip names the next
    // step: 48 gives 0 and 50, 119 gives 100 and 150.
    const Case cases[] = {{0, 0, "Reach level 50 to set a higher level"},
                          {48, 0, "Reach level 50 to set a higher level"},
                          {119, 100, "Reach level 150 to set a higher level"}};
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPass);
        host.maxPass = c.maxPass;
        // The page stays open across the cases; leaving the create tab and coming back makes it
        // take up the new maxPass and start from 0.
        p->ChangeToRecommendTab();
        p->ChangeToCreateTab();
        EXPECT_EQ(p->LvMaxLimit(), c.max);
        for (std::int32_t want = 50; want <= c.max; want += 50) {
            p->OnLvLimitAddBtnClick();
            EXPECT_EQ(p->LvCurLimit(), want);
        }
        // The first two cases share a tip, so only the increase in its count shows that this press
        // logged it.
        const std::size_t tips = countLogged(std::string("Page_Team tip: ") + c.tip);
        p->OnLvLimitAddBtnClick();
        EXPECT_EQ(p->LvCurLimit(), c.max);
        EXPECT_EQ(countLogged(std::string("Page_Team tip: ") + c.tip), tips + 1);
        // Two presses bring 100 down to 0; the rest check that the limit does not go negative.
        for (int i = 0; i < 5; ++i) p->OnLvLimitReduceBtnClick();
        EXPECT_EQ(p->LvCurLimit(), 0);
        EXPECT_EQ(textOf(p->Txt_LvLimit.get()), "0");
    }
}

TEST_F(TeamWindowTest, TeamNamesAreCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        const char* name;
        std::int32_t gold;
        bool nameChosen;
        const char* sent;  // "" for none
        bool store;
        bool namePage;
    };
    // Wide characters count as two units, so three of them reach the minimum of six, while six
    // spaces do not pass for a name. 100 gold is exactly enough; 60 opens the gold store instead.
    const Case cases[] = {
        {"five letters", "Alpha", 200, true, "", false, false},
        {"six spaces", "      ", 200, true, "", false, false},
        {"three Chinese characters", "三个字", 200, true, "三个字||1|0|open", false, false},
        {"sixty gold", "Rovers", 60, true, "", true, false},
        {"no player name yet", "Rovers", 200, false, "", false, true},
        {"a good name", "Rovers", 100, true, "Rovers||1|0|open", false, false},
    };
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages.creates.clear();
        pages.goldStores.clear();
        const std::size_t namePages = countLogged("LoadWindow, window = Page_TeamCreateName");
        user->GetUserData().Gold = c.gold;
        user->GetUserData().IsChangedUserName = c.nameChosen;
        // The page is reused, so the tab switch clears what the previous case left in the form.
        p->ChangeToRecommendTab();
        p->ChangeToCreateTab();
        type(*p->Ipt_CreateTeamName, c.name);
        endEdit(*p->Ipt_CreateTeamName);
        p->OnCreateTeamBtnClick();
        frames(3, 0.05);
        EXPECT_EQ(pages.creates.empty() ? std::string() : pages.creates.front(), c.sent);
        EXPECT_EQ(pages.goldStores, c.store ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{});
        EXPECT_EQ(countLogged("LoadWindow, window = Page_TeamCreateName") - namePages, c.namePage ? 1u : 0u);
    }
    EXPECT_TRUE(tipped("A team name needs at least 6 characters"));
}

TEST_F(TeamWindowTest, AWideCharacterPastSixteenUnitsIsRefusedAndAnEmptiedNameGreysTheButton) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToCreateTab();
    plat::InputField& field = *p->Ipt_CreateTeamName;
    type(field, "abcdefghijklmno");  // 15 units
    // The wide character adds two units: 15 + 2 = 17. The field falls back to its previous text
    // rather than to a shortened one.
    type(field, "abcdefghijklmno中");
    EXPECT_EQ(field.text(), "abcdefghijklmno") << "17 units are over 16";
    EXPECT_EQ(p->InputNameValue(), "abcdefghijklmno");
    endEdit(field);
    EXPECT_TRUE(shown(p->Tran_CreateBtnGreen.get()));
    // From here the field is empty while the page's value still holds the old name; endEdit brings
    // the two together.
    type(field, "");
    EXPECT_TRUE(tipped("That text holds characters that are not allowed"));
    EXPECT_EQ(p->InputNameValue(), "abcdefghijklmno") << "kept until editing ends";
    endEdit(field);
    EXPECT_EQ(p->InputNameValue(), "");
    EXPECT_FALSE(shown(p->Tran_CreateBtnGreen.get()));
    EXPECT_TRUE(shown(p->Tran_CreateBtnGray.get()));
}

TEST_F(TeamWindowTest, ACreatedTeamCostsAHundredGoldOnceAndARefusalNothing) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToCreateTab();
    type(*p->Ipt_CreateTeamName, "Rovers");
    endEdit(*p->Ipt_CreateTeamName);
    p->OnCreateTeamBtnClick();
    ASSERT_TRUE(pages.createDone);
    // The test plays the answer to the create request: false must leave the 200 gold alone and
    // still allow a second press.
    pages.createDone(false);
    EXPECT_EQ(user->GetUserData().Gold, 200);
    p->OnCreateTeamBtnClick();
    ASSERT_TRUE(pages.createDone);
    // The team id is set before the success answer, so the player already belongs to a team when
    // the page switches to its in-team view.
    mine->TeamId = "t_new";
    pages.createDone(true);
    EXPECT_EQ(user->GetUserData().Gold, 100);
    EXPECT_TRUE(shown(p->Tran_TeamIn.get()));
    EXPECT_EQ(p->TeamInLabelType(), team::PageTeamInLabelType::Chat);
}

TEST_F(TeamWindowTest, SearchesPageThroughTheResultsThirtyAtATime) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToSearchTab();
    plat::InputField& field = *p->Ipt_SearchTeam;
    type(field, "abc");
    p->OnSearchTeamBtnClick();
    EXPECT_TRUE(tipped("Type at least 6 characters"));
    EXPECT_TRUE(pages.searches.empty());
    type(field, "Rovers");
    // Each reply with is_end false moves the next request on by 30: 0-29, 30-59, 60-89.
    for (int i = 0; i < 3; ++i) {
        p->OnSearchTeamBtnClick();
        searchReply(30, false);
    }
    p->OnSearchTeamBtnClick();
    searchReply(5, true);
    // The last reply had is_end set, so the same text starts again at 0-29.
    p->OnSearchTeamBtnClick();
    // With is_end false the same text would go on to 30-59, so it is the new text that brings the
    // range back to 0-29.
    searchReply(30, false);
    type(field, "Rangers");
    p->OnSearchTeamBtnClick();
    const std::vector<std::string> want{"Rovers 0-29",   "Rovers 30-59", "Rovers 60-89",
                                        "Rovers 90-119", "Rovers 0-29",  "Rangers 0-29"};
    EXPECT_EQ(pages.searches, want);
    searchReply(0, true);
    EXPECT_TRUE(shown(p->Tran_SearchNoTeam.get()));
    EXPECT_FALSE(shown(p->Tran_SearchTeamScroll.get()));
    EXPECT_FALSE(shown(p->Tran_Loading.get()));
}

TEST_F(TeamWindowTest, ASearchReplyOffItsTabIsDroppedAndAJoinRequestMarksItsRow) {
    Page_Team* p = open();
    ASSERT_NE(p, nullptr);
    p->ChangeToSearchTab();
    type(*p->Ipt_SearchTeam, "Rovers");
    p->OnSearchTeamBtnClick();
    searchReply(4, false);
    frames(1);
    ASSERT_EQ(p->SearchList()->ItemDatas().size(), 4u);
    // The payload is a team id, and s_2 belongs to the row at index 2; row 1 shows that a
    // neighbour stays unmarked.
    MessageDispatcher::SendMessage(this, "TEAM_JOINREQ_CALLBACK", std::any(std::string("s_2")));
    EXPECT_TRUE(p->SearchList()->ItemDatas()[2]->Data.is_waiting);
    EXPECT_FALSE(p->SearchList()->ItemDatas()[1]->Data.is_waiting);
    p->ChangeToRecommendTab();
    // Seven teams, not four, so a reply that was applied would change the count.
    searchReply(7, false);
    EXPECT_EQ(p->SearchList()->ItemDatas().size(), 4u) << "dropped off its tab";
}

}  // namespace team_window_test
}  // namespace m3
