#include "pages/level/Sol_BattleInGiftAds_Ball.h"
#include "pages/level/tests/BannerFixture.h"

#include "core/util/AnimationHelper.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/TemplateLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace gift_box_render_test {

const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";

class GiftBoxRenderTest : public testkit::BannerFixture {
protected:
    GiftBoxRenderTest() {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        // Set before any template is loaded, since the box's template brings a skeleton animation.
        platform().ui().templates().setDataFolder(kAssets / "anim");
    }
    // Returns a value, so it cannot use a fatal assertion: a failed load is recorded with its
    // error and gives null, which the caller has to check. "Page_Battle" reads
    // ui/templates/Page_Battle.tmpl.json.
    plat::Node* load(const std::string& name, plat::Node* parent) {
        auto made =
            platform().ui().templates().load(kAssets / "ui/templates" / (name + ".tmpl.json"), parent);
        EXPECT_TRUE(made) << name << ": " << (made ? std::string() : made.error());
        return made ? made.value() : nullptr;
    }
    // Laid out with the fonts the picture is drawn with, as the game does.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// The in-level screen with the gift box breathing in its corner and a moves ball on its way out.
TEST_F(GiftBoxRenderTest, TheGiftBoxOverTheInLevelScreen) {
    plat::Node* board = nodeOf("Page_TestBase", "");  // the stand-in board
    ASSERT_NE(board, nullptr);
    plat::Node* screen = load("Page_Battle", board);
    ASSERT_NE(screen, nullptr);
    plat::Node* corner = screen->find("Tran_HideUI/SafePanel/Tran_BattleInGiftAds");
    ASSERT_NE(corner, nullptr);
    plat::Node* anchor = corner->find("Tran_Anim_BattleInGiftBox");
    ASSERT_NE(anchor, nullptr);
    anchor->setActive(true);
    plat::Node* box = load("Anim_BattleInGiftBox", anchor);
    ASSERT_NE(box, nullptr);
    frames(1, 0.05);
    AnimationHelper::PlayGraphicSpine(box->getComponent<plat::SkeletonGraphic>(), "breath", true);
    plat::Node* balls = corner->find("Tran_BattleInGiftBall");
    ASSERT_NE(balls, nullptr);
    plat::Node* made = load("Sol_BattleInGiftAds_Ball", balls);
    ASSERT_NE(made, nullptr);
    auto* ball = made->getComponent<Sol_BattleInGiftAds_Ball>();
    ASSERT_NE(ball, nullptr);
    // Called by hand, and before the ball gets its data, because the template is loaded directly
    // and not opened as a window.
    ball->InitializeUI();
    testkit::Page_TestBase* under = page<testkit::Page_TestBase>("Page_TestBase");
    ASSERT_NE(under, nullptr);
    // Five moves, sorted one above the base page.
    ball->InitDataSteps(5, under->SortingOrder + 1);
    if (auto* rect = made->getComponent<plat::RectTransform>()) rect->setAnchoredPosition({-180, 160});
    // A fixed time, so the box and the ball are caught at the same moment of their animations on
    // every run.
    play(0.5);
    auto shot = plat::screenshot(platform(), *fonts);
    ASSERT_TRUE(shot) << shot.error();
    plat::test::expectGolden(*shot.value(), kAssets / "ui/golden/Page_Battle_GiftBox.png");
}

}  // namespace gift_box_render_test
}  // namespace m3
