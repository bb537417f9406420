// A guide step over the level start screen drawn to golden images, also on a tall notched screen
// (ctest label render). Goldens: M3_UPDATE_GOLDEN=1 writes them again.

#include "pages/level/GuideManager.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/GuideTestKit.h"

#include "data/TableFacts.h"

#include "platform/device/SystemInfo.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace guide_start_render_test {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Level 12's start screen (the player's highest, holding "Prop_1" and "Prop_3") with its booster
// step: the boosters selected for the guide and the dialog below them.
class GuideStartRenderTest : public testkit::BannerFixture {
protected:
    GuideStartRenderTest() {
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        user->GetUserData().MaxPassLevelId = 11;
        for (const auto& [id, count] : {std::pair{"Prop_1", 2}, std::pair{"Prop_3", 1}}) {
            Prop p;
            p.Id = id;
            p.Count = count;
            user->GetUserData().PropData.Props[id] = p;
        }
        platform().scenes().activeScene().createRoot("GuideManager").addComponent<GuideManager>();
        LevelFlowServices::Install(&flow);
        nlohmann::json table = {{"TableName", "ConfigGuide_TableData"},
                                {"Datas",
                                 {testkit::guideRow(4, 12, "Page_LevelDetail", "LevelDetailProp", 1,
                                                    {{"DialogPos", "(0,-520,0)"},
                                                     {"SelectedGameObject", "Prop=Prop_1"},
                                                     {"GuidDes", "guide_des_4"},
                                                     {"DialogIn", "Page_Guide_Dialog_In"}})}}};
        putTable("ConfigGuide_TableData", table.dump());
    }
    ~GuideStartRenderTest() override { LevelFlowServices::Install(nullptr); }

    void drawn(const std::string& name) {
        windows->ShowWindow("Page_LevelDetail",
                            {std::any(LevelDetailData{12, false, {}, ELevelType::Normal, 0, ""})});
        ASSERT_TRUE(waitOpen("Page_LevelDetail"));
        play(2.0);
        ASSERT_NE(windows->GetUIBase<Page_Guide>(), nullptr);
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    TableFacts facts;
    testkit::GuideRoutedFlow flow;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(GuideStartRenderTest, AStartScreenStep) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    drawn("Page_Guide_LevelDetail");
}

TEST_F(GuideStartRenderTest, AStartScreenStepOnATallNotchedScreen) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 2400));
    platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, 2300.0f};
    drawn("Page_Guide_LevelDetail_1080x2400_Notched");
}

}  // namespace guide_start_render_test
}  // namespace m3
