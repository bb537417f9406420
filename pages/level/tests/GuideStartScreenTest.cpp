/*
 * Drives the level start screen with a guide table written by the test and checks what the guide
 * manager does when no battle exists. Opening the screen makes the page ask the installed level
 * flow, which records the call and passes it to the manager, which in turn shows the guide page. A
 * tap or a skip then ends the guide and stores its row id in the user data. The table must
 * therefore be written before the screen opens.
 */
#include "pages/level/GuideManager.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/Sol_Prop_LevelDetail.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/GuideTestKit.h"

#include "data/TableFacts.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3 {
namespace guide_start_screen_test {

// The level start screen of level 12 (the player's highest, holding "Prop_1" and "Prop_3") over a
// plain page, with no battle, the guide manager and the guide table a test writes.
class GuideStartScreenTest : public testkit::BannerFixture {
protected:
    GuideStartScreenTest() {
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        user->GetUserData().MaxPassLevelId = 11;
        for (const auto& [id, count] : {std::pair{"Prop_1", 2}, std::pair{"Prop_3", 1}}) {
            Prop p;
            p.Id = id;
            p.Count = count;
            user->GetUserData().PropData.Props[id] = p;
        }
        // The flow looks the manager up through its static instance; with no manager, StartGuide
        // would only be recorded and no guide page would come.
        manager = &platform().scenes().activeScene().createRoot("GuideManager").addComponent<GuideManager>();
        LevelFlowServices::Install(&flow);
    }
    // The flow is a member of this fixture, so its pointer is withdrawn here, before the member is
    // destroyed.
    ~GuideStartScreenTest() override { LevelFlowServices::Install(nullptr); }

    void guideTable(const std::vector<nlohmann::json>& rows) {
        nlohmann::json table = {{"TableName", "ConfigGuide_TableData"}, {"Datas", rows}};
        putTable("ConfigGuide_TableData", table.dump());
    }
    // Returns null when the window doesn't open, so each caller asserts on the result first.
    Page_LevelDetail* openStartScreen() {
        windows->ShowWindow("Page_LevelDetail",
                            {std::any(LevelDetailData{12, false, {}, ELevelType::Normal, 0, ""})});
        if (!waitOpen("Page_LevelDetail")) return nullptr;
        play(1.5);  // the entry clips, then the guide check
        return page<Page_LevelDetail>("Page_LevelDetail");
    }
    Page_Guide* guidePage() const { return windows->GetUIBase<Page_Guide>(); }

    TableFacts facts;
    testkit::GuideRoutedFlow flow;
    GuideManager* manager = nullptr;
};

TEST_F(GuideStartScreenTest, ABoosterStepSelectsEveryBoosterAndATapGoesOn) {
    guideTable(
        {testkit::guideRow(4, 12, "Page_LevelDetail", "LevelDetailProp", 1, {{"DialogPos", "(0,-300,0)"}})});
    Page_LevelDetail* detail = openStartScreen();
    ASSERT_NE(detail, nullptr);
    // The flow records the call before forwarding it, so this checks the page's request apart from
    // the manager's response.
    ASSERT_TRUE(flow.called("StartGuide 12 Page_LevelDetail"));
    ASSERT_NE(guidePage(), nullptr);
    EXPECT_EQ(manager->CurrentGuideType(), EGuideType::LevelDetailProp);
    EXPECT_FALSE(manager->IsBattleGuiding());
    ASSERT_FALSE(detail->LevelProps().empty());
    for (const Sol_Prop_LevelDetail* widget : detail->LevelProps()) {
        // Boosters that can't be selected are left out; the guide step isn't expected to mark
        // them.
        if (widget->IsSelectable()) {
            EXPECT_TRUE(widget->Selected) << widget->PropId;
        }
    }
    EXPECT_TRUE(guidePage()->HandAnimation().empty());  // no hand on the start screen
    Sol_Prop_LevelDetail* tapped = detail->LevelProps().front();
    tapped->ManuallyClick();
    play(0.5);
    EXPECT_EQ(guidePage(), nullptr);
    // The stored value is the row's Id, 4, not its level, 12.
    EXPECT_EQ(user->GetUserData().Guide.Guides, std::vector<std::int32_t>{4});
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_TRUE(windows->ExistWindow("Page_LevelDetail"));
}

// A skip on the start screen, where no battle exists yet, records the guide's own level.
TEST_F(GuideStartScreenTest, SkipBeforeAnyBattleRecordsTheGuidesLevel) {
    // The row helper sets no ShowSkip of its own, so the row has to add it.
    guideTable({testkit::guideRow(4, 12, "Page_LevelDetail", "LevelDetailProp", 1, {{"ShowSkip", 1}})});
    ASSERT_NE(openStartScreen(), nullptr);
    ASSERT_NE(guidePage(), nullptr);
    // With no battle to supply a level, the 12 recorded below has to come from the guide row's
    // TriggerLevelId.
    ASSERT_EQ(BattleManager::getInstance(), nullptr);
    guidePage()->Btn_Skip->onClick().run();
    play(0.5);
    EXPECT_EQ(guidePage(), nullptr);
    EXPECT_TRUE(flow.called("RecordFuctionBtnClick 100 level 12"));
    EXPECT_EQ(user->GetUserData().Guide.Guides, std::vector<std::int32_t>{4});
}

// The manager before any guide page: nothing happens and every query answers none.
TEST_F(GuideStartScreenTest, AManagerWithoutAPageAnswersNone) {
    // Both calls come before the queries, so the checks also show that they leave no guide state
    // behind.
    manager->ContinueGuide();
    manager->HideAll();
    EXPECT_EQ(manager->GuidePage(), nullptr);
    EXPECT_FALSE(manager->IsGuiding());
    EXPECT_FALSE(manager->IsBattleGuiding());
    EXPECT_FALSE(manager->IsLoadingPage());
    EXPECT_EQ(manager->CurrentGuideType(), EGuideType::None);
    EXPECT_EQ(manager->CurrentGuideConfig(), nullptr);
    // The one window is the plain page beneath; neither call opened another.
    EXPECT_EQ(windows->Windows().size(), 1u);
}

}  // namespace guide_start_screen_test
}  // namespace m3
