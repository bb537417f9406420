// A guide step over the in-level screen drawn to a golden image, and a guided swap made with the
// mouse in an SDL window under Xvfb (ctest label render).

#include "pages/level/tests/GuideStage.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace m3::test {
namespace guide_board_render_test {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Level 20 on the plain board with a swap step on (3, 4) and (4, 4) and its dialog.
class GuideBoardScreen : public GuideStage {
public:
    void TestBody() override {}
    using GuideStage::frames;
    using GuideStage::platform;
    using GuideStage::runUntil;
    using GuideStage::windows;

    Page_Battle* enter(const std::string& swap = "3_4|4_4") {
        nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
        level["mission"] = {1, 12};
        level["missionLimit"] = {0, 16, 1000, 3000, 6000};
        levels["Level_20"] = level.dump();
        levelRow(R"j({"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        guideTable({testkit::guideRow(1, 20, "Battle", "BasicMatch", 1,
                                      {{"SwapPos", swap},
                                       {"SelectPos", swap},
                                       {"ShowSkip", 1},
                                       {"DialogPos", "(0,-560,0)"},
                                       {"DialogIn", "Page_Guide_Dialog_In"},
                                       {"DialogOut", "Page_Guide_Dialog_Out"}})});
        Page_Battle* page = enterLevel(20);
        if (!page || !waitStep(EGuideType::BasicMatch)) return nullptr;
        return page;
    }
};

struct Look {
    const char* golden;
    int width, height;
};

class GuideBoardGoldenTest : public ::testing::TestWithParam<Look> {};

TEST_P(GuideBoardGoldenTest, ABoardStepOverTheInLevelScreen) {
    const Look& look = GetParam();
    GuideBoardScreen stage;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(stage.platform());
    ASSERT_TRUE(stage.platform().app().setScreenSize(look.width, look.height));
    ASSERT_NE(stage.enter(), nullptr);
    stage.frames(30);
    auto shot = plat::screenshot(stage.platform(), *fonts);
    ASSERT_TRUE(shot) << shot.error();
    plat::test::expectGolden(*shot.value(), kGolden / (std::string(look.golden) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Looks, GuideBoardGoldenTest,
                         ::testing::Values(Look{"Page_Guide_Battle", 1080, 1920}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.golden);
                         });

}  // namespace guide_board_render_test
}  // namespace m3::test
