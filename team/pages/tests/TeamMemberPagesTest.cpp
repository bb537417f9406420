/*
 * Drives the expel question, which serves both a kick and a captain hand-over, and the team change
 * page through the real window handler. A test opens a page with its arguments, presses its
 * buttons, and then plays the server by calling the callback that the recording services kept.
 * What happened is read from the services' lists, the open windows and the tips in the log.
 * Windows open and close over several frames, so a test steps frames before it looks at them.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/Page_TeamExpelMember.h"
#include "team/pages/Page_TeamInfo.h"
#include "team/pages/Page_TeamReplace.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace m3 {
namespace team_member_pages_test {

using team::ETeamExpelMemberType;
using team::Page_TeamExpelMember;
using team::Page_TeamReplace;

// Pasted raw into the question, this name would end the colour tag around it and open a size tag
// of its own.
constexpr const char* kHostile = "</color><size=400>x";
// The hostile name as the question carries it: every '<' followed by a zero-width space.
constexpr const char* kHostileEscaped = "<\u200B/color><\u200Bsize=400>x";

// Gives each test a team of two, the player "m_self" and "m2" Ann, with the city open beneath.
class TeamMemberPagesTest : public testkit::TeamPagesFixture {
protected:
    // The city template goes in as an extra file because SetUp opens a window under that name.
    TeamMemberPagesTest()
        : TeamPagesFixture({"Page_Team", "Page_TeamExpelMember", "Page_TeamReplace", "Page_TeamInfo",
                            "Page_TeamLockTIps", "Sol_Team_Point", "Sol_TeamMember", "Sol_TeamMember_Help",
                            "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Loading"},
                           {cityStandInTemplate()}) {
        windows = ui::WindowHandler::Current();
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":15}]})j");
        // The pass level is held in two places, the user data and the team manager's host; both
        // get 60, well above the unlock level 15 in the table.
        user->GetUserData().MaxPassLevelId = 60;
        host.maxPass = 60;
        mine->TeamInfo.team_id = "t_1";
        mine->TeamInfo.name = "Reds";
        mine->TeamInfo.badge = 3;
        // The order matters: tests rename Ann through MemberDatas[1].
        mine->MemberDatas = {member("m_self", "Me"), member("m2", "Ann")};
    }
    // The city lies beneath: the last window never closes.
    void SetUp() override { ASSERT_NE(open<testkit::CityStandIn>("Page_City"), nullptr); }
    static team::MemberData member(const std::string& id, const std::string& name) {
        team::MemberData m;
        m.member_id = id;
        m.name = name;
        return m;
    }
    // The page takes the member first and the kind of question second, each as its exact type
    // inside std::any.
    Page_TeamExpelMember* openExpel(const team::MemberData& who, ETeamExpelMemberType type) {
        return open<Page_TeamExpelMember>(Page_TeamExpelMember::kPageName, {std::any(who), std::any(type)});
    }
    // Ten single frames of 0.05 each, 0.5 in all, give closing windows and pending answers time to
    // finish.
    void settle() {
        for (int i = 0; i < 10; ++i) frames(1, 0.05);
    }
    std::vector<std::string> openWindows() const {
        std::vector<std::string> names;
        for (const auto& w : windows->Windows()) names.push_back(w->WindowName);
        return names;
    }
    // With no text this counts every tip the page logged. The log grows through the whole test, so
    // a looping test compares with a count taken earlier.
    std::size_t tips(const std::string& page, const std::string& text = {}) {
        return countLogged(page + " tip: " + text);
    }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

// The cases trace where the name comes from: the record, then the team's list, then the default.
// Member "m2" with an empty name is looked up and becomes "Ann"; "m9" is in no list and becomes
// "Player".
TEST_F(TeamMemberPagesTest, TheQuestionNamesTheMemberColouredAndEscaped) {
    struct Case {
        const char* name;
        team::MemberData who;
        ETeamExpelMemberType type;
        std::string listName;  // the member's name in the team's list; none: not listed
        std::string question;
    };
    const Case cases[] = {
        {"a name the record lacks comes from the list", member("m2", ""), ETeamExpelMemberType::Kick, "Ann",
         "Remove <color=#B83D2B>Ann</color> from the team?"},
        {"with neither, the default name", member("m9", ""), ETeamExpelMemberType::Kick, "",
         "Remove <color=#B83D2B>Player</color> from the team?"},
        {"a name that is markup stays text", member("m2", ""), ETeamExpelMemberType::Kick, kHostile,
         std::string("Remove <color=#B83D2B>") + kHostileEscaped + "</color> from the team?"},
        {"the hand-over names the team and the member", member("m2", "Ann"),
         ETeamExpelMemberType::ChangeCaptain, "Ann",
         "Make <color=#B83D2B>Ann</color> the captain of <color=#B83D2B>Reds</color>?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mine->MemberDatas = {member("m_self", "Me")};
        // A listed member always gets the id "m2", so the "m9" case, with an empty listName,
        // leaves only the player in the list.
        if (!c.listName.empty()) mine->MemberDatas.push_back(member("m2", c.listName));
        auto* page = openExpel(c.who, c.type);
        ASSERT_NE(page, nullptr);
        const plat::Text* tips = page->Txt_Tips.get();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->text(), c.question);
        // Rich text has to be on for the colour to show, and that is why a '<' inside a name must
        // be broken up.
        EXPECT_TRUE(tips->richText());
        EXPECT_EQ(tips->richTextError(), "") << "the name cannot close or open a tag";
        page->OnCancelBtnClick();
        // The page must be gone before the next case: open() stops waiting as soon as a window of
        // that name exists, and would find the old one.
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_TeamExpelMember::kPageName));
    }
}

// The page was handed "Ann" as an argument, yet after the message it shows the list's "Annie", so
// the list wins when the question is rebuilt. The team's name is escaped in both the first and the
// rebuilt text.
TEST_F(TeamMemberPagesTest, AMemberRenamedWhileTheQuestionIsOpenIsNamedAnew) {
    mine->TeamInfo.name = kHostile;
    auto* page = openExpel(member("m2", "Ann"), ETeamExpelMemberType::ChangeCaptain);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_Tips.get()),
              std::string("Make <color=#B83D2B>Ann</color> the captain of <color=#B83D2B>") +
                  kHostileEscaped + "</color>?");
    // Writing to the shared team data tells nobody, so the test sends the change message itself.
    mine->MemberDatas[1].name = "Annie";
    MessageDispatcher::SendMessage(DispatcherName::BROADCAST_MEMBERINFO_CHANGE);
    EXPECT_EQ(textOf(page->Txt_Tips.get()), std::string("Make <color=#B83D2B>Annie</color> the captain of "
                                                        "<color=#B83D2B>") +
                                                kHostileEscaped + "</color>?");
    page->OnCloseBtnClick();
    settle();
    EXPECT_FALSE(windows->ExistWindow(Page_TeamExpelMember::kPageName));
    // Zero shows that the closed page took its listener away; one left behind would be called for
    // a page that is gone.
    EXPECT_EQ(MessageDispatcher::ListenerCount(DispatcherName::BROADCAST_MEMBERINFO_CHANGE), 0U);
}

// Each case presses OK twice and expects one request, then checks that nothing is closed or
// toasted until the answer comes. A refusal closes the page without a tip or a record.
TEST_F(TeamMemberPagesTest, AKickOrHandOverIsToastedAndRecordedOnlyWhenTheServerGrantsIt) {
    struct Case {
        const char* name;
        ETeamExpelMemberType type;
        bool granted;
        const char* tip;     // "": none
        const char* record;  // "": none
    };
    const Case cases[] = {
        {"a granted kick", ETeamExpelMemberType::Kick, true, "Ann was removed from the team",
         "0 请离按钮点击"},
        {"a refused kick", ETeamExpelMemberType::Kick, false, "", ""},
        {"a granted hand-over", ETeamExpelMemberType::ChangeCaptain, true, "You handed the captaincy over",
         "0 转让队长按钮点击"},
        {"a refused hand-over", ETeamExpelMemberType::ChangeCaptain, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are emptied so that each case can compare them whole. The kept callbacks need
        // no reset, as the next request replaces them.
        pages.kicks.clear();
        pages.handOvers.clear();
        pages.records.clear();
        const std::size_t tipsBefore = tips(Page_TeamExpelMember::kPageName);
        auto* page = openExpel(member("m2", "Ann"), c.type);
        ASSERT_NE(page, nullptr);
        page->OnOkBtnClick();
        page->OnOkBtnClick();
        // Picks which list must hold "m2" and which must stay empty, so a kick sent as a hand-over
        // would fail.
        const bool kick = c.type == ETeamExpelMemberType::Kick;
        EXPECT_EQ(kick ? pages.kicks : pages.handOvers, std::vector<std::string>{"m2"})
            << "one request at a time";
        EXPECT_TRUE((kick ? pages.handOvers : pages.kicks).empty());
        settle();
        EXPECT_TRUE(windows->ExistWindow(Page_TeamExpelMember::kPageName)) << "the page waits for the answer";
        EXPECT_EQ(tips(Page_TeamExpelMember::kPageName), tipsBefore);

        (kick ? pages.kickDone : pages.handOverDone)(c.granted);
        settle();
        EXPECT_FALSE(windows->ExistWindow(Page_TeamExpelMember::kPageName)) << "closed on any answer";
        // *c.tip is the first character, which is zero for "", so a case without a tip expects the
        // count unchanged.
        EXPECT_EQ(tips(Page_TeamExpelMember::kPageName), tipsBefore + (*c.tip ? 1 : 0));
        if (*c.tip) {
            // One match over the whole log is enough here, since each tip text belongs to a single
            // case.
            EXPECT_EQ(tips(Page_TeamExpelMember::kPageName, c.tip), 1U);
        }
        EXPECT_EQ(pages.records, *c.record ? std::vector<std::string>{c.record} : std::vector<std::string>{});
    }
}

// The member is passed without a name, so the toast takes it from the list. It drops the colour
// tag but still puts a zero-width space after '<'. The tip is logged inside the callback, so no
// frames are stepped.
TEST_F(TeamMemberPagesTest, TheKickToastCarriesTheNameWithoutColourAndEscaped) {
    mine->MemberDatas[1].name = kHostile;
    auto* page = openExpel(member("m2", ""), ETeamExpelMemberType::Kick);
    ASSERT_NE(page, nullptr);
    page->OnOkBtnClick();
    pages.kickDone(true);
    EXPECT_EQ(
        tips(Page_TeamExpelMember::kPageName, std::string(kHostileEscaped) + " was removed from the team"),
        1U);
}

// Cancelling does not withdraw the request: the services still hold the callback after the page is
// gone. Page_Team is opened before the answer so that a late close would have a window to hit, and
// even a granted kick leaves no record.
TEST_F(TeamMemberPagesTest, AnAnswerAfterTheQuestionWasClosedIsIgnored) {
    auto* page = openExpel(member("m2", "Ann"), ETeamExpelMemberType::Kick);
    ASSERT_NE(page, nullptr);
    page->OnOkBtnClick();
    page->OnCancelBtnClick();
    settle();
    ASSERT_FALSE(windows->ExistWindow(Page_TeamExpelMember::kPageName));
    ASSERT_NE(open<team::Page_Team>(team::Page_Team::kPageName), nullptr);
    pages.kickDone(true);
    settle();
    EXPECT_TRUE(pages.records.empty());
    EXPECT_TRUE(windows->ExistWindow(team::Page_Team::kPageName)) << "no window closed for a gone page";
}

// Covers missing arguments, a plain id where the page expects a whole member or team, and a member
// without the kind of question.
TEST_F(TeamMemberPagesTest, QuestionsOpenedWithoutTheirArgumentsCloseAndSendNothing) {
    struct Case {
        const char* page;
        ui::WindowArgs args;
    };
    const Case cases[] = {
        {Page_TeamExpelMember::kPageName, {}},
        {Page_TeamExpelMember::kPageName,
         {std::any(std::string("m2")), std::any(ETeamExpelMemberType::Kick)}},
        {Page_TeamExpelMember::kPageName, {std::any(member("m2", "Ann"))}},
        {Page_TeamReplace::kPageName, {}},
        {Page_TeamReplace::kPageName, {std::any(std::string("t_b"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " with " + std::to_string(c.args.size()) + " arguments");
        // ShowWindow is called directly because open() fails the test when it gets no page, and
        // here the page is meant to close itself.
        windows->ShowWindow(c.page, c.args);
        settle();
        EXPECT_FALSE(windows->ExistWindow(c.page));
        EXPECT_EQ(openWindows(), std::vector<std::string>{"Page_City"});
    }
    EXPECT_TRUE(pages.kicks.empty());
    EXPECT_TRUE(pages.teamChanges.empty());
}

// These labels have rich text off, so the name needs no escaping and appears exactly as typed,
// unlike in the expel question.
TEST_F(TeamMemberPagesTest, TheChangePageShowsBothTeamsBadgesAndNamesAsTyped) {
    team::TeamData blues;
    blues.team_id = "t_b";
    blues.name = kHostile;
    blues.badge = 5;
    auto* page = open<Page_TeamReplace>(Page_TeamReplace::kPageName, {std::any(blues)});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->Txt_CurrentTeamName.get()), "Reds");
    EXPECT_EQ(spriteOf(page->Img_CurrentTeamHead.get()), "team_badge_3");
    EXPECT_EQ(textOf(page->Txt_NewTeamName.get()), kHostile);
    EXPECT_FALSE(page->Txt_NewTeamName->richText());
    EXPECT_EQ(spriteOf(page->Img_NewTeamHead.get()), "team_badge_5");
}

// The team window, the team card and the change page are stacked in that order. Both answers end
// with the same two window names, so the test also has to tell whether the team window is still
// the old one.
TEST_F(TeamMemberPagesTest, AGrantedChangeLandsInTheTeamWindowAndARefusalClosesTheChangeAndTheCard) {
    struct Case {
        const char* name;
        bool granted;
    };
    for (const Case& c : {Case{"granted", true}, Case{"refused", false}}) {
        SCOPED_TRACE(c.name);
        pages.teamChanges.clear();
        auto* window = open<team::Page_Team>(team::Page_Team::kPageName);
        ASSERT_NE(window, nullptr);
        // The Ref can be asked whether the window still lives; the raw pointer must not be used
        // once a granted change has replaced it.
        const plat::Ref<plat::Component> oldWindow(*window);
        ASSERT_NE(open<team::Page_TeamInfo>(team::Page_TeamInfo::kPageName), nullptr);
        team::TeamData blues;
        blues.team_id = "t_b";
        auto* page = open<Page_TeamReplace>(Page_TeamReplace::kPageName, {std::any(blues)});
        ASSERT_NE(page, nullptr);
        page->OnOkBtnClick();
        page->OnOkBtnClick();
        EXPECT_EQ(pages.teamChanges, std::vector<std::string>{"t_b"});
        // Counted just before the answer, so that only a tip caused by this answer makes a
        // difference.
        const std::size_t changeTips = tips(Page_TeamReplace::kPageName, "Could not change teams");
        pages.changeDone(c.granted);
        settle();
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ(openWindows(), (std::vector<std::string>{"Page_City", "Page_Team"}));
        EXPECT_EQ(tips(Page_TeamReplace::kPageName, "Could not change teams"),
                  changeTips + (c.granted ? 0 : 1));
        EXPECT_EQ(oldWindow.alive(), !c.granted)
            << "a change goes back to the city and opens the team window anew; a refusal keeps it";
        // Goes back to the city so that the second case starts without the first one's team
        // window.
        windows->ReturnBack("Page_City", {}, true, false, nullptr);
        settle();
    }
}

}  // namespace team_member_pages_test
}  // namespace m3
