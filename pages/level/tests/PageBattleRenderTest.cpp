// The in-level screen drawn over its board to golden images, and played in an SDL window under
// Xvfb (ctest label render).

#include "battle/BattleEngineQueries.h"
#include "pages/level/Page_BattlePause.h"
#include "pages/level/Page_GiveUpConfirm.h"
#include "pages/level/Sol_GiveUpTips.h"
#include "pages/level/tests/LevelStage.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace m3::test {
namespace page_battle_render_test {

// Each golden picture is found here as the look's name plus ".png".
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// The in-level screen of level 20 (every booster unlocked) on the plain board.
class BattleScreen : public LevelStage {
public:
    // realEndPages: the pause, give-up and continue pages are the real ones.
    explicit BattleScreen(bool realEndPages = false) : LevelStage(false, realEndPages) {}
    // gtest leaves TestBody pure virtual, so this empty body is what lets the stage be built as a
    // plain local object. gtest runs no SetUp or TearDown on such an object, so construction alone
    // has to make it ready.
    void TestBody() override {}
    using LevelStage::closeToBattle;
    using LevelStage::frames;
    using LevelStage::openBattle;
    using LevelStage::platform;
    using LevelStage::props;
    using LevelStage::runUntil;
    using LevelStage::services_;
    using LevelStage::waitSwap;
    using LevelStage::windows;

    // Stores a level text and its table row, opens the page, closes the start banner and waits for
    // the first swap. mission lists pairs of target kind and count: {1, 1, 2, 2} asks for 1 of
    // kind 1 and 2 of kind 2. A null return means that the page, the banner or the wait for a swap
    // did not come.
    Page_Battle* enter(ELevelType type, const std::vector<int>& mission, int moves) {
        nlohmann::json level = nlohmann::json::parse(readLevelFile("plain_4colors.json"));
        level["mission"] = mission;
        // The second slot carries the moves; the last three repeat the star scores of the row
        // below.
        level["missionLimit"] = {0, moves, 1000, 3000, 6000};
        levels["Level_20"] = level.dump();
        levelRow(R"j({"Id":20,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        // The level text and row must be in place by now, because the page looks them up as it
        // opens. The entry carries no boosters and no extra moves.
        Page_Battle* page = openBattle({20, type, {}, 0});
        if (!page) return nullptr;
        if (!runUntil([&] { return opened("Page_BattleLevelStart"); }, 60)) return nullptr;
        closeToBattle();
        return waitSwap() ? page : nullptr;
    }
};

struct Look {
    const char* golden;
    ELevelType type;
    int width, height;
    bool notched;       // a profile whose safe area leaves out the top 100 pixels
    bool armedAndHint;  // the hammer armed and the hint on the cross booster
};

class PageBattleGoldenTest : public ::testing::TestWithParam<Look> {};

TEST_P(PageBattleGoldenTest, TheScreenInItsLook) {
    const Look& look = GetParam();
    BattleScreen stage;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(stage.platform());
    // Screen size and safe area are set before the page opens, so it is laid out for them from the
    // start.
    ASSERT_TRUE(stage.platform().app().setScreenSize(look.width, look.height));
    // The y axis runs up from the bottom, so a height of 2300 on the 2400 high screen gives up the
    // 100 pixels at the top.
    if (look.notched) stage.platform().systemInfo().safeArea = {0, 0, 1080, 2300};
    // The hint needs at most 3 moves and 1 to 3 targets left. With 3 moves and 1 + 2 = 3 targets
    // both limits are just met; 24 moves keep the hint off in the other looks.
    Page_Battle* page = stage.enter(look.type, {1, 1, 2, 2}, look.armedAndHint ? 3 : 24);
    ASSERT_NE(page, nullptr);
    if (look.armedAndHint) {
        page->CheckPropNotice();
        ASSERT_TRUE(page->IsPlayingPropNotice());
        page->LevelProps()[1]->OnPropClick();
        ASSERT_EQ(page->CurrentClickProp(), page->LevelProps()[1]);
    }
    // A fixed number of frames, half a second at 60 a second, brings running animations to the
    // same point on each run.
    stage.frames(30);
    auto shot = plat::screenshot(stage.platform(), *fonts);
    ASSERT_TRUE(shot) << shot.error();
    plat::test::expectGolden(*shot.value(), kGolden / (std::string(look.golden) + ".png"));
}

// The golden name also becomes the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Looks, PageBattleGoldenTest,
    ::testing::Values(Look{"Page_Battle_Normal", ELevelType::Normal, 1080, 1920, false, false},
                      Look{"Page_Battle_Difficult", ELevelType::Difficult, 1080, 1920, false, false},
                      Look{"Page_Battle_SuperHard", ELevelType::SuperHard, 1080, 1920, false, false},
                      Look{"Page_Battle_BoosterArmedHint", ELevelType::Normal, 1080, 1920, false, true},
                      Look{"Page_Battle_Notched_1080x2400", ELevelType::Normal, 1080, 2400, true, false}),
    [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.golden); });

// ---- The window run ----

