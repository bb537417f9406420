#include "sdk/ads/tests/AdvertPagesFixture.h"

#include "data/ELevelType.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

namespace m3 {
namespace advert_pages_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";
using Screen = plat::test::GoldenScreen;
constexpr const auto& kScreens = plat::test::kGoldenScreens;

class DrawnAdvertPages : public ads_kit::AdvertPagesFixture {
public:
    DrawnAdvertPages(const Screen& screen, const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        frames(2, 0.05);
    }
    void TestBody() override {}
    using AdvertPagesFixture::frames;
    using AdvertPagesFixture::openPreAds;
    using AdvertPagesFixture::readyAdvert;
    using AdvertPagesFixture::run;
    std::shared_ptr<SDL_Surface> shot() {
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    void openNoads() {
        windows->ShowWindow("Page_Noads");
        frames(30, 0.02);
    }
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

using Stage = std::pair<std::string, std::function<void(DrawnAdvertPages&)>>;
const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"Page_LevelPreAds_Normal",
         [](DrawnAdvertPages& d) {
             d.readyAdvert();
             d.openPreAds(ELevelType::Normal);
         }},
        {"Page_LevelPreAds_Difficult", [](DrawnAdvertPages& d) { d.openPreAds(ELevelType::Difficult); }},
        {"Page_LevelPreAds_SuperHard", [](DrawnAdvertPages& d) { d.openPreAds(ELevelType::SuperHard); }},
        {"Page_Noads", [](DrawnAdvertPages& d) { d.openNoads(); }},
        // Watched: the box open and the won booster's icon flown up above it, input still held.
        {"Page_LevelPreAds_Opened",
         [](DrawnAdvertPages& d) {
             d.readyAdvert();
             Page_LevelPreAds* page = d.openPreAds(ELevelType::Normal);
             if (page == nullptr) return;
             page->OnWatchClick();
             d.run(0.6);
             d.frames(17, 0.1);
         }},
    };
    return all;
}

class AdvertPageGoldenTest : public ::testing::TestWithParam<std::tuple<int, int, const char*>> {};

// The pre-level page in its three looks (the first with an advert ready), the no-ads page, and the
// pre-level page's box opened by a watched advert.
TEST_P(AdvertPageGoldenTest, DrawsAsTheGolden) {
    const auto& [stage, screen, lang] = GetParam();
    DrawnAdvertPages drawn(kScreens[screen], lang);
    const auto& [name, build] = stages()[static_cast<std::size_t>(stage)];
    build(drawn);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(
        *shot, kGolden / (name + "_" + kScreens[screen].name + "_" + std::string(lang) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(AdvertPages, AdvertPageGoldenTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 2),
                                            ::testing::Values("en", "zh_cn")));

}  // namespace advert_pages_render_test
}  // namespace m3
