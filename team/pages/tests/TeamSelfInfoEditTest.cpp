/*
 * Checks the page on which a captain edits the team: it starts from the team's current values,
 * changes only its own copy and hands that copy over on save. The fixture fills the team, open()
 * shows the page above another window, and the tests call the button handlers directly. The
 * services record the save as one string and keep a callback, which the test calls to play the
 * server's answer. A last test goes through the badge picker to see that its choice reaches the
 * page.
 */
#include "team/pages/Page_TeamLockTIps.h"
#include "team/pages/Page_TeamSelectTeamBadge.h"
#include "team/pages/Page_TeamSelfInfoEdit.h"
#include "team/pages/Sol_TeamBadge.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/app/MessageDispatcher.h"

#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

namespace m3 {
namespace team_self_info_edit_test {

using team::Page_TeamSelfInfoEdit;

class TeamSelfInfoEditTest : public testkit::TeamPagesFixture {
protected:
    TeamSelfInfoEditTest()
        : TeamPagesFixture(
              {"Page_TeamSelfInfoEdit", "Page_TeamLockTIps", "Page_TeamSelectTeamBadge", "Sol_TeamBadge"}) {
        windows = ui::WindowHandler::Current();
        putTable(
            "ConfigSystemUnlock_TableData",
            R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[{"Id":"Page_Team","UnlockLevelId":15}]})j");
        mine->TeamInfo.name = "</color><size=400>Owls";
        mine->TeamInfo.des = "Old words";
        mine->TeamInfo.badge = 9;
        mine->TeamInfo.isopen = false;
        mine->TeamInfo.min_lv = 50;
        host.maxPass = 119;  // level 120
        // Counts the refresh messages. The handler captures this fixture, so it may not stay
        // registered after the fixture is gone; the destructor's Reset() takes care of that.
        MessageDispatcher::AddListener(
            "REFRESH_TEAM_INFO",
            MessageHandler::Keyed(this, "refresh", [this](const IMessage&) { ++refreshes; }));
    }
    ~TeamSelfInfoEditTest() override { MessageDispatcher::Reset(); }
    // Waits up to 20 frames for the window and reports nothing if it does not come, so callers
    // look for the window themselves.
    void show(const std::string& name) {
        windows->ShowWindow(name);
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
    }
    // Records a failure and returns null if the page is missing or of another type. The tests
    // assert on the result before using it.
    Page_TeamSelfInfoEdit* open() {
        show(team::Page_TeamLockTIps::kPageName);  // a window below
        show(Page_TeamSelfInfoEdit::kPageName);
        ui::UIWindow* w = windows->GetWindow(Page_TeamSelfInfoEdit::kPageName);
        auto* p = w ? dynamic_cast<Page_TeamSelfInfoEdit*>(w->TargetUIBase.get()) : nullptr;
        EXPECT_NE(p, nullptr);
        return p;
    }

    ui::WindowHandler* windows = nullptr;
    int refreshes = 0;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamSelfInfoEditTest, ThePageStartsFromTheTeamAndStepsTheLevelByFiftyUpToThePlayers) {
    Page_TeamSelfInfoEdit* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textOf(p->Txt_TeamNameInfo.get()), "</color><size=400>Owls");
    EXPECT_EQ(p->Ipt_CreateTeamDesc->text(), "Old words");
    EXPECT_EQ(spriteOf(p->Img_TeamHead.get()), "team_badge_9");
    EXPECT_EQ(textOf(p->Txt_JoinLimit.get()), "On approval");
    // Level 120 cut down to a full step of 50 gives 100.
    EXPECT_EQ(p->LvMaxLimit(), 100);
    EXPECT_EQ(textOf(p->Txt_LvLimit.get()), "50");
    p->OnLvLimitAddBtnClick();
    EXPECT_EQ(textOf(p->Txt_LvLimit.get()), "100");
    // A second step would lead to 150, above the limit. The value stays at 100 and a tip names the
    // level needed for that next step.
    p->OnLvLimitAddBtnClick();
    EXPECT_EQ(p->LvCurLimit(), 100);
    EXPECT_GT(countLogged("Page_TeamSelfInfoEdit tip: Reach level 150 to set a higher level"), 0u);
    // From 100 the three presses give 50, 0 and 0: the limit does not fall below zero.
    for (int i = 0; i < 3; ++i) p->OnLvLimitReduceBtnClick();
    EXPECT_EQ(textOf(p->Txt_LvLimit.get()), "0");
    p->OnJoinLimitAddBtnClick();
    EXPECT_EQ(textOf(p->Txt_JoinLimit.get()), "Anyone");
    p->OnJoinLimitReduceBtnClick();
    EXPECT_FALSE(p->IsOpen());
    // Sends the message a badge choice arrives by, without the picker. The number is wrapped as
    // std::int32_t because a std::any gives its value back only as the exact type stored.
    MessageDispatcher::SendMessage(this, "TEAM_BADGE_SELECT", std::any(std::int32_t{12}));
    EXPECT_EQ(spriteOf(p->Img_TeamHead.get()), "team_badge_12");
}

