/*
 * Tests the two team cards: Page_TeamInfo for another player's team and Page_TeamInfoSelf for the
 * player's own. For the first, answer() stores a reply in `pages` and sends the message that makes
 * an open card draw it; joins, name checks and requests are then read back from `pages`. The own
 * card draws from `mine`, which the tests change directly. Tips and pages asked for by name are
 * found in the log.
 */
#include "team/pages/Page_TeamInfo.h"
#include "team/pages/Page_TeamInfoSelf.h"
#include "team/pages/Sol_Team_Point.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace m3 {
namespace team_info_pages_test {

using team::Page_TeamInfo;
using team::Page_TeamInfoSelf;

// Starts with a player in no team and 60 levels passed, well above the unlock level of 15, so a
// test meets a join limit only if it sets one up.
class TeamInfoPagesTest : public testkit::TeamPagesFixture {
protected:
    TeamInfoPagesTest()
        : TeamPagesFixture({"Page_TeamInfo", "Page_TeamInfoSelf", "Sol_Team_Point", "Sol_TeamMember",
                            "Sol_TeamMember_Help", "Sol_Loading"}) {
        windows = ui::WindowHandler::Current();
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":15}]})j");
        mine->TeamId.clear();  // not in a team
        setPassed(60);
    }
    // The passed level is held by both the user data and the host, and the two are kept equal so
    // that a check sees the same level from either.
    void setPassed(std::int32_t level) {
        user->GetUserData().MaxPassLevelId = level;
        host.maxPass = level;
    }
    // Half a second of frames, enough for a closing window to be gone before a test looks for it.
    void settle() {
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
    }
    // Team B: open or closed, 12 of 30, three members.
    void answer(bool isOpen, std::int32_t members = 12, std::int32_t minLv = 0) {
        // The figures differ from one another, so a value drawn in the wrong place shows up. The
        // record counts 12 members while three are listed, which tells the header's number from
        // the list's length.
        auto reply = std::make_shared<team::Proto_TeamInfoResp>();
        reply->team_info.team_id = "t_b";
        reply->team_info.name = "</color><size=400>B";
        reply->team_info.des = "We play <b>daily</b>";
        reply->team_info.badge = 4;
        reply->team_info.member_num = members;
        reply->team_info.Max = 30;
        reply->team_info.min_lv = minLv;
        reply->team_info.sum_lv = 1234;
        reply->team_info.week_help_count = 56;
        reply->team_info.isopen = isOpen;
        reply->member_info.resize(3);
        for (std::size_t i = 0; i < 3; ++i) reply->member_info[i].member_id = "b" + std::to_string(i);
        pages.otherTeam = reply;
        // The reply is stored first, as the message carries no data and the page fetches the team
        // when it hears it.
        MessageDispatcher::SendMessage("RECIEVE_OTHERTEAM_TEAM");
    }
    static std::string point(const plat::Ref<plat::Node>& holder) {
        const team::Sol_Team_Point* p = holder.alive() && holder->childCount() > 0
                                            ? holder->child(0).getComponent<team::Sol_Team_Point>()
                                            : nullptr;
        if (!p) return "<none>";
        return textOf(p->Txt_PreFix.get()) + "|" + textOf(p->Txt_Suffix.get());
    }
    bool tipped(const std::string& text) { return countLogged("Page_TeamInfo tip: " + text) > 0; }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamInfoPagesTest, TheCardWaitsForTheTeamAndDrawsEveryAnswer) {
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown(p->Tran_Loading.get()));
    EXPECT_FALSE(shown(p->Tran_BtnPar.get()));
    // Until the answer comes the lines have their titles but no values, and the join buttons stay
    // hidden.
    EXPECT_EQ(point(p->Tran_TeamScore), "Team score|");
    EXPECT_EQ(point(p->Tran_TeamType), "Joining|");
    answer(true);
    EXPECT_FALSE(shown(p->Tran_Loading.get()));
    EXPECT_TRUE(shown(p->Tran_BtnPar.get()));
    EXPECT_EQ(textOf(p->Txt_TeamName.get()), "</color><size=400>B");
    EXPECT_EQ(textOf(p->Txt_TeamDesc.get()), "We play <b>daily</b>");
    EXPECT_FALSE(p->Txt_TeamDesc->richText()) << "a description shows as typed";
    EXPECT_EQ(textOf(p->Txt_Member.get()), "<color=#d85309>12</color>/30");
    EXPECT_EQ(spriteOf(p->Img_Badge.get()), "team_badge_4");
    EXPECT_EQ(point(p->Tran_TeamScore), "Team score|1234");
    EXPECT_EQ(point(p->Tran_WeekHelp), "Help|56");
    EXPECT_EQ(point(p->Tran_TeamType), "Joining|Anyone");
    EXPECT_TRUE(shown(p->Btn_JustJoin.get()));
    EXPECT_FALSE(shown(p->Btn_RequestJoin.get()));
    ASSERT_NE(p->TeamInfoList(), nullptr);
    EXPECT_EQ(p->TeamInfoList()->ItemDatas().size(), 3u);
    // A second answer on the same open page must replace the first, including which of the two
    // join buttons is shown.
    answer(false, 13);
    EXPECT_FALSE(shown(p->Btn_JustJoin.get()));
    EXPECT_TRUE(shown(p->Btn_RequestJoin.get()));
    EXPECT_EQ(textOf(p->Txt_Member.get()), "<color=#d85309>13</color>/30");
    EXPECT_EQ(point(p->Tran_TeamType), "Joining|On approval");
}

