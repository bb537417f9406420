/*
 * Types text holding the forbidden word "darn" into the team pages and checks that it is stopped
 * there. Each test opens its page, fills the input field and calls the button's handler. It then
 * reads the request lists kept in `pages`, or the player's own data, to see what got through. A
 * refusal also has to log a tip for that page, and the tests find tips by counting log entries.
 * Clean text follows in three of the four tests, to show that the page still works after a
 * refusal.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/Page_TeamCreateName.h"
#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/Page_TeamSelfInfoEdit.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace team_forbidden_words_test {

using team::Page_Team;

constexpr const char* kNotAllowed = "That text holds characters that are not allowed";

// Every text a player sends through the team pages goes past the game's word filter first.
class TeamForbiddenWordsTest : public testkit::TeamPagesFixture {
protected:
    // Gold starts at a known 200 so that the create test can tell whether anything was paid.
    TeamForbiddenWordsTest()
        : TeamPagesFixture({"Page_Team", "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Loading",
                            "Page_TeamCreateName", "Page_TeamSelfInfoEdit", "Page_TeamLockTIps"}) {
        windows = ui::WindowHandler::Current();
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":15}]})j");
        user->GetUserData().Gold = 200;
        user->GetUserData().IsChangedUserName = true;
        // 119 is past the UnlockLevelId of 15 in the table above, so the level lock does not get
        // in ahead of the word check.
        host.maxPass = 119;
        // The word also counts inside a longer one: the tests expect "darnwood" and "darnell" to
        // be refused.
        forbid({"darn"});
        show(team::Page_TeamLockTIps::kPageName);  // a window below the pages under test
    }
    // Gives the window up to 20 frames of 0.05 s, one second in all, to appear. It reports nothing
    // on a timeout; page() does that.
    void show(const std::string& name, ui::WindowArgs args = {}) {
        windows->ShowWindow(name, std::move(args));
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
    }
    // A missing window or one of another type records a failure and returns null, but the test
    // runs on, so callers assert on the result before using it.
    template <class Page>
    Page* page(const std::string& name) {
        ui::UIWindow* w = windows->GetWindow(name);
        Page* p = w ? dynamic_cast<Page*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    static void typeAndEnd(plat::InputField& field, const std::string& text) {
        field.setText(text);
        field.select();
        field.endEdit();
    }
    // Counts from the start of the log, so a test that expects a repeated tip compares with an
    // earlier count.
    std::size_t tips(const std::string& page, const std::string& text) {
        return countLogged(page + " tip: " + text);
    }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamForbiddenWordsTest, ANewTeamsNameOrDescriptionWithAForbiddenWordIsNotCreated) {
    mine->TeamId.clear();
    show(Page_Team::kPageName);
    Page_Team* p = page<Page_Team>(Page_Team::kPageName);
    ASSERT_NE(p, nullptr);
    p->ChangeToCreateTab();
    struct Case {
        const char* name;
        const char* description;
        bool created;
    };
    const Case cases[] = {
        {"darnwood", "", false},
        {"Rovers", "oh darn it", false},
        {"Rovers", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.description);
        pages.creates.clear();
        typeAndEnd(*p->Ipt_CreateTeamName, c.name);
        typeAndEnd(*p->Ipt_CreateTeamDesc, c.description);
        // Taken after both fields have ended their edit, so the difference of one is the tip given
        // by the button press itself.
        const std::size_t before = tips(Page_Team::kPageName, kNotAllowed);
        p->OnCreateTeamBtnClick();
        EXPECT_EQ(pages.creates.size(), c.created ? 1U : 0U);
        EXPECT_EQ(tips(Page_Team::kPageName, kNotAllowed), before + (c.created ? 0 : 1));
    }
    EXPECT_EQ(user->GetUserData().Gold, 200) << "nothing paid before the server's answer";
}

TEST_F(TeamForbiddenWordsTest, ASearchForAForbiddenWordIsNotSent) {
    mine->TeamId.clear();
    show(Page_Team::kPageName);
    Page_Team* p = page<Page_Team>(Page_Team::kPageName);
    ASSERT_NE(p, nullptr);
    p->ChangeToSearchTab();
    p->Ipt_SearchTeam->setText("darnwood");
    p->OnSearchTeamBtnClick();
    EXPECT_TRUE(pages.searches.empty());
    EXPECT_EQ(tips(Page_Team::kPageName, "That search holds a word that is not allowed"), 1U);
    p->Ipt_SearchTeam->setText("Rovers");
    p->OnSearchTeamBtnClick();
    // Comparing the whole list also proves that the refused search was not sent late.
    EXPECT_EQ(pages.searches, std::vector<std::string>{"Rovers 0-29"});
}

TEST_F(TeamForbiddenWordsTest, AForbiddenPlayerNameIsClearedAndNotStored) {
    // The constructor marks the name as already changed; this page is tested for a player who has
    // not done so.
    user->GetUserData().IsChangedUserName = false;
    int callBacks = 0;
    show(team::Page_TeamCreateName::kPageName,
         {std::any(false), std::any(std::function<void()>([&callBacks] { ++callBacks; }))});
    auto* p = page<team::Page_TeamCreateName>(team::Page_TeamCreateName::kPageName);
    ASSERT_NE(p, nullptr);
    // Kept as an optional, so the comparison below also holds for a player who has no name yet.
    const std::optional<std::string> before = user->GetUserData().UserName;
    typeAndEnd(*p->Ipt_CreateName, "darnell");
    p->OnOkBtnClick();
    EXPECT_EQ(tips(team::Page_TeamCreateName::kPageName, kNotAllowed), 1U);
    EXPECT_EQ(p->Ipt_CreateName->text(), "");
    EXPECT_EQ(user->GetUserData().UserName, before);
    EXPECT_EQ(callBacks, 0);
    // The page stays open with an empty field, and the callback has not run, so the player can try
    // another name.
    EXPECT_TRUE(windows->ExistWindow(team::Page_TeamCreateName::kPageName));
}

TEST_F(TeamForbiddenWordsTest, AnEditedDescriptionWithAForbiddenWordIsNotSent) {
    mine->TeamInfo.des = "Old words";
    mine->TeamInfo.badge = 9;
    mine->TeamInfo.min_lv = 50;
    show(team::Page_TeamSelfInfoEdit::kPageName);
    auto* p = page<team::Page_TeamSelfInfoEdit>(team::Page_TeamSelfInfoEdit::kPageName);
    ASSERT_NE(p, nullptr);
    typeAndEnd(*p->Ipt_CreateTeamDesc, "darn");
    p->OnSaveBtnClick();
    EXPECT_TRUE(pages.edits.empty());
    EXPECT_EQ(tips(team::Page_TeamSelfInfoEdit::kPageName, kNotAllowed), 1U);
    typeAndEnd(*p->Ipt_CreateTeamDesc, "Kind words");
    p->OnSaveBtnClick();
    // The badge 9 and level limit 50 set above go out unchanged with the new description.
    EXPECT_EQ(pages.edits, std::vector<std::string>{"Kind words|9|50|check"});
}

}  // namespace team_forbidden_words_test
}  // namespace m3
