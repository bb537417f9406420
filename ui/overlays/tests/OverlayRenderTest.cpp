/*
 * Draws whole overlays and compares the pictures with stored ones, which catches changes in
 * layout, fonts and effects that checks on single values miss. Each test makes a DrawnOverlays by
 * hand, picks a language or shows an overlay, then takes a shot and passes it to expectGolden with
 * a name. The language has to be set before the page is made or shown, and an overlay that settles
 * over time needs some game time before the shot.
 */
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/Permanent_Tips.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3::ui {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Compares with assets/ui/golden/<name>.png; M3_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    plat::test::expectGolden(shot, kGolden / (name + ".png"));
}

// An overlay fixture used as a local object rather than run by gtest, so that parameterised and
// plain tests can share it. SetUp and TearDown are not called on it; what it needs has to happen
// in constructors.
class DrawnOverlays : public test::OverlayFixture {
public:
    DrawnOverlays() { EXPECT_TRUE(platform().app().setScreenSize(540, 960)); }
    // testing::Test leaves this pure virtual, so without an override the class could not be
    // instantiated directly.
    void TestBody() override {}
    std::shared_ptr<SDL_Surface> shot() {
        // Gives layout two frames to follow the latest changes before the picture is taken.
        frames(2);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        // A failed draw is reported here and returned as null, so callers assert on the pointer
        // before they dereference it.
        return drawn ? drawn.value() : nullptr;
    }
    plat::Node& page(const std::string& name) {
        auto tmpl = ResourceManager::instance()->LoadAsset<plat::TemplateAsset>(name);
        return platform().scenes().instantiate(*tmpl->root(), &rootCanvas());
    }
    using test::OverlayFixture::localize;
    using test::OverlayFixture::overlay;
    using test::OverlayFixture::play;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

class TextPageGoldenTest : public ::testing::TestWithParam<const char*> {};

// Outlined, gradient and two-colour texts, and keyed texts in the language and its font.
TEST_P(TextPageGoldenTest, TheSamePageDrawsInEachLanguage) {
    // The parameter picks the language and also ends the picture's name, so a new language needs
    // both a branch here and a picture of its own.
    const std::string lang = GetParam();
    DrawnOverlays drawn;
    drawn.localize->SetCurrentLanguage(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
    drawn.page("Ui_TextEffects");
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    expectGolden(*shot, "Ui_TextEffects_" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextPageGoldenTest, ::testing::Values("en", "zh_cn"));

TEST(OverlayGoldenTest, AMessageBoxInChinese) {
    DrawnOverlays drawn;
    drawn.localize->SetCurrentLanguage(ELanguageType::Zh_cn);
    Permanent_Tips& tips = drawn.overlay<Permanent_Tips>("Permanent_Tips");
    tips.Show("tips_net_lost", {}, {}, "common_cancel", "common_ok");
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    expectGolden(*shot, "Permanent_Tips_zh_cn");
}

TEST(OverlayGoldenTest, AnAwardPreviewWithTwoRowsAndItsLine) {
    DrawnOverlays drawn;
    Permanent_AwardPreview& preview = drawn.overlay<Permanent_AwardPreview>("Permanent_AwardPreview");
    preview.SetItemTable([](const std::string& id) -> std::optional<AwardItemInfo> {
        return AwardItemInfo{2, 1, id == "Gold" ? "btn_green" : "checker", false, ""};
    });
    PermanentAwardData data;
    data.AwardStr = "Gold:100+Bomb:2+Box:1+Hammer:3+Line:2+Color:1";
    data.Type = EAwardPreviewType::PassActivity;
    data.Text = "award_preview_title";
    data.WorldPos = {0.0f, -1.0f, 0.0f};
    preview.Show(&data);
    // Past the settling time; a shot taken straight after Show would find the bubble still hidden.
    drawn.play(0.1);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    expectGolden(*shot, "Permanent_AwardPreview_en");
}

}  // namespace
}  // namespace m3::ui
