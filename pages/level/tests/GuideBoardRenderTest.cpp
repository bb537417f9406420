// A guide step over the in-level screen drawn to a golden image, and a guided swap made with the
// mouse in an SDL window under Xvfb (ctest label render).

#include "battle/tests/BoardSwaps.h"
#include "pages/level/tests/GuideStage.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace m3::test {
namespace guide_board_render_test {

// Checks a board guide step in two ways: as a picture compared with a golden image, and as a swap
// dragged with the mouse in a real window. Both runs put a level file and a one-row guide table
// into the stage, enter level 20 and wait for the swap step. The golden run then takes a
// screenshot without a window. The window run goes through SDL's event queue, first dragging cells
// the guide does not show, then the shown pair, and reports the first failed check as text.
std::string cellText(CellPos a, CellPos b) {
    return std::to_string(a.x) + "_" + std::to_string(a.y) + "|" + std::to_string(b.x) + "_" +
           std::to_string(b.y);
}

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Level 20 on the plain board with a swap step on (3, 4) and (4, 4) and its dialog.
class GuideBoardScreen : public GuideStage {
public:
    // The empty body makes the fixture a concrete class, so it can be built as a plain local
    // object; the using lines open its helpers to code outside the class.
    void TestBody() override {}
    using GuideStage::frames;
    using GuideStage::guidePage;
    using GuideStage::guides;
    using GuideStage::platform;
    using GuideStage::runUntil;
    using GuideStage::windows;

    Page_Battle* enter(const std::string& swap = "3_4|4_4") {
        nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
        level["mission"] = {1, 12};
        level["missionLimit"] = {0, 16, 1000, 3000, 6000};
        levels["Level_20"] = level.dump();
        levelRow(R"j({"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        // The same text goes to SwapPos, which picks the cells to swap, and SelectPos, without
        // which the step would keep the full-screen dimming instead of lighting the two cells.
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
    // The same level with a one-step swap guide on the cells cells() gives once the board is there.
    Page_Battle* enterWith(const std::function<std::string()>& cells) {
        levels["Level_20"] = readLevelFile("plain_4colors.json");
        levelRow(R"j({"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        Page_Battle* page = enterLevel(20, {}, [&] {
            // cells() may return an empty string, so a null page can also mean that no swap was
            // found; the caller tells the two apart.
            const std::string swap = cells();
            guideTable({testkit::guideRow(1, 20, "Battle", "BasicMatch", 1,
                                          {{"SwapPos", swap}, {"SelectPos", swap}})});
        });
        if (!page || !waitStep(EGuideType::BasicMatch)) return nullptr;
        return page;
    }
};

// golden is the picture's name without its extension. It also becomes the test's name suffix, so
// it may hold only letters, digits and underscores.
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
    // The step is current before its dialog has finished entering, so frames run on before the
    // picture is taken.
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

// ---- The window run ----

// The whole run in a child process (SDL's video drivers keep process-wide state); "" is a pass.
// The guide shows a swap the board takes; a mouse drag elsewhere is refused, the shown one goes on.
std::string swapTheShownCellsWithTheMouse() {
    // The hint has to be set before the window creates its renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    GuideBoardScreen stage;
    plat::Platform& platform = stage.platform();
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    std::optional<std::pair<CellPos, CellPos>> swap;
    Page_Battle* page = stage.enterWith([&] {
        swap = matchingSideBySideSwap();
        if (!swap) return std::string();
        return cellText(swap->first, swap->second);
    });
    // Checked before the page, since a missing swap would otherwise be reported as a guide that
    // did not start.
    if (!swap) return "the board has no swap to show";
    if (!page) return "the guide did not start";
    plat::SdlWindow window(platform, *fonts, "m3 guide");
    if (!window.ok()) return window.error();
    // Events are pumped before the stage steps, so a mouse event pushed just before frame() is
    // seen in that same frame.
    auto frame = [&] {
        window.pumpEvents();
        stage.frames(1);
        window.present();
    };
    for (int i = 0; i < 40; ++i) frame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    // Window pixels per screen unit, used for both axes. With a window 1080 wide k is 2, and the
    // screen point (270, 720) becomes the pixel (540, 480).
    const float k = static_cast<float>(ww) / 540.0f;
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return "no battle";
    const auto drag = [&](CellPos from, CellPos to) {
        const plat::Vec2 a = battle->CellScreenPosition(from.x, from.y);
        const plat::Vec2 b = battle->CellScreenPosition(to.x, to.y);
        const auto x = [&](plat::Vec2 p) { return static_cast<int>(p.x * k); };
        const auto y = [&](plat::Vec2 p) {
            return static_cast<int>((960.0f - p.y) * k);
        };  // SDL's y runs down
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x(a), y(a));
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x(a), y(a));
        frame();
        // Four even moves with a frame after each, so the board sees a drag and not a jump: from x
        // 100 to x 160 they land on 115, 130, 145 and 160.
        for (int step = 1; step <= 4; ++step) {
            const plat::Vec2 p{a.x + (b.x - a.x) * step / 4.0f, a.y + (b.y - a.y) * step / 4.0f};
            plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x(p), y(p));
            frame();
        }
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x(b), y(b));
        for (int i = 0; i < 3; ++i) frame();
    };
    const auto [a, b] = *swap;
    // Column 0 or 7 leaves room for the neighbour at x + 1, and the row always differs from a's.
    // For a at (3, 4) the drag runs from (0, 8) to (1, 8); for a at (0, 8), from (7, 0) to (8, 0).
    const CellPos away{a.x == 0 ? 7 : 0, a.y == 8 ? 0 : 8};
    // Cleared so that a swap taken by the next drag shows up; the check below reads an x of -1 as
    // no swap.
    battle->LastSwapPos = {};
    drag(away, {away.x + 1, away.y});
    // Gives a wrongly accepted swap time to move the guide before the checks.
    for (int i = 0; i < 30; ++i) frame();
    if (stage.guides().CurrentGuideType() != EGuideType::BasicMatch)
        return "a swap elsewhere moved the guide on";
    if (battle->LastSwapPos.Item1.x != -1) return "the board took a swap elsewhere";
    drag(a, b);
    for (int i = 0; i < 600 && stage.guidePage(); ++i) frame();
    // The order counts too: the drag began on a, so a must be the first item.
    if (!(battle->LastSwapPos.Item1 == a && battle->LastSwapPos.Item2 == b))
        return "the board did not take the shown swap";
    if (stage.guidePage()) return "the shown swap did not move the guide on";
    return "";
}

TEST(GuideWindowTest, AMouseSwapOfTheShownCellsGoesOnAndOneElsewhereIsRefused) {
    plat::test::Xvfb server(1400, 1700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, swapTheShownCellsWithTheMouse);
}

}  // namespace guide_board_render_test
}  // namespace m3::test