TEST_F(TeamInfoPagesTest, TheHelpVariantListsTheMembersInItsOwnArea) {
    // Answered before the page exists, so it must pick up the stored team as it opens, with no
    // message to prompt it.
    answer(true);
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName, {std::any(true)});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsShowHelps());
    EXPECT_FALSE(shown(p->Tran_Scroll.get()));
    EXPECT_TRUE(shown(p->Tran_Scroll_Help.get()));
    ASSERT_NE(p->TeamInfoHelpList(), nullptr);
    EXPECT_EQ(p->TeamInfoHelpList()->ItemDatas().size(), 3u);
    // The list of the ordinary card is not built at all in this variant.
    EXPECT_EQ(p->TeamInfoList(), nullptr);
}

TEST_F(TeamInfoPagesTest, TheJoinChecksStopAtTheFirstFailure) {
    struct Case {
        const char* what;
        std::int32_t passed;
        std::int32_t members;
        std::int32_t minLv;
        const char* myTeam;
        bool justJoin;
        const char* tip;  // none: the check passes
    };
    // The first case breaks three limits at once, 14 levels passed, 30 of 30 members and a limit
    // of 99, and only the lock's tip may show. With 49 passed the player counts as level 50, so a
    // limit of 50 passes and 51 does not. A member of another team passes the check for a join but
    // not for a request.
    const Case cases[] = {
        {"teams locked, whatever the team", 14, 30, 99, "", true, "Pass level 15 to join a team"},
        {"full", 60, 30, 0, "", true, "This team is full"},
        {"level equal to the limit", 49, 12, 50, "", true, nullptr},
        {"level below the limit", 49, 12, 51, "", true, "Your level is too low for this team"},
        {"own team, join", 60, 12, 0, "t_b", true, "You are already in a team"},
        {"own team, request", 60, 12, 0, "t_b", false, "You are already in a team"},
        {"another team, join", 60, 12, 0, "t_a", true, nullptr},
        {"another team, request", 60, 12, 0, "t_a", false, "You are already in a team"},
        {"no team, request", 60, 12, 0, "", false, nullptr},
    };
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName);
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPassed(c.passed);
        mine->TeamId = c.myTeam;
        // Sent again for each case, since the check works on the team that the card last received.
        // It is an open team throughout; justJoin alone picks the route.
        answer(true, c.members, c.minLv);
        const std::size_t tipsBefore = countLogged("Page_TeamInfo tip: ");
        EXPECT_EQ(p->JoinLimitCheck(c.justJoin), c.tip == nullptr);
        if (c.tip)
            EXPECT_TRUE(tipped(c.tip));
        else
            EXPECT_EQ(countLogged("Page_TeamInfo tip: "), tipsBefore);
    }
}

