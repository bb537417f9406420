/*
 * Checks the badge picker from three sides: how many badges a channel gets and which one is
 * marked, what a pick does to the create form behind it, and how the configured count is read. The
 * first two tests open windows through the fixture and step frames until the window handler
 * reports the picker open or gone; the third swaps the config table and calls the static count
 * directly. The channel is global state in GameConfig, so the destructor resets it for whatever
 * test runs next.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/Page_TeamSelectTeamBadge.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/config/GameConfig.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

namespace m3 {
namespace team_badge_picker_test {

using team::Page_TeamSelectTeamBadge;

class TeamBadgePickerTest : public testkit::TeamPagesFixture {
protected:
    TeamBadgePickerTest()
        : TeamPagesFixture({"Page_Team", "Page_TeamSelectTeamBadge", "Sol_TeamBadge", "Sol_TeamRecommendTeam",
                            "Sol_TeamSearchTeam", "Sol_Loading"}) {
        windows = ui::WindowHandler::Current();
        mine->TeamId.clear();
    }
    ~TeamBadgePickerTest() override { GameConfig::ResetCurrent(); }
    // ASSERT_TRUE returns from this helper, not from the test that called it: a config that fails
    // to load marks the test failed, but its body runs on.
    void useChannel(const char* channel) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(
            GameConfig::LoadCurrent(std::string(R"({"ChannelType": ")") + channel + "\"}", "test").ok());
    }

    ui::WindowHandler* windows = nullptr;
    test::FailOnBindingMiss failOnMiss_;
};

TEST_F(TeamBadgePickerTest, TheChannelSetsHowManyBadgesShowWithTheCurrentOneMarked) {
    struct Case {
        const char* channel;
        std::size_t count;
        const char* sprite;  // of badge 3
    };
    const Case cases[] = {{"AllSDK", 24, "team_badge_3"}, {"China", 16, "team_badge_3_zh_cn"}};
    ASSERT_NE(open<team::Page_Team>(team::Page_Team::kPageName), nullptr);  // what the picker returns to
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        useChannel(c.channel);
        // The argument is spelled std::int32_t because std::any gives its value back only as the
        // exact type stored.
        auto* picker =
            open<Page_TeamSelectTeamBadge>(Page_TeamSelectTeamBadge::kPageName, {std::any(std::int32_t{3})});
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->Badges().size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            // Ids count from 1 and the vector from 0, so badge 3, which the picker was opened on,
            // is index 2.
            const team::Sol_TeamBadge& badge = *picker->Badges()[i];
            EXPECT_EQ(badge.Id, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(shown(badge.Tran_Select.get()), i == 2);
        }
        EXPECT_EQ(spriteOf(picker->Badges()[2]->Img_Icon.get()), c.sprite);
        picker->ReturnBackAni();
        // Closing is animated: up to 20 frames of 0.05 s, one second in all, and the next
        // channel's case needs the window gone before it opens the picker again.
        for (int i = 0; i < 20 && windows->ExistWindow(Page_TeamSelectTeamBadge::kPageName); ++i)
            frames(1, 0.05);
        EXPECT_FALSE(windows->ExistWindow(Page_TeamSelectTeamBadge::kPageName));
    }
}

TEST_F(TeamBadgePickerTest, APickedBadgeReachesTheCreateFormAndClosesThePicker) {
    auto* window = open<team::Page_Team>(team::Page_Team::kPageName);
    ASSERT_NE(window, nullptr);
    window->ChangeToCreateTab();
    window->OnChangeBadgeBtnClick();
    for (int i = 0; i < 20 && !windows->ExistWindow(Page_TeamSelectTeamBadge::kPageName); ++i)
        frames(1, 0.05);
    ui::UIWindow* w = windows->GetWindow(Page_TeamSelectTeamBadge::kPageName);
    auto* picker = w ? dynamic_cast<Page_TeamSelectTeamBadge*>(w->TargetUIBase.get()) : nullptr;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->SelectId(), 1) << "opened on the form's badge";
    // Index 6 is badge 7. The form changes at once on the click, while the picker takes some
    // frames to close.
    picker->Badges()[6]->OnBadgeBtnClick();
    EXPECT_TRUE(shown(picker->Badges()[6]->Tran_Select.get()));
    EXPECT_FALSE(shown(picker->Badges()[0]->Tran_Select.get()));
    EXPECT_EQ(window->TeamBadgeId(), 7);
    EXPECT_EQ(spriteOf(window->Img_TeamHead.get()), "team_badge_7");
    for (int i = 0; i < 20 && windows->ExistWindow(Page_TeamSelectTeamBadge::kPageName); ++i) frames(1, 0.05);
    EXPECT_FALSE(windows->ExistWindow(Page_TeamSelectTeamBadge::kPageName));
}

TEST_F(TeamBadgePickerTest, AnUnreadableCountShowsNoBadges) {
    struct Case {
        const char* value;
        std::int32_t count;
    };
    // The whole text must be a number, so "12x" gives 0 and not 12; a negative count gives 0 as
    // well, and 999999 is capped at 200.
    const Case cases[] = {{"24", 24}, {"", 0}, {"12x", 0}, {"-3", 0}, {"999999", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        openTables();
        putTable("ConfigGlobal_TableData", std::string(R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"TeamBadgeCount","Value":")j") +
                                               c.value + "\"}]}");
        EXPECT_EQ(Page_TeamSelectTeamBadge::GetTeamBadgeCount(), c.count);
    }
}

}  // namespace team_badge_picker_test
}  // namespace m3
