#include "pages/level/BannerOpener.h"
#include "pages/level/tests/BannerFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace m3 {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

class OpenerStandIn : public plat::Cloneable<OpenerStandIn> {};

class BannerRenderTest : public testkit::BannerFixture {
protected:
    BannerRenderTest() { EXPECT_TRUE(platform().app().setScreenSize(1080, 1920)); }
    void expectDrawn(const std::string& name) {
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }
    void open(const std::string& name) {
        plat::Component& owner =
            platform().scenes().activeScene().createRoot("Opener").addComponent<OpenerStandIn>();
        BannerOpener::Open(owner, name, [] {});
    }
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// The level-start banner of a three-target level in the Difficult look, its pop over.
TEST_F(BannerRenderTest, TheLevelStartBanner) {
    battle(ELevelType::Difficult, 30);
    open("Page_BattleLevelStart");
    play(0.5);
    expectDrawn("Page_BattleLevelStart");
}

// The mission-complete banner with the figure arrived and the title in.
TEST_F(BannerRenderTest, TheMissionCompleteBanner) {
    battle(ELevelType::Normal, 1);
    open("Page_BattleMissionComplete");
    play(1.2);
    expectDrawn("Page_BattleMissionComplete");
}

// The failure page suggesting "Prop_3" on a SuperHard level.
TEST_F(BannerRenderTest, TheFailurePage) {
    battle(ELevelType::SuperHard, 12);
    Prop prop;
    prop.Id = "Prop_3";
    prop.Count = 2;
    user->GetUserData().PropData.Props["Prop_3"] = prop;
    windows->ShowWindow("Page_ContinuousFailure");
    play(0.6);
    expectDrawn("Page_ContinuousFailure");
}

}  // namespace
}  // namespace m3
