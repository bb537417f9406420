/*
 * Draws the reward widgets one kind at a time, on two screens and in two languages, and compares
 * each picture with a stored PNG. Each case constructs a DrawnWidgets, which sets the screen, the
 * language and a backdrop; a function from stages() then puts widgets under its holder, and shot()
 * runs a few frames and takes the picture. The stage's name, the screen's name and the language
 * make up the PNG's file name, so renaming a stage also changes the golden it is compared with.
 */
#include "pages/rewards/BadgeWidgets.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_GoldStage.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/TeamWidgets.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "device/CustomTimer.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/HtmlColor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace m3 {
namespace widget_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

using Screen = plat::test::GoldenScreen;
constexpr const auto& kScreens = plat::test::kGoldenScreens;

// Constructed as a local object inside a test instead of being run by gtest, so gtest calls no
// SetUp or TearDown on it: the set-up for a picture is in the constructor and the clean-up in the
// destructor.
class DrawnWidgets : public testkit::RewardWidgetFixture {
public:
    DrawnWidgets(const Screen& screen, const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        useWidgetItems();
        // Every language string other than "zh_cn" gives English.
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        holder->getComponent<plat::RectTransform>()->setSizeDelta(
            {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        holder->addComponent<plat::Image>().setColor(*plat::colorFromHtml("#3a6e5a"));
    }
    ~DrawnWidgets() override {
        holder->destroy();  // the tags go before the countdowns they listen to
        frames(1);
    }
    // gtest leaves TestBody pure virtual; this empty body is what allows the class to be
    // constructed directly.
    void TestBody() override {}
    using RewardWidgetFixture::holder;
    using RewardWidgetFixture::play;
    // A widget's place on the screen, in canvas units from the centre.
    static void at(plat::Component& widget, float x, float y) {
        SolWidget::SetLocalPosition(widget.node(), {x, y, 0});
    }
    // Gives null after recording a failure, so the caller has to stop before it dereferences the
    // picture.
    std::shared_ptr<SDL_Surface> shot() {
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    CustomTimer countdowns{runner.clock(), platform().prefs()};
    // Initialised before the constructor body runs, so before a stage adds its widgets; shot()
    // draws with these same fonts.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

using Stage = std::function<void(DrawnWidgets&)>;

// A case picks its stage by position in this list, while the golden goes by the name.
const std::vector<std::pair<std::string, Stage>>& stages() {
    static const std::vector<std::pair<std::string, Stage>> all{
        {"Sol_Award",
         [](DrawnWidgets& d) {
             const char* ids[] = {"Prop_1", "InfiniteProp_1", "InfiniteEnergy", "Head_1"};
             const float counts[] = {3.0f, 0.5f, 2.0f, 1.0f};
             for (int i = 0; i < 4; ++i) {
                 Sol_Award* w = Sol_Award::Initialization("Sol_Award", d.holder);
                 w->InitGeneralAwardData(Award(ids[i], counts[i]));
                 // Spreads the four widgets evenly about the centre: i = 0 to 3 gives x = -360,
                 // -120, 120 and 360.
                 d.at(*w, -360.0f + 240.0f * static_cast<float>(i), 0.0f);
             }
         }},
        {"Sol_LevelTag",
         [](DrawnWidgets& d) {
             // The countdown is set before the tags are initialised, and both tags reach this one
             // timer through their services.
             d.countdowns.SetTimerListener(Sol_LevelTag::kTimer, 754);
             for (int i = 0; i < 2; ++i) {
                 Sol_LevelTag* t = Sol_LevelTag::Initialization("Sol_LevelTag", d.holder);
                 LevelTagServices s;
                 s.TipsItems = [](std::int32_t, bool) { return std::vector<NotAwardObjData>(1); };
                 s.Countdowns = [&d] { return &d.countdowns; };
                 t->SetServices(std::move(s));
                 t->InitData(i, 3, i == 1);
                 d.at(*t, i == 0 ? -200.0f : 200.0f, 0.0f);
             }
         }},
        {"Sol_Spine_Ribbon",
         [](DrawnWidgets& d) {
             Sol_Spine_Ribbon* r = Sol_Spine_Ribbon::Initialization("Sol_Spine_Ribbon", d.holder);
             r->InitData(Sol_Spine_Ribbon::ERibbonType::Hong);
             r->DoIn();
             // The time played decides which moment of the ribbon's entry is captured, so changing
             // it changes the picture.
             d.play(0.6);
         }},
        {"Sol_Continue",
         [](DrawnWidgets& d) {
             Sol_Continue* c = Sol_Continue::Initialization("Sol_Continue", d.holder);
             c->InitData(10, true);
             c->ScaleShow();
             d.play(0.3);
         }},
        {"Sol_GoldStage",
         [](DrawnWidgets& d) {
             const ELevelType types[] = {ELevelType::Normal, ELevelType::Difficult, ELevelType::Bonus};
             for (int i = 0; i < 3; ++i) {
                 Sol_GoldStage* g = Sol_GoldStage::Initialization("Sol_GoldStage", d.holder);
                 g->InitData(types[i], 57 + i);
                 d.at(*g, -260.0f + 260.0f * static_cast<float>(i), 0.0f);
             }
         }},
        {"Sol_TeamInfoTips",
         [](DrawnWidgets& d) {
             Sol_TeamInfoTips* t = Sol_TeamInfoTips::Initialization("Sol_TeamInfoTips", d.holder);
             t->UpdateData(nullptr, {0.0f, 0.0f, 0.0f}, 0.0f, 10, "team", 1.0f, false);
             d.play(0.3);
         }},
    };
    return all;
}

class WidgetGoldenTest : public ::testing::TestWithParam<std::tuple<int, int, const char*>> {};

// Each widget as the player sees it, per screen and language.
TEST_P(WidgetGoldenTest, DrawsAsTheGolden) {
    const auto& [stage, screen, lang] = GetParam();
    DrawnWidgets drawn(kScreens[screen], lang);
    const auto& [name, build] = stages()[static_cast<std::size_t>(stage)];
    build(drawn);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(
        *shot, kGolden / (name + "_" + kScreens[screen].name + "_" + std::string(lang) + ".png"));
}

// Range leaves out its end, so stages 0 to 5 and screens 0 and 1 run in both languages: 6 x 2 x 2
// = 24 cases. A seventh stage is not drawn until the first bound is raised.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetGoldenTest,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 2),
                                            ::testing::Values("en", "zh_cn")));

}  // namespace widget_render_test
}  // namespace m3