// The whole run in a child process (SDL's video drivers keep process-wide state); "" is a pass.
std::string clickABoosterTwice() {
    // SDL reads this hint when a renderer is created, so it has to be set before the window is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    BattleScreen stage;
    plat::Platform& platform = stage.platform();
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    // A target of 999 stays far out of reach, and 24 moves are too many for the booster hint, so
    // neither disturbs the run.
    Page_Battle* page = stage.enter(ELevelType::Normal, {1, 999}, 24);
    if (!page) return "the in-level screen did not reach play";
    plat::SdlWindow window(platform, *fonts, "m3 in-level screen");
    if (!window.ok()) return window.error();
    // Events are pumped before the stage advances, so a click acts in the same frame and present
    // shows its result.
    auto frame = [&] {
        window.pumpEvents();
        stage.frames(1);
        window.present();
    };
    for (int i = 0; i < 5; ++i) frame();
    Sol_Prop_BattleMain& cross = *page->LevelProps()[0];
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    // Window pixels per layout unit: a window 1080 wide gives k = 2. The width alone sets the
    // factor for both axes, so the window must keep the 540 to 960 proportions.
    const float k = static_cast<float>(ww) / 540.0f;
    const auto click = [&] {
        const plat::Rect r = plat::screenRectOf(platform, cross.node());
        const int x = static_cast<int>(r.center().x * k);
        // With k = 2, a centre 100 above the layout's bottom becomes (960 - 100) * 2 = 1720 from
        // the window's top.
        const int y = static_cast<int>((960.0f - r.center().y) * k);  // SDL's y runs down
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
        // This frame takes in the press by itself, so press and release reach the button in
        // different frames.
        frame();
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
        for (int i = 0; i < 3; ++i) frame();
    };
    click();
    if (page->CurrentClickProp() != &cross) return "the click did not arm the booster";
    if (!page->Tran_Shade_Board->activeSelf()) return "the board is not dimmed";
    if (!page->Tran_PropDes->activeSelf()) return "no description shown";
    // Text equal to the config's raw Desc fails too, as it would mean the entry was shown without
    // being turned into readable words.
    if (page->Txt_PropDes->text().empty() || page->Txt_PropDes->text() == cross.Config.Desc)
        return "the description reads '" + page->Txt_PropDes->text() + "'";
    click();
    // The page and the booster control each keep their own state, so both must have let go.
    if (page->CurrentClickProp() != nullptr || stage.props().IsUsingProp())
        return "the second click did not cancel the booster";
    if (page->Tran_Shade_Board->activeSelf()) return "the board stays dimmed";
    if (page->Tran_PropDes->activeSelf()) return "the description stays";
    return "";
}

// Pause, give up and confirm by clicks in the window, up to the retry start screen of the level.
std::string pauseGiveUpAndConfirm() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The real pages are needed here because the run clicks their own buttons.
    BattleScreen stage(true);
    plat::Platform& platform = stage.platform();
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    Page_Battle* page = stage.enter(ELevelType::Normal, {1, 999}, 24);
    if (!page) return "the in-level screen did not reach play";
    plat::SdlWindow window(platform, *fonts, "m3 give up");
    if (!window.ok()) return window.error();
    auto frame = [&] {
        window.pumpEvents();
        stage.frames(1);
        window.present();
    };
    for (int i = 0; i < 5; ++i) frame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    const float k = static_cast<float>(ww) / 540.0f;
    const auto click = [&](const plat::Node& target) {
        const plat::Rect r = plat::screenRectOf(platform, target);
        const int x = static_cast<int>(r.center().x * k);
        const int y = static_cast<int>((960.0f - r.center().y) * k);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
        frame();
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
        for (int i = 0; i < 3; ++i) frame();
    };
    // Waits up to 120 frames for the page, then 40 more, and asks again, so a page that closed in
    // the meantime counts as not found.
    const auto waitFor = [&](auto found) {
        for (int i = 0; i < 120 && !found(); ++i) frame();
        for (int i = 0; i < 40; ++i) frame();  // its entry played out
        return found();
    };
    // The flow service records its calls as text, so the retry start screen is recognised by the
    // recorded request for level 20 and not by a window.
    const auto retried = [&] {
        return stage.services_.flow.called("ShowLevelDetail 20 retry [] normal 'Page_GiveUpConfirm'");
    };
    if (!page->Btn_Pause.alive()) return "no pause button";
    click(*page->Btn_Pause.get());
    if (!waitFor([&] { return stage.windows->GetUIBase<Page_BattlePause>() != nullptr; }))
        return "the click did not pause";
    Page_BattlePause* pause = stage.windows->GetUIBase<Page_BattlePause>();
    click(pause->Btn_GiveUp->node());
    if (!waitFor([&] { return stage.windows->GetUIBase<Page_GiveUpConfirm>() != nullptr; }))
        return "give up did not open the confirmation";
    Page_GiveUpConfirm* confirm = stage.windows->GetUIBase<Page_GiveUpConfirm>();
    // Giving up may take more than one click on Btn_Cancel, so up to four are tried. The request
    // is checked before each click, so the confirmation page is not touched again once it has been
    // made.
    for (int n = 0; n < 4 && !retried(); ++n) {
        click(confirm->Btn_Cancel->node());
        for (int i = 0; i < 20; ++i) frame();
    }
    if (!retried()) return "confirming did not open the retry start screen";
    return "";
}

TEST(PageBattleWindowTest, PauseGiveUpAndConfirmReachTheRetryStartScreen) {
    plat::test::Xvfb server(1400, 1700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    // The child process runs the function, and the text it returns says which step failed.
    plat::test::expectPassesInAWindowProcess(server, pauseGiveUpAndConfirm);
}

TEST(PageBattleWindowTest, AClickOnABoosterDimsTheBoardAndShowsItsDescriptionAndASecondCancels) {
    plat::test::Xvfb server(1400, 1700);
    // A machine where the virtual display cannot start skips the test with the reason instead of
    // failing it.
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, clickABoosterTwice);
}

}  // namespace page_battle_render_test
}  // namespace m3::test
