// The game in a window under an X server of its own, driven through SDL's own event queue: a
// returning player's start scene with the log-in page, Btn_Login pressed with the mouse, the city
// stand-in, its start button. The start page and the city are compared with golden images;
// rewrite them with M3_UPDATE_GOLDEN=1 build/asan/app/m3_app_render_tests.

#include "app/GameApp.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/DrawList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace m3::app {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(M3_SOURCE_DIR) / "assets/ui/golden";

// The current frame against a golden image: mean channel difference under 2 and under 0.5% of
// the pixels off by more than 16 (written instead under M3_UPDATE_GOLDEN).
std::string matchesGolden(plat::Platform& platform, const std::string& name) {
    auto shot = plat::screenshot(platform, *plat::layOutWithSdlFonts(platform));  // the game's own fonts
    if (!shot) return name + ": " + shot.error();
    const fs::path file = kGolden / (name + ".png");
    if (std::getenv("M3_UPDATE_GOLDEN") != nullptr) {
        auto saved = plat::savePng(*shot.value(), file);
        return saved ? "" : saved.error();
    }
    std::shared_ptr<SDL_Surface> golden(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!golden) return file.string() + " does not load";
    SDL_Surface& a = *shot.value();
    if (a.w != golden->w || a.h != golden->h) return name + ": the picture's size differs";
    std::shared_ptr<SDL_Surface> ca(SDL_ConvertSurfaceFormat(&a, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::shared_ptr<SDL_Surface> cb(SDL_ConvertSurfaceFormat(golden.get(), SDL_PIXELFORMAT_RGBA32, 0),
                                    SDL_FreeSurface);
    double sum = 0.0;
    long off = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint8*>(ca->pixels) + static_cast<std::ptrdiff_t>(y) * ca->pitch;
        const auto* rb = static_cast<const Uint8*>(cb->pixels) + static_cast<std::ptrdiff_t>(y) * cb->pitch;
        for (int x = 0; x < a.w * 4; x += 4) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(ra[x + k] - rb[x + k]);
                sum += d;
                worst = std::max(worst, d);
            }
            off += worst > 16 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.w) * a.h;
    const double mean = sum / (pixels * 3.0);
    if (mean >= 2.0 || static_cast<double>(off) / pixels >= 0.005)
        return name + ": mean difference " + std::to_string(mean) + ", " + std::to_string(off) +
               " pixels off";
    return "";
}

// The window SDL made for the game.
Uint32 gameWindow() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_GetWindowFromID(id) != nullptr) return id;
    return 0;
}

// A click at the centre of the node, through SDL's queue, in the window's own pixels.
bool click(plat::Platform& platform, const plat::Node& node) {
    const Uint32 id = gameWindow();
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window == nullptr) return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const float k = static_cast<float>(w) / static_cast<float>(platform.app().screenWidth());
    const plat::Rect r = plat::screenRectOf(platform, node);
    const int x = static_cast<int>(r.center().x * k);
    const int y = static_cast<int>((static_cast<float>(platform.app().screenHeight()) - r.center().y) * k);
    plat::test::pushMouse(id, SDL_MOUSEMOTION, x, y);
    plat::test::pushMouse(id, SDL_MOUSEBUTTONDOWN, x, y);
    plat::test::pushMouse(id, SDL_MOUSEBUTTONUP, x, y);
    return true;
}

// The page's node when the page is open and shown.
plat::Node* shownPage(const std::string& name) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ui::UIWindow* window = windows ? windows->GetWindow(name) : nullptr;
    ui::UIBase* page = window ? window->TargetUIBase.get() : nullptr;
    if (page == nullptr || !page->node().activeInHierarchy()) return nullptr;
    return &page->node();
}

std::string playTheStartInAWindow() {
    const fs::path data = fs::temp_directory_path() / ("m3app-e2e-" + std::to_string(std::random_device()()));
    fs::create_directories(data);
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } cleanup{data};
    // A returning player: past the threshold of 3, so the start scene shows the log-in page.
    UserData archive;
    archive.MaxPassLevelId = 4;
    if (!UserDataManager::WriteArchive((data / "UserData").string(), archive.ToArchiveText()).ok)
        return "the archive was not written";
    // Who accepted the privacy terms on an earlier start.
    std::ofstream(data / "prefs.json")
        << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";

    GameOptions o;
    o.fixedStep = true;
    o.data = data;
    o.shipped = M3_PACKED_DIR;
    o.tables = M3_TABLE_DIR;
    o.seed = 1;
    o.frames = 3000;
    enum class Step { Login, City, Start, Done } step = Step::Login;
    std::int64_t since = 0;
    std::string verdict;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty() || step == Step::Done) return;
        switch (step) {
            case Step::Login: {
                plat::Node* page = shownPage("Page_Login");
                plat::Node* button = page ? page->find("Tran_Btns/Btn_Login") : nullptr;
                if (button == nullptr || !button->activeInHierarchy()) return;
                if (since == 0) since = frame;
                if (frame - since < 90) return;  // the log-in page's entry and the logo settle
                verdict = matchesGolden(platform, "Game_StartPage");
                if (verdict.empty() && !click(platform, *button)) verdict = "no window to click in";
                step = Step::City;
                since = 0;
                return;
            }
            case Step::City: {
                plat::Node* page = shownPage("Page_City");
                if (page == nullptr) return;
                if (since == 0) since = frame;
                if (frame - since < 60) return;
                verdict = matchesGolden(platform, "Game_City");
                plat::Node* button = page->find("Btn_Start");
                if (verdict.empty() && (button == nullptr || !click(platform, *button)))
                    verdict = "no start button to click";
                step = Step::Start;
                since = frame;
                platform.log().setCapture(true);
                return;
            }
            case Step::Start:
                // The level start page is not in the build yet: the press is logged, nothing hangs.
                if (frame - since < 30) return;
                step = Step::Done;
                platform.app().quit();
                return;
            case Step::Done: return;
        }
    });
    if (!verdict.empty()) return verdict;
    if (step == Step::Login) return "Page_Login was never shown with Btn_Login";
    if (step == Step::City) return "pressing Btn_Login never showed Page_City";
    if (step != Step::Done) return "the run ended before the start button was pressed";
    if (code != kExitDone) return "exit code " + std::to_string(code);
    return "";
}

TEST(GameEndToEnd, AReturningPlayerPressesLogInReachesTheCityAndPressesStart) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, playTheStartInAWindow);
}

}  // namespace
}  // namespace m3::app