TEST_F(TeamInfoPagesTest, JoiningAnOpenTeamSendsTheJoinOnlyOnceANameIsChosenThenGoesToTheCity) {
    pages.hasName = false;
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName);
    ASSERT_NE(p, nullptr);
    answer(true);
    const std::size_t cityReturns = countLogged("ReturnBack,targetWindow = Page_City");
    p->OnJustJoinBtnClick();
    EXPECT_EQ(pages.nameChecks, std::vector<bool>{true});
    EXPECT_TRUE(pages.joins.empty()) << "nothing before the name is stored";
    // The fixture holds on to what should follow the name check. Calling it plays the part of the
    // player choosing a name, and only then may the join go out.
    ASSERT_TRUE(pages.nameNext);
    pages.nameNext();
    EXPECT_EQ(pages.joins, std::vector<std::string>{"t_b"});
    EXPECT_EQ(countLogged("ReturnBack,targetWindow = Page_City"), cityReturns + 1);
}

TEST_F(TeamInfoPagesTest, APlayerInAnotherTeamIsOfferedTheChangeInsteadOfAJoin) {
    mine->TeamId = "t_a";
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName);
    ASSERT_NE(p, nullptr);
    answer(true);
    // The change page is not among the fixture's files, so a rise in the log count stands for its
    // opening.
    const std::size_t replaceAsks = countLogged("Page_TeamReplace");
    p->OnJustJoinBtnClick();
    EXPECT_TRUE(pages.joins.empty());
    EXPECT_GT(countLogged("Page_TeamReplace"), replaceAsks) << "the change page is asked for by name";
}

TEST_F(TeamInfoPagesTest, ARequestToAClosedTeamIsSentWithItsToastAndClosesThePage) {
    ASSERT_NE(open<Page_TeamInfoSelf>(Page_TeamInfoSelf::kPageName), nullptr);  // a window below
    auto* p = open<Page_TeamInfo>(Page_TeamInfo::kPageName);
    ASSERT_NE(p, nullptr);
    answer(false);
    p->OnRequestJoinBtnClick();
    // A request goes out at once, while closing the page takes some frames, hence the wait before
    // the window is looked for.
    EXPECT_EQ(pages.joins, std::vector<std::string>{"t_b"});
    EXPECT_TRUE(tipped("Request sent"));
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_TeamInfo::kPageName));
}

TEST_F(TeamInfoPagesTest, TheOwnCardAsksForTheTeamShowsEditToTheCaptainAndRedrawsOnFocus) {
    mine->TeamId = "t_1";
    mine->TeamInfo.name = "Owls";
    mine->TeamInfo.member_num = 5;
    mine->TeamInfo.Max = 30;
    ASSERT_NE(open<Page_TeamInfo>(Page_TeamInfo::kPageName), nullptr);  // a window below
    for (bool captain : {true, false}) {
        SCOPED_TRACE(captain);
        mine->AmITheCaptain = captain;
        // The own card must ask for its team once per opening, on the second pass as well as the
        // first.
        const int asked = pages.selfTeamInfoRequests;
        auto* p = open<Page_TeamInfoSelf>(Page_TeamInfoSelf::kPageName);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pages.selfTeamInfoRequests, asked + 1);
        EXPECT_EQ(shown(p->Btn_Edit.get()), captain);
        EXPECT_TRUE(shown(p->Btn_Leave.get()));
        EXPECT_EQ(textOf(p->Txt_TeamName.get()), "Owls");
        EXPECT_EQ(textOf(p->Txt_Member.get()), "<color=#d85309>5</color>/30");
        // Changed without any message, so the new name can appear only because regaining focus
        // redraws the card.
        mine->TeamInfo.name = "Night Owls";
        p->OnRefocus(nullptr);
        EXPECT_EQ(textOf(p->Txt_TeamName.get()), "Night Owls");
        // Put back because the next pass expects "Owls" again. The card is then closed so that
        // this pass's captain setting does not linger on an open page.
        mine->TeamInfo.name = "Owls";
        p->OnCloseBtnClick();
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_TeamInfoSelf::kPageName));
    }
}

}  // namespace team_info_pages_test
}  // namespace m3
