// Golden images of the guide overlays: the custom pointer over a target with its tip, and the
// story guide with the girl speaking and the dog beside her.

#include "pages/level/CustomGuideManager.h"
#include "pages/level/Page_CustomGuide.h"
#include "pages/level/Page_NewbieGuide.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "platform/scene/Node.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3 {
namespace story_pages_render_test {

const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
const std::filesystem::path kGolden = kAssets / "ui/golden";

class StoryPagesRenderTest : public testkit::BannerFixture {
protected:
    StoryPagesRenderTest() : BannerFixture({}, guideFiles()) {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        putTable("ConfigNewbieGuide_TableData",
                 testkit::readAll(kAssets / "tables/ConfigNewbieGuide_TableData.json"));
    }
    static std::vector<File> guideFiles() {
        const auto file = [](const std::string& name, const std::filesystem::path& from) {
            return File{"ui/" + name, testkit::readAll(kAssets / from)};
        };
        return {file("Page_CustomGuide.tmpl.json", "ui/templates/Page_CustomGuide.tmpl.json"),
                file("Page_NewbieGuide.tmpl.json", "ui/templates/Page_NewbieGuide.tmpl.json"),
                file("spine_ui_girl.tmpl.json", "shell/spine_ui_girl.tmpl.json"),
                file("Girl_Figure.skel.json", "anim/Girl_Figure.skel.json")};
    }
    void expectDrawn(const std::string& name) {
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        plat::test::expectGolden(*shot.value(), kGolden / (name + ".png"));
    }

    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
    testkit::ScopedLevelServices services_;
};

// A gold button of the page below raised above the dimming, the hand right of it pointing at
// it, the tip above.
TEST_F(StoryPagesRenderTest, TheCustomGuide) {
    plat::Node& target = nodeOf("Page_TestBase", "")->createChild("Btn_Event");
    plat::RectTransform& rect = target.addComponent<plat::RectTransform>();
    rect.setAnchoredPosition({-60, -200});
    rect.setSizeDelta({180, 180});
    target.addComponent<plat::Image>().setColor(plat::Color{0.95f, 0.76f, 0.19f, 1.0f});
    target.addComponent<plat::Button>();
    CustomGuideManager& manager =
        platform().scenes().activeScene().createRoot("CustomGuideManager").addComponent<CustomGuideManager>();
    frames(1);
    CustomGuideData data;
    data.Id = "event";
    data.SelectGo = plat::Ref<plat::Node>(target);
    data.Tips = "Tap here to join the event!";
    data.ArrowDir = ECustomGuideDataArrowDir::Left;
    data.ArrowPos = {120, 0, 0};
    data.DialogPos = {0, 320, 0};
    manager.ShowCustomGuide(data);
    ASSERT_TRUE(waitOpen(CustomGuideManager::PAGE));
    play(0.5);
    expectDrawn("Page_CustomGuide");
}

// The first story row: the girl on the left speaking, the dog on the right, the bubble at the top.
TEST_F(StoryPagesRenderTest, TheStoryGuideWithGirlAndDog) {
    windows->ShowWindow("Page_NewbieGuide");
    ASSERT_TRUE(waitOpen("Page_NewbieGuide"));
    play(0.3);
    Page_NewbieGuide* page = this->page<Page_NewbieGuide>("Page_NewbieGuide");
    ASSERT_NE(page, nullptr);
    page->StartGuide(1, "Story", {});
    play(1.5);  // past "yindao", breathing
    expectDrawn("Page_NewbieGuide");
}

}  // namespace story_pages_render_test
}  // namespace m3