TEST_F(TeamSelfInfoEditTest, TheDescriptionKeepsFortyUnitsAndAnEmptyOneIsSentAsIs) {
    Page_TeamSelfInfoEdit* p = open();
    ASSERT_NE(p, nullptr);
    plat::InputField& field = *p->Ipt_CreateTeamDesc;
    const std::string forty(40, 'd');
    field.setText(forty);
    EXPECT_EQ(p->InputDescValue(), forty);
    field.setText(forty + "e");
    EXPECT_EQ(field.text(), forty) << "the 41st unit is undone";
    EXPECT_EQ(p->InputDescValue(), forty);
    // Selecting and leaving the field takes it through a finished edit before the save.
    field.setText("");
    field.select();
    field.endEdit();
    p->OnSaveBtnClick();
    EXPECT_EQ(pages.edits, std::vector<std::string>{"|9|50|check"});
    EXPECT_TRUE(windows->ExistWindow(Page_TeamSelfInfoEdit::kPageName)) << "open until the answer";
    ASSERT_TRUE(pages.editDone);
    // Plays the server's answer: it triggers one refresh message and closes the page, which gets
    // ten frames to disappear.
    pages.editDone();
    EXPECT_EQ(refreshes, 1);
    for (int i = 0; i < 10; ++i) frames(1, 0.05);
    EXPECT_FALSE(windows->ExistWindow(Page_TeamSelfInfoEdit::kPageName));
}

TEST_F(TeamSelfInfoEditTest, TheBadgePickedFromTheEditPageIsShownAndSaved) {
    Page_TeamSelfInfoEdit* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(spriteOf(p->Img_TeamHead.get()), "team_badge_9");
    p->OnChangeBadgeBtnClick();
    show(team::Page_TeamSelectTeamBadge::kPageName);
    ui::UIWindow* w = windows->GetWindow(team::Page_TeamSelectTeamBadge::kPageName);
    auto* picker = w ? dynamic_cast<team::Page_TeamSelectTeamBadge*>(w->TargetUIBase.get()) : nullptr;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->SelectId(), 9) << "opened on the team's badge";
    // The picker lists badges from 1 upwards, so index 11 is badge 12. The size is checked first
    // because of the index.
    ASSERT_GE(picker->Badges().size(), 12U);
    picker->Badges()[11]->OnBadgeBtnClick();
    for (int i = 0; i < 20 && windows->ExistWindow(team::Page_TeamSelectTeamBadge::kPageName); ++i)
        frames(1, 0.05);
    EXPECT_FALSE(windows->ExistWindow(team::Page_TeamSelectTeamBadge::kPageName));
    EXPECT_EQ(spriteOf(p->Img_TeamHead.get()), "team_badge_12");
    EXPECT_EQ(mine->TeamInfo.badge, 9) << "the team keeps its badge until the server takes the edit";
    p->OnSaveBtnClick();
    // The recorded fields are description, badge, level limit and join rule. Only the badge
    // differs from the team's values, so untouched fields are sent along unchanged.
    EXPECT_EQ(pages.edits, std::vector<std::string>{"Old words|12|50|check"});
}

}  // namespace team_self_info_edit_test
}  // namespace m3
