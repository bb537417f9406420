#include "pages/events/battle_pass/Page_BattlePassActivityActivate.h"
#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace battle_pass_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

class DrawnBattlePass : public testkit::BattlePassFixture {
public:
    DrawnBattlePass(int height, bool chinese) {
        EXPECT_TRUE(platform().app().setScreenSize(1080, height));
        platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f,
                                            static_cast<float>(height == 1920 ? 1920 : height - 100)};
        // Through the localisation, so the countdown's unit words follow the language too.
        if (LocalizeHandler* words = game->Localize()) {
            words->SetCurrentLanguage(chinese ? ELanguageType::Zh_cn : ELanguageType::English);
        }
        countdowns->SetTimerListener(events::Page_BattlePassActivity::kCountdown, 2 * 86400 + 5 * 3600 + 17);
        frames(2, 0.05);
    }
    void TestBody() override {}

    // The player's season: keys earned and seen, the pass, free levels claimed below claimedUpTo.
    bool openSeason(std::int32_t keys, bool bought, std::int32_t claimedUpTo) {
        returning(keys);
        if (bought) buyPass();
        for (std::int32_t level = 0; level < claimedUpTo; ++level) pass().ClaimedFreeAward.push_back(level);
        return openPass() != nullptr;
    }

    // The celebration over the city, tapped on to a step.
    bool openActivate(std::int32_t step) {
        openCity();
        if (!open(events::Page_BattlePassActivityActivate::kPageName)) return false;
        play(0.6);
        auto* page = ui::WindowHandler::Current()->GetUIBase<events::Page_BattlePassActivityActivate>();
        if (!page) return false;
        for (std::int32_t i = 0; i < step; ++i) page->OnContinueBtnClick();
        return true;
    }
    std::shared_ptr<SDL_Surface> shot() {
        for (int i = 0; i < 40; ++i) frames(1, 0.05);  // past the entry animation
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

struct Golden {
    const char* name;
    int height;
    bool chinese;
    std::int32_t keys;
    bool pass;
    std::int32_t claimedUpTo;  // free levels claimed below this one
};

class BattlePassGoldenTest : public ::testing::TestWithParam<Golden> {};

// On a level row (one level claimed, one to claim), in the safe-box phase with the pass, with a full
// box, on the notched screen and in Chinese.
TEST_P(BattlePassGoldenTest, DrawsAsTheGolden) {
    const Golden g = GetParam();
    DrawnBattlePass drawn(g.height, g.chinese);
    ASSERT_TRUE(drawn.openSeason(g.keys, g.pass, g.claimedUpTo));
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(*shot, kGolden / (std::string(g.name) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    BattlePass, BattlePassGoldenTest,
    ::testing::Values(Golden{"Page_BattlePassActivity_Level_1080x1920_en", 1920, false, 25, false, 1},
                      Golden{"Page_BattlePassActivity_SafeBox_1080x1920_en", 1920, false, 47, true, 4},
                      Golden{"Page_BattlePassActivity_Full_1080x1920_en", 1920, false, 100, true, 4},
                      Golden{"Page_BattlePassActivity_Level_1080x2400_en", 2400, false, 25, false, 1},
                      Golden{"Page_BattlePassActivity_Level_1080x1920_zh", 1920, true, 25, true, 1}));

// The celebration's first and last step.
TEST(BattlePassActivateGoldenTest, EachStepDrawsAsItsGolden) {
    for (std::int32_t step : {0, 2}) {
        SCOPED_TRACE(step);
        DrawnBattlePass drawn(1920, false);
        ASSERT_TRUE(drawn.openActivate(step));
        auto shot = drawn.shot();
        ASSERT_TRUE(shot);
        plat::test::expectGolden(*shot, kGolden / ("Page_BattlePassActivityActivate_Step" +
                                                   std::to_string(step) + "_1080x1920_en.png"));
    }
}

}  // namespace battle_pass_render_test
}  // namespace m3
