#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Prop_LevelDetail.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/rewards/SolWidget.h"

#include "resources/ResourceManager.h"

#include "platform/device/SystemInfo.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace m3 {
namespace prop_button_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

using Screen = plat::test::GoldenScreen;
constexpr const auto& kScreens = plat::test::kGoldenScreens;

// The states a booster button shows, left to right, on level 10: locked (Lv.15), none left ("+"),
// three held, an unlimited one with two hours left, and selected (the in-level one armed).
struct State {
    const char* id;
    std::int32_t held;
    bool select;
};
constexpr State kStates[] = {{"Prop_4", 3, false},
                             {"Prop_5", 0, false},
                             {"Prop_1", 3, false},
                             {"InfiniteProp_1", 0, false},
                             {"Prop_3", 2, true}};
constexpr std::int32_t kLevel = 10;

class DrawnButtons : public testkit::BannerFixture {
    // The in-level button beside the start screen's, which the fixture ships.
    static std::vector<File> battleButton() {
        const std::filesystem::path templates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
        return {{"ui/Sol_Prop_BattleMain.tmpl.json",
                 plat::test::readAll(templates / "Sol_Prop_BattleMain.tmpl.json")}};
    }

public:
    DrawnButtons(const Screen& screen, const std::string& lang) : BannerFixture({}, battleButton()) {
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        // On the page under the banners (its board is the backdrop), which covers the root canvas.
        plat::Node* page = nodeOf("Page_TestBase", "");
        EXPECT_NE(page, nullptr);
        holder = &(page ? *page : *platform().scenes().activeScene().findByName("RootCanvas"))
                      .createChild("Holder");
        // An armed button is drawn on its own canvas just over the page's, as the in-level bar does.
        const plat::Canvas* pageCanvas = page ? page->getComponent<plat::Canvas>() : nullptr;
        overPage = (pageCanvas ? pageCanvas->sortingOrder() : 0) + 1;
        holder->addComponent<plat::RectTransform>().setSizeDelta(
            {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        user->GetUserData().MaxPassLevelId = kLevel - 1;
        for (const State& s : kStates) {
            Prop p;
            p.Id = s.id;
            p.Count = s.held;
            user->GetUserData().PropData.Props[s.id] = p;
        }
        services->itemTime["InfiniteProp_1"] = 7200;
    }
    void TestBody() override {}

    template <class W>
    void row() {
        const std::string name =
            std::is_same_v<W, Sol_Prop_LevelDetail> ? "Sol_Prop_LevelDetail" : "Sol_Prop_BattleMain";
        constexpr bool inLevel = std::is_same_v<W, Sol_Prop_BattleMain>;
        // Inside the narrowest canvas (the tall screen's, matched to its height).
        float x = -344.0f;
        for (const State& s : kStates) {
            plat::Node* made = ResourceManager::instance()->LoadGameObject(name, holder);
            ASSERT_NE(made, nullptr);
            W* button = made->getComponent<W>();
            ASSERT_NE(button, nullptr);
            button->InitializeUI();
            button->InitData(s.id, kLevel, s.held);
            if (s.select) {
                if constexpr (inLevel) {
                    button->SelectProp(true, overPage);  // armed: its own canvas over the page
                } else {
                    button->SelectProp(true);
                }
            }
            made->transform().setLocalScale({0.75f, 0.75f, 1.0f});
            SolWidget::SetLocalPosition(*made, {x, 0.0f, 0.0f});
            x += 172.0f;
        }
    }
    std::shared_ptr<SDL_Surface> shot() {
        play(0.2);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }

    plat::Node* holder = nullptr;
    int overPage = 1;
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

class PropButtonGoldenTest : public ::testing::TestWithParam<std::tuple<int, int, const char*>> {};

// Each booster button in its states as the player sees them, per screen and language.
TEST_P(PropButtonGoldenTest, DrawsAsTheGolden) {
    const auto& [kind, screen, lang] = GetParam();
    DrawnButtons drawn(kScreens[screen], lang);
    if (kind == 0) {
        drawn.row<Sol_Prop_LevelDetail>();
    } else {
        drawn.row<Sol_Prop_BattleMain>();
    }
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    const std::string name = kind == 0 ? "Sol_Prop_LevelDetail" : "Sol_Prop_BattleMain";
    plat::test::expectGolden(
        *shot, kGolden / (name + "_" + kScreens[screen].name + "_" + std::string(lang) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(PropButtons, PropButtonGoldenTest,
                         ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, 2),
                                            ::testing::Values("en", "zh_cn")));

}  // namespace prop_button_render_test
}  // namespace m3
