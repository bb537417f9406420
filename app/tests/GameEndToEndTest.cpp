// The game in a window under an X server of its own, driven through SDL's own event queue: a
// returning player's start scene with the log-in page, Btn_Login pressed with the mouse, the city
// stand-in, its start button, the level start screen with a booster chosen and its start button,
// the battle played with the mouse (drags and tap-taps of the engine's own choice, one booster
// from the bar) to the win page and back to the city; a second run plays a level out of moves to
// the failure page and closes the window there; a third is a new player's road through levels 1
// to 20, 1 to 10 in the sanitizer tree (the campaign road's driver with the mouse). The start
// page, the city, the board and the win page are compared with golden images, and the win run's
// swaps sound through the mixer on SDL's dummy driver; rewrite them with M3_UPDATE_GOLDEN=1
// build/asan/app/m3_app_render_tests.

#include "app/GameApp.h"
#include "app/tests/AdvertRoads.h"
#include "app/tests/CampaignRoad.h"
#include "app/tests/CityRoad.h"
#include "app/tests/RoadKit.h"
#include "app/tests/SilentServer.h"
#include "app/tests/TeamRoadKit.h"
#include "tools/m3server/GameServer.h"
#include "tools/m3server/StoreReceipt.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
#include "battle/BattlePropUseControl.h"
#include "pages/city/Page_City.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/Sol_Prop_BattleMain.h"
#include "pages/level/Sol_Prop_LevelDetail.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/store/LoopList_GoldStore.h"
#include "pages/store/Page_GoldStore.h"
#include "pages/store/PaySDKManager.h"
#include "pages/store/Sol_GoldStoreItemPar.h"
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"
#include "sdk/shop/PaymentStore.h"
#include "shell/LaunchBgUI.h"
#include "shell/MyGameInitializer.h"
#include "shell/ShellShop.h"
#include "shell/ShellWiring.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/GameManager.h"

#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/InputField.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#ifndef M3_WINDOW_ROAD_LAST_LEVEL
// Takes effect when the build sets no value of its own. The number is the last level the new
// player's road must win, and it also sets that run's frame budget: 20 gives 20000 + 6000 * 20 =
// 140000 frames, 10 gives 80000. It must not be below kLostLevel, because the road has to reach
// that level to lose it.
#define M3_WINDOW_ROAD_LAST_LEVEL 20
#endif

#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace m3::app {
namespace game_end_to_end_test {

namespace fs = std::filesystem;

// The golden images lie in the source tree, so a run that rewrites them changes the checkout and
// not the build folder.
const fs::path kGolden = fs::path(M3_SOURCE_DIR) / "assets/ui/golden";

// The current frame against a golden image: mean channel difference under 2 and under 0.5% of
// the pixels off by more than 16 (written instead under M3_UPDATE_GOLDEN).
std::string matchesGolden(plat::Platform& platform, const std::string& name) {
    // The answer is an empty string for a match and the reason otherwise, so callers can store it
    // in their verdict as it stands.
    auto shot = plat::screenshot(platform, *plat::layOutWithSdlFonts(platform));  // the game's own fonts
    if (!shot) return name + ": " + shot.error();
    const fs::path file = kGolden / (name + ".png");
    // The variable's mere presence counts, whatever its value. This branch returns before any
    // comparison, so an updating run passes as long as the picture can be taken and written.
    if (std::getenv("M3_UPDATE_GOLDEN") != nullptr) {
        auto saved = plat::savePng(*shot.value(), file);
        return saved ? "" : saved.error();
    }
    // A file that does not load leaves the pointer null, and the next line turns that into a
    // message. The deleter frees the surface on every return below.
    std::shared_ptr<SDL_Surface> golden(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!golden) return file.string() + " does not load";
    SDL_Surface& a = *shot.value();
    // The loops below walk both pictures with the width and height of the new one, so a smaller
    // golden image would be read past its end if sizes were not compared first.
    if (a.w != golden->w || a.h != golden->h) return name + ": the picture's size differs";
    // Both pictures are brought to the same byte order, red, green, blue, alpha, so that equal
    // offsets hold the same channel whatever format the screenshot or the PNG came in.
    std::shared_ptr<SDL_Surface> ca(SDL_ConvertSurfaceFormat(&a, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::shared_ptr<SDL_Surface> cb(SDL_ConvertSurfaceFormat(golden.get(), SDL_PIXELFORMAT_RGBA32, 0),
                                    SDL_FreeSurface);
    // The sum gathers every colour channel's difference, while the second counter counts whole
    // pixels; the two limits at the end use one each.
    double sum = 0.0;
    long off = 0;
    for (int y = 0; y < a.h; ++y) {
        // Rows are found by the pitch and not by width times four, since a surface may pad its
        // rows, and the two surfaces may pad differently.
        const auto* ra = static_cast<const Uint8*>(ca->pixels) + static_cast<std::ptrdiff_t>(y) * ca->pitch;
        const auto* rb = static_cast<const Uint8*>(cb->pixels) + static_cast<std::ptrdiff_t>(y) * cb->pitch;
        // x counts bytes, four to a pixel. The inner loop stops at three channels, so a difference
        // in alpha alone does not count.
        for (int x = 0; x < a.w * 4; x += 4) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = std::abs(ra[x + k] - rb[x + k]);
                sum += d;
                worst = std::max(worst, d);
            }
            // A pixel is judged by its worst channel. Differences of 3, 17 and 0 add 20 to the sum
            // and make the pixel one that is off; 3, 16 and 0 add 19 and do not.
            off += worst > 16 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.w) * a.h;
    // The two limits catch different changes. If 1% of the pixels differ by 100 in each channel,
    // the mean is only 1.0 and passes, but the share of 0.01 is over 0.005 and fails. A faint tint
    // over the whole picture shows in the mean instead. In a 500 by 700 picture 1749 pixels may be
    // off and 1750 may not.
    const double mean = sum / (pixels * 3.0);
    if (mean >= 2.0 || static_cast<double>(off) / pixels >= 0.005)
        return name + ": mean difference " + std::to_string(mean) + ", " + std::to_string(off) +
               " pixels off";
    return "";
}

// The window SDL made for the game.
Uint32 gameWindow() {
    // SDL numbers windows from 1, so the first live id found is taken, and 0 can stand for no
    // window. Looking the window up by 0 gives null again, which is how Mouse::feed notices.
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_GetWindowFromID(id) != nullptr) return id;
    return 0;
}

// The page when it is open and shown, and its node.
ui::UIBase* shownUIBase(const std::string& name) {
    // Any link of this chain may be missing while the game starts or changes scene, so each is
    // tested and the answer is null. Callers can therefore ask on every frame. A page that exists
    // but is hidden, by itself or by a parent, also counts as not shown.
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ui::UIWindow* window = windows ? windows->GetWindow(name) : nullptr;
    ui::UIBase* page = window ? window->TargetUIBase.get() : nullptr;
    return page != nullptr && page->node().activeInHierarchy() ? page : nullptr;
}
plat::Node* shownPage(const std::string& name) {
    // The same test as above, for callers that need only the node, to search for controls by path
    // or to see whether the page is up.
    ui::UIBase* page = shownUIBase(name);
    return page ? &page->node() : nullptr;
}

// Mouse events for the game's window, one a frame, placed at screen points (origin bottom-left).
class Mouse {
public:
    // Nothing reaches SDL here. The event waits in the queue until feed() sends it on a later
    // frame.
    void add(Uint32 type, plat::Vec2 at) { events_.push_back({type, at}); }
    // Three events, so a click takes three frames. The motion comes first to put the pointer on
    // the control before the press, and the press and release fall in different frames, as the
    // game would see them from a hand.
    void click(plat::Vec2 at) {
        add(SDL_MOUSEMOTION, at);
        add(SDL_MOUSEBUTTONDOWN, at);
        add(SDL_MOUSEBUTTONUP, at);
    }
    // Five events over five frames. The halfway point makes the movement arrive in two parts: a
    // drag from (100, 200) to (160, 200) presses at the first point, passes (130, 200) and is
    // released at the last.
    void drag(plat::Vec2 from, plat::Vec2 to) {
        add(SDL_MOUSEMOTION, from);
        add(SDL_MOUSEBUTTONDOWN, from);
        add(SDL_MOUSEMOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        add(SDL_MOUSEMOTION, to);
        add(SDL_MOUSEBUTTONUP, to);
    }
    // The roads look at this before they take their next decision, so their step code runs only
    // between whole gestures and not in the middle of one.
    bool idle() const { return events_.empty(); }
    // The next event into SDL's queue; false without a window.
    bool feed(plat::Platform& platform) {
        // An empty queue is a success even when no window exists; the window matters only when
        // there is something to send.
        if (events_.empty()) return true;
        const Uint32 id = gameWindow();
        SDL_Window* window = SDL_GetWindowFromID(id);
        // The event stays in the queue on this path, so a caller that goes on would find the queue
        // still busy.
        if (window == nullptr) return false;
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Window pixels for each unit of the game's screen, taken from the widths and used for
        // both axes. With a window 500 wide and a screen 1000 by 1400, k is 0.5, and the point
        // (200, 1300) becomes x 100 and y (1400 - 1300) * 0.5 = 50, counted from the top as SDL
        // does.
        const float k = static_cast<float>(w) / static_cast<float>(platform.app().screenWidth());
        // The binding holds a copy of the front entry, which is what allows the pop before its
        // values are used.
        const auto [type, at] = events_.front();
        events_.pop_front();
        plat::test::pushMouse(
            id, type, static_cast<int>(at.x * k),
            static_cast<int>((static_cast<float>(platform.app().screenHeight()) - at.y) * k));
        return true;
    }

private:
    // Points are kept in the game's screen units and turned into window pixels only when sent, so
    // the window's size at that moment applies.
    std::deque<std::pair<Uint32, plat::Vec2>> events_;
};

// The start-up's launch background, shown over every scene change from the log-in page.
bool launchBackgroundShown() {
    // False also covers the time before the game, its initializer or the background exists. The
    // callers therefore test that the city page is shown as well, and do not take this answer
    // alone as a sign that loading is over.
    const GameManager* game = GameManager::instance();
    const auto* start = game ? dynamic_cast<const MyGameInitializer*>(game->Initializer()) : nullptr;
    const LaunchBgUI* bg = start ? start->LaunchBg() : nullptr;
    return bg != nullptr && bg->node().activeInHierarchy();
}

// The result has its origin at the bottom left, the form that Mouse expects.
plat::Vec2 centreOf(plat::Platform& platform, const plat::Node& node) {
    return plat::screenRectOf(platform, node).center();
}

// The run's player: their highest level, lives and boosters; win: the level is played to the win
// page with a booster chosen and one used from the bar, else out of moves to the failure page.
struct Road {
    // The level to be played. The archive is written with one less as the highest level passed, so
    // this one is next in line.
    std::int32_t level;
    // Lives at the start. The lost run begins with 2 and checks for 1 at the failure page.
    std::int32_t lives;
    // Booster ids with the number held; each pair becomes one entry in the archive.
    std::vector<std::pair<std::string, std::int32_t>> props;
    bool win;
    bool silentRouter = false;  // the network on, its router never answering
};

// An easy level the engine's choice wins on every seed tried, past the threshold that sends a
// winner straight on to the next level, with the bar's first booster ("Prop_5") unlocked.
const Road kWinRoad{17, 5, {{"Prop_1", 1}, {"Prop_5", 1}}, true};
// A level the first possible swap loses on every seed tried, a continue offered; two lives (one left after
// the loss) and a pre-level booster held bring the failure page.
constexpr std::int32_t kLostLevel = 10;

// Answers an empty string when the whole road went as it should, else the first reason it did not.
// It prepares a data folder, runs the game with a callback that moves a step machine on once a
// frame, and then checks what was gathered. The folder, the router and the callback's state are
// declared before the app, so they outlive it.
std::string playALevelInAWindow(const Road& road) {
    // The random suffix keeps runs at the same time on one machine out of each other's folders.
    const fs::path data = fs::temp_directory_path() / ("m3app-e2e-" + std::to_string(std::random_device()()));
    fs::create_directories(data);
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code error;
            // The overload with an error code does not throw, as a destructor that runs on every
            // return path should not.
            fs::remove_all(path, error);
        }
    } cleanup{data};
    // A returning player: past the threshold of 3, so the start scene shows the log-in page.
    UserData archive;
    // For the win run's level 17 this stores 16, which makes 17 the level the city offers.
    archive.MaxPassLevelId = road.level - 1;
    archive.Energy = road.lives;
    for (const auto& [id, count] : road.props) {
        Prop p;
        p.Id = id;
        p.Count = count;
        archive.PropData.Props[id] = p;
    }
    // The archive and the preferences must be on disk before the app runs, since the game takes
    // its player from this folder.
    if (!UserDataManager::WriteArchive((data / "UserData").string(), archive.ToArchiveText()).ok)
        return "the archive was not written";
    // Who accepted the privacy terms on an earlier start.
    std::ofstream(data / "prefs.json")
        << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";

    // The win run plays its sound on SDL's silent driver; the other finds whatever the machine has.
    if (road.win) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Fixed steps and a fixed seed make a run repeatable, so that the levels end as the road
    // expects and the pictures can be compared. The frame count bounds a road that stalls, and the
    // checks after the run then name the step it stuck at.
    GameOptions o;
    o.fixedStep = true;
    o.paced = false;  // game time is the fixed steps either way
    o.data = data;
    o.shipped = M3_PACKED_DIR;
    o.tables = M3_TABLE_DIR;
    o.seed = 1;
    o.frames = 20000;
    // It exists only for the silent run, and it stays open until the function returns, so the
    // address stays in use for as long as the game runs.
    std::optional<SilentServer> router;
    if (road.silentRouter) {
        router.emplace();
        if (router->port() <= 0) return "no port for the silent router";
        o.router = "https://127.0.0.1:" + std::to_string(router->port()) + "/GetRouter";
    }
    // The pictures are of the game offline; the silent router's run checks the road only.
    const bool goldens = road.win && !road.silentRouter;
    // The win run goes from Play to Won and Back, the lost run from Play to Offer, Failure and
    // Closed. A run that stops early reports the step by its number, for example 4 for Battle, so
    // a step put in between shifts the numbers in that message.
    enum class Step {
        Login,
        City,
        Choose,
        Start,
        Battle,
        Board,
        Play,
        Won,
        Back,
        Offer,
        Failure,
        Closed,
        Done
    };
    Step step = Step::Login;
    // The frame at which the current step began. In Login, 0 means that the button has not been
    // seen yet.
    std::int64_t since = 0;
    std::int64_t closedAt = -1;
    std::int64_t cityShownAt = -1;
    // Holds the first failure. Once it has text the callback does nothing on later frames, and the
    // text is returned after the run.
    std::string verdict;
    Mouse mouse;
    int moves = 0;
    int drags = 0;
    int tapTaps = 0;
    // The gesture sent last. Whether the game accepted it is known only at the next turn, when the
    // moves left can be compared with stepsBefore, so the kind has to be remembered until then.
    enum class Kind { None, Drag, TapTap, DoubleTap } lastKind = Kind::None;
    // The moves left when the last gesture was sent; -1 means that no gesture waits to be judged.
    std::int32_t stepsBefore = -1;
    // Counts frames on which the board was ready for a move, so that the road acts after a short
    // calm and not on the first such frame.
    int waiting = 0;
    bool boosterArmed = false;
    // The booster uses counted before the bar's booster was clicked. It cannot be taken as zero,
    // because the booster chosen before the level has been counted already; -1 means that the
    // click has not been made.
    std::int32_t usesBeforeBooster = -1;
    bool boosterUsed = false;
    bool mixerOpen = false;
    // Read again on each frame of play, so the last reading before the win page is the one that is
    // checked after the run.
    std::size_t swapSounds = 0;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty() || step == Step::Done) return;
        // A gesture is sent to its end before any step looks at the game again. One event goes out
        // on each frame, and the step code rests meanwhile.
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        // A change of step also restarts its clock; the waits and limits below count from here.
        auto next = [&](Step s) {
            step = s;
            since = frame;
        };
        // Waits quietly until more than the limit has passed since the step began. With a limit of
        // 900 and a step begun at frame 100, frame 1000 still waits and frame 1001 fails.
        auto late = [&](int limit, const std::string& what) {
            if (frame - since > limit) verdict = what;
        };
        // Asked for again on every frame, because both can be null for part of the run; the steps
        // that use them test for that.
        UserDataManager* user = UserDataManager::instance();
        BattleManager* battle = BattleManager::getInstance();
        switch (step) {
            case Step::Login: {
                plat::Node* page = shownPage("Page_Login");
                plat::Node* button = page ? page->find("Tran_Btns/Btn_Login") : nullptr;
                if (button == nullptr || !button->activeInHierarchy()) return;
                // The wait is counted from the first sight of the button and not from the start of
                // the run, since start-up may take any number of frames.
                if (since == 0) since = frame;
                if (frame - since < 90) return;  // the log-in page's entry and the logo settle
                if (goldens) verdict = matchesGolden(platform, "Game_StartPage");
                mouse.click(centreOf(platform, *button));
                next(Step::City);
                return;
            }
            case Step::City: {
                plat::Node* page = shownPage("Page_City");
                if (page == nullptr) return late(900, "pressing Btn_Login never showed Page_City");
                // The city is finished once the launch background over its loading has gone.
                if (launchBackgroundShown()) return late(900, "the launch background stayed over Page_City");
                // Kept apart from since, which goes on counting from the click on the log-in
                // button. The 30 calm frames are counted from here, while the limits of 900 cover
                // the whole way into the city.
                if (cityShownAt < 0) cityShownAt = frame;
                if (frame - cityShownAt < 30) return;
                ui::UIBase* city = shownUIBase("Page_City");
                plat::Node* button = city ? test::nextLevelButton(*city) : nullptr;
                // The page can be up before it offers a level, so a missing button means waiting
                // and not failure until the limit is reached.
                if (button == nullptr) return late(900, "the city never offered its next level");
                if (goldens) verdict = matchesGolden(platform, "Game_City");
                // Pressed only if the picture matched; after a mismatch the verdict ends the road
                // on the next frame in any case.
                if (verdict.empty()) mouse.click(centreOf(platform, *button));
                next(Step::Choose);
                platform.log().setCapture(true);
                return;
            }
            case Step::Choose: {
                // The level start screen of the highest level, once it has settled; the win run
                // chooses "Prop_1" there.
                plat::Node* page = shownPage("Page_LevelDetail");
                if (page == nullptr) return late(600, "pressing the level never showed Page_LevelDetail");
                // Counted from the press in the city and not from the page's first frame, so the
                // opening of the page is part of the 90.
                if (frame - since < 90) return;
                if (road.win) {
                    auto* detail = dynamic_cast<Page_LevelDetail*>(shownUIBase("Page_LevelDetail"));
                    Sol_Prop_LevelDetail* widget = nullptr;
                    // The widget is found by its booster id, so the road does not depend on the
                    // order in which the screen lists them.
                    for (Sol_Prop_LevelDetail* w :
                         detail ? detail->LevelProps() : std::vector<Sol_Prop_LevelDetail*>{})
                        if (w->PropId == "Prop_1") widget = w;
                    // The cast to void lets one statement set the verdict and leave a callback
                    // that returns nothing; the same form is used in the steps below.
                    if (widget == nullptr) return void(verdict = "no \"Prop_1\" on the level start screen");
                    mouse.click(centreOf(platform, widget->node()));
                }
                // The lost run comes here without a click and starts the level with no booster
                // chosen.
                next(Step::Start);
                return;
            }
            case Step::Start: {
                plat::Node* page = shownPage("Page_LevelDetail");
                if (page == nullptr) return void(verdict = "the level start screen closed before its start");
                // The click takes the first three of these frames to be sent, which leaves the
                // screen some frames to show the choice before it is checked.
                if (frame - since < 10) return;
                if (road.win) {
                    auto* detail = dynamic_cast<Page_LevelDetail*>(shownUIBase("Page_LevelDetail"));
                    bool chosen = false;
                    // The choice is confirmed on the widget itself, so a click that went astray is
                    // reported here and not later as a battle without its booster.
                    for (Sol_Prop_LevelDetail* w : detail->LevelProps())
                        chosen = chosen || (w->PropId == "Prop_1" && w->Selected);
                    if (!chosen) return void(verdict = "clicking \"Prop_1\" did not choose it");
                }
                plat::Node* button = page->find("SafePanel/Tran_Ani/Btn_StartGame");
                if (button == nullptr) return void(verdict = "no level start button to click");
                mouse.click(centreOf(platform, *button));
                next(Step::Battle);
                return;
            }
            case Step::Battle:
                if (shownPage("Page_Battle") == nullptr || battle == nullptr)
                    return late(900, "pressing Btn_StartGame never showed Page_Battle");
                if (road.win) {
                    const std::vector<std::string> chosen{"Prop_1"};
                    // The lists are compared whole: one booster, this one, and nothing beside it.
                    if (battle->BattleData.PreLevelProps != chosen)
                        return void(verdict = "the battle was not given the chosen booster");
                    // The player started with one, so a count of zero shows that it was taken from
                    // the stock when the level began.
                    if (user == nullptr || user->GetItemCount("Prop_1") != 0)
                        return void(verdict = "the chosen booster was not paid for");
                }
                next(Step::Board);
                return;
            case Step::Board: {
                // The first wait for a swap after the level-start banner: the chosen booster is on
                // the board.
                const bool ready = battle && battle->BattleStatus == EBattleStatus::BattleStatus_Running &&
                                   BattleEngineQueries::IsWaitSwap() && battle->IsTouchEnabled();
                if (!ready) return late(1200, "the battle never waited for a swap");
                // The step goes on at the 30th ready frame, which gives the board time to come to
                // rest before its picture is taken.
                if (++waiting < 30) return;
                waiting = 0;
                BattlePropUseControl* props = BattlePropUseControl::getInstance();
                // A booster chosen before the level goes through the same counter as one from the
                // bar, so the count is already 1 before the first move.
                if (road.win && (props == nullptr || props->PropUseCount != 1))
                    return void(verdict = "the chosen booster was not used on the board");
                if (goldens) verdict = matchesGolden(platform, "Game_Board");
                next(Step::Play);
                return;
            }
            case Step::Play: {
                // The two end pages are looked for before the board, because once one of them is
                // up the board need not become ready again and the step would wait for its limit.
                if (shownPage("Page_BattleSuccess") != nullptr) {
                    if (!road.win) return void(verdict = "the level meant to be lost was won");
                    next(Step::Won);
                    return;
                }
                if (shownPage("Page_BattleResurgence") != nullptr) {
                    if (road.win) return void(verdict = "the level meant to be won ran out of moves");
                    next(Step::Offer);
                    return;
                }
                // One limit for the whole of the play, counted from its first frame, however many
                // moves are made.
                if (frame - since > 6000) return void(verdict = "the level never ended");
                // The cast fails when the game runs on another sound backend, as the lost run may;
                // mixerOpen then stays false, and only the win run is held to it.
                if (const auto* mixer = dynamic_cast<const plat::MixerAudio*>(&platform.audio().backend())) {
                    mixerOpen = true;
                    swapSounds = mixer->starts("sfx_swappieces");
                }
                BattlePropUseControl* props = BattlePropUseControl::getInstance();
                // Once the targets are met the engine plays the rest of the moves itself.
                const bool ready = battle && battle->BattleStatus == EBattleStatus::BattleStatus_Running &&
                                   !battle->IsMissionComplete && BattleEngineQueries::IsWaitSwap() &&
                                   battle->IsTouchEnabled() && props != nullptr;
                // The count starts again whenever the board is busy, so the ten frames asked for
                // below are ten in a row.
                if (!ready) {
                    waiting = 0;
                    return;
                }
                if (++waiting < 10) return;
                waiting = 0;
                // The last move took a move off the counter: it was accepted.
                const std::int32_t steps = BattleEngineQueries::RemainStep();
                // A refused gesture leaves the counter as it was and is not counted. With 20 moves
                // left before a drag and 19 now, drags goes up by one. After a booster click
                // stepsBefore is -1, so nothing is judged.
                if (stepsBefore >= 0 && steps < stepsBefore) {
                    drags += lastKind == Kind::Drag ? 1 : 0;
                    tapTaps += lastKind == Kind::TapTap ? 1 : 0;
                }
                // Cleared before the next decision, because the booster's clicks return early and
                // must not leave an older gesture to be judged a second time.
                lastKind = Kind::None;
                stepsBefore = -1;
                // A growth of the counter is the proof that the booster took effect, for example
                // from 1 to 2, and not that its button was pressed.
                if (usesBeforeBooster >= 0 && props->PropUseCount > usesBeforeBooster) boosterUsed = true;
                // The win run plays the engine's own choice; the lost run the first possible swap.
                std::optional<OperateInfoStr> best;
                GameDirector& director = GameDirector::getInstance();
                if (road.win) {
                    // The engine's own pick for the current board, which may also be a piece to
                    // tap twice.
                    best = director.commendOperateWithAI();
                } else {
                    for (const MatchSwap& swap : director.getAllSwapEnableData()) {
                        const Pieces* a = swap.PiecesA.get();
                        const Pieces* b = swap.PiecesB.get();
                        if (a == nullptr || b == nullptr) continue;
                        // The leading false marks a swap and not a double tap; the cells follow as
                        // start column and row, then end column and row.
                        best = OperateInfoStr{false, a->Column, a->Row, b->Column, b->Row};
                        break;
                    }
                }
                // With no move to make the road tries again after ten more ready frames, and the
                // limit of the step ends it if none turns up.
                if (!best) return;
                // The start cell of the move serves two ends: the first point of the gesture, and
                // the cell on which the bar's booster is used.
                const plat::Vec2 a = battle->CellScreenPosition(best->startColumn, best->startRow);
                // One booster from the bar after two moves: "Prop_5", then a cell for it.
                auto* page = dynamic_cast<Page_Battle*>(shownUIBase("Page_Battle"));
                Sol_Prop_BattleMain* bar = nullptr;
                for (Sol_Prop_BattleMain* b : page ? page->LevelProps() : std::vector<Sol_Prop_BattleMain*>{})
                    if (b->PropId == "Prop_5") bar = b;
                // This takes several turns. The first clicks the bar and returns. At the next, if
                // the battle is waiting for a target, the cell is clicked. Once the use counter
                // has grown, boosterUsed is set above and this block is passed over. A turn with
                // no booster in use and an unchanged counter means that the click on the bar did
                // nothing.
                if (road.win && !boosterUsed && moves >= 2) {
                    if (bar == nullptr) return void(verdict = "no \"Prop_5\" on the booster bar");
                    if (!boosterArmed) {
                        boosterArmed = true;
                        usesBeforeBooster = props->PropUseCount;
                        mouse.click(centreOf(platform, bar->node()));
                        return;
                    }
                    if (props->IsUsingProp()) {
                        mouse.click(a);
                        return;
                    }
                    if (usesBeforeBooster == props->PropUseCount)
                        return void(verdict = "clicking the bar's booster did not arm it");
                }
                // Counts the gestures tried, refused ones among them. The booster's clicks return
                // before this line and are not counted.
                if (++moves > 200) return void(verdict = "no end after 200 moves");
                // Recorded just before the gesture goes out, so that the next turn can tell
                // whether it cost a move.
                stepsBefore = steps;
                // Two clicks on one cell, six events in all. They count as a move tried, but not
                // among the drags or tap-taps that the run asks for at the end.
                if (best->douleClickMatch) {
                    lastKind = Kind::DoubleTap;
                    mouse.click(a);
                    mouse.click(a);
                    return;
                }
                const plat::Vec2 b = battle->CellScreenPosition(best->endColumn, best->endRow);
                // Even moves are made by tapping both cells and odd ones by dragging, so one level
                // tries both ways of swapping. The first move is number 1, a drag.
                if (road.win && moves % 2 == 0) {
                    lastKind = Kind::TapTap;
                    mouse.click(a);
                    mouse.click(b);
                } else {
                    lastKind = Kind::Drag;
                    mouse.drag(a, b);
                }
                return;
            }
            case Step::Won: {
                // The win page once its title has settled; its continue control leads on.
                plat::Node* page = shownPage("Page_BattleSuccess");
                if (page == nullptr) return void(verdict = "the win page closed by itself");
                if (frame - since < 240) return;
                if (goldens) verdict = matchesGolden(platform, "Game_Win");
                plat::Node* area = page->find("SafePanel/Tran_Normal/Tran_Continue");
                // If the picture had already failed, its text is kept, as it came first and says
                // more than a missing control.
                if (area == nullptr || area->childCount() == 0 || !area->activeInHierarchy())
                    return void(verdict =
                                    verdict.empty() ? "the win page shows no continue control" : verdict);
                // The click goes to the first child of the area, so an area without children
                // counts as no control at all.
                mouse.click(centreOf(platform, area->child(0)));
                next(Step::Back);
                return;
            }
            case Step::Back:
                // Both waits in this step share one clock that started with the click on the win
                // page, so the walk in the city has what is left of the 900 frames.
                if (shownPage("Page_City") == nullptr)
                    return late(900, "the win page never led back to the city");
                // Back in the city the head walks to the level just unlocked and its start page opens.
                if (shownPage("Page_LevelDetail") == nullptr)
                    return late(900, "the city never opened the next level's start page");
                step = Step::Done;
                platform.app().quit();
                return;
            case Step::Offer: {
                // The continue declined: the failure page, as one life is left and a booster held.
                if (shownPage("Page_ContinuousFailure") != nullptr) {
                    next(Step::Failure);
                    return;
                }
                plat::Node* page = shownPage("Page_BattleResurgence");
                // Between the two pages neither may be shown for a while. The 300 frames count
                // from the first sight of the offer and not from the click that declines it.
                if (page == nullptr) return late(300, "declining the continue never showed the failure page");
                // The close button is tried on every 60th frame, since it may be missing or not
                // yet answer while the page opens. The three frames of a click are long over by
                // the next try.
                if (frame - since < 60 || (frame - since) % 60 != 0) return;
                if (plat::Node* close = page->find("SafePanel/Tran_Up/Frame/Btn_Close"))
                    mouse.click(centreOf(platform, *close));
                // The line is reached only at multiples of 60, so with the page still up it fails
                // at frame 660 of the step, after ten clicks that had their chance.
                if (frame - since > 600) verdict = "the continue page never let the player decline";
                return;
            }
            case Step::Failure:
                if (frame - since < 60) return;
                // The run began with two lives, so one left shows that the lost level cost exactly
                // one.
                if (user == nullptr || user->GetEnergyCount() != 1)
                    return void(verdict = "the staked life was not spent");
                // Closing the window ends the run within a frame.
                {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    // The event goes into SDL's own queue, so the game learns of the closing as it
                    // would from a real window.
                    SDL_PushEvent(&quit);
                }
                // Kept because the run's length is checked against it, both on any later frame and
                // after the run.
                closedAt = frame;
                step = Step::Closed;
                return;
            case Step::Closed:
                // The frame that takes the closing ends the run.
                if (frame > closedAt + 1)
                    verdict = "the window was closed, yet frame " + std::to_string(frame) + " ran";
                return;
            case Step::Done: return;
        }
    });
    // The road's own reason comes first; the checks below would describe only its effects.
    if (!verdict.empty()) return verdict;
    if (step == Step::Closed) {
        // The count must be exact: if the window was closed at frame 5000, 5001 frames may have
        // run and no more.
        if (app.framesRun() != closedAt + 1) return "the closed window ran on";
        step = Step::Done;
    }
    if (step != Step::Done) return "the run ended at step " + std::to_string(static_cast<int>(step));
    // Each way of swapping must have cost a move at least once. Without this a level won by drags
    // alone would hide that tapping two cells does nothing.
    if (road.win && (drags == 0 || tapTaps == 0)) {
        return "drags " + std::to_string(drags) + " and tap-taps " + std::to_string(tapTaps) +
               " took a move (" + std::to_string(moves) + " tried)";
    }
    if (road.win && !boosterUsed) return "the bar's booster was never used";
    if (road.win && !mixerOpen) return "the game did not open the mixer on SDL's dummy driver";
    if (road.win && swapSounds == 0) return "no swap started its sound in the mixer";
    // Checked last, since the texts above say more about what went wrong than an exit code does.
    if (code != kExitDone) return "exit code " + std::to_string(code);
    return "";
}

// The road's hands: SDL's mouse queue, one event a frame.
class MouseHands : public road::Hands {
public:
    // Only a reference is kept, so the Mouse must live longer than this object and the road that
    // uses it.
    explicit MouseHands(Mouse& mouse) : mouse_(mouse) {}
    void tap(plat::Vec2 at) override { mouse_.click(at); }
    void drag(plat::Vec2 from, plat::Vec2 to) override { mouse_.drag(from, to); }
    bool idle() const override { return mouse_.idle(); }

private:
    Mouse& mouse_;
};

// A new player's first levels in the window, from an empty data folder: the privacy terms, level
// 1's guide, each level by the mouse to its win page and on to the next, one lost out of moves to
// the continue offer, declined and retried; every counter against the engine on every settled board.
std::string playTheFirstLevelsInAWindow(const road::RoadPlan& plan) {
    // As in the single level's run, an empty answer is a pass. The road decides what to do, the
    // hands put it in the mouse's queue, and the callback below sends it.
    const fs::path data =
        fs::temp_directory_path() / ("m3app-road-" + std::to_string(std::random_device()()));
    fs::create_directories(data);
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } cleanup{data};
    GameOptions o;
    o.fixedStep = true;
    o.paced = false;
    o.data = data;
    o.shipped = M3_PACKED_DIR;
    o.tables = M3_TABLE_DIR;
    o.seed = 1;
    // The budget grows with the plan: 6000 frames for each level on top of 20000 for the rest.
    o.frames = 20000 + 6000 * plan.lastLevel;
    // The order matters: the hands refer to the mouse and the road to the hands, so each is
    // declared after what it uses and goes before it.
    Mouse mouse;
    MouseHands hands(mouse);
    road::Road theRoad(plan, hands);
    std::string verdict;
    // M3_ROAD_SHOTS=DIR: the pages the road looks at, saved as DIR/LNN_start.png, _play, _win.
    const char* shots = std::getenv("M3_ROAD_SHOTS");
    // The look hook is given a level and a place but no platform, so the callback stores it here
    // before it lets the road take a step.
    plat::Platform* shown = nullptr;
    if (shots != nullptr) {
        theRoad.look = [&](std::int32_t level, const char* where) {
            char name[32];
            // The number has at least two digits, so the files sort in level order: level 3 at its
            // start becomes L03_start.png.
            std::snprintf(name, sizeof name, "L%02d_%s.png", static_cast<int>(level), where);
            // Given a path as well, the call saves the picture there; a failure becomes this run's
            // verdict.
            auto shot = plat::screenshot(*shown, *plat::layOutWithSdlFonts(*shown), fs::path(shots) / name);
            if (!shot) verdict = shot.error();
        };
    }
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty()) return;
        shown = &platform;
        // The road is not stepped while a gesture is being sent, so the frame numbers it sees have
        // gaps.
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        // A false answer means that the road has no more to do, whether it ended well or not;
        // which of the two is read from its fields after the run.
        if (!theRoad.step(platform, frame)) platform.app().quit();
    });
    if (!verdict.empty()) return verdict;
    std::string seen;
    // Only the last twelve pages go into a message: with 30 seen it starts at index 18. The size
    // is compared first because the subtraction is unsigned and would wrap round for a shorter
    // list.
    for (std::size_t i = theRoad.pages.size() > 12 ? theRoad.pages.size() - 12 : 0; i < theRoad.pages.size();
         ++i)
        seen += theRoad.pages[i] + " ";
    // The pages seen last are added, as they show where the road was when it stopped.
    if (!theRoad.verdict.empty()) return theRoad.verdict + "; last pages: " + seen;
    if (!theRoad.done)
        return "the road ended at frame " + std::to_string(app.framesRun()) + "; last pages: " + seen;
    if (theRoad.pages.empty() || theRoad.pages.front() != "Page_Privacy") return "no privacy page first";
    // Each level is looked up on its own, so the message names the first one missing; the order of
    // the wins is not compared.
    for (std::int32_t level = 1; level <= plan.lastLevel; ++level)
        if (std::find(theRoad.won.begin(), theRoad.won.end(), level) == theRoad.won.end())
            return "level " + std::to_string(level) + " never won";
    // The swap of level 1, the hammer of level 8, the start screen's boosters of level 9.
    for (std::int32_t level : {1, 8, 9})
        if (level <= plan.lastLevel && std::find(theRoad.guidesDone.begin(), theRoad.guidesDone.end(),
                                                 level) == theRoad.guidesDone.end())
            return "no guide on level " + std::to_string(level);
    // Both are needed: the level was lost where the plan said, and the road then played it again.
    if (theRoad.lostAt != plan.lostLevel || !theRoad.retried)
        return "level " + std::to_string(plan.lostLevel) + " was not lost and retried";
    // Guards against a run that passes because the comparison hardly ever took place. The division
    // rounds down, so 201 moves ask for at least 100 checks.
    if (theRoad.counterChecks < theRoad.moves / 2) return "the counters were hardly checked";
    if (code != kExitDone) return "exit code " + std::to_string(code);
    return "";
}

// A returning player's windowed run through the development server on a loopback port, with
// its folders; start() answers what went wrong, empty when the run can go.
// A window road's verdict: its own, else whether it reached its last step and the game ended well.
std::string verdictOfRun(const std::string& verdict, bool done, int code, const GameApp& app) {
    // The order goes from the most telling to the least: the reason a step gave, then a road that
    // did not finish, then the exit code.
    if (!verdict.empty()) return verdict;
    if (!done) return "the road ended at frame " + std::to_string(app.framesRun());
    if (code != kExitDone) return "exit code " + std::to_string(code);
    return "";
}

// Holds what must outlive the game: create it before the GameApp. The folders are declared before
// the server, so the server is gone before its folder is.
struct ServedWindowRun {
    explicit ServedWindowRun(const std::string& prefix) : data(prefix), serverData(prefix + "server-") {}
    // The order is fixed by what each part needs: the server has to run before the options can
    // name its router and its CA file, and the archive has to be written before the game starts.
    std::string start() {
        GameServerOptions serverOptions;
        serverOptions.DataDir = serverData.path;
        auto opened = GameServer::Open(serverOptions);
        if (!opened) return "no server: " + opened.error();
        server = std::move(opened).value();
        if (auto started = server->Start(); !started) return "the server did not start: " + started.error();
        if (!road::writeReturningPlayer(data.path, 20)) return "the archive was not written";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options = road::headless(data.path, 1, 12000);
        // The options come from the helper for runs without a window, so the window is asked for
        // here, while the pace stays free of the wall clock.
        options.headless = false;
        options.paced = false;
        options.router = server->RouterUrl();
        options.caFile = server->CaFile();
        return "";
    }
    road::Folder data;
    road::Folder serverData;
    std::unique_ptr<GameServer> server;
    GameOptions options;
};

// A returning player logged in through the development server on a loopback port: the server's
// sign-in claim opens the sign-in page over the city by the shell's slot, its box flies and opens,
// and a click on the box's claim returns to the city with both pages gone.
std::string claimTheSignInBoxInAWindow() {
    ServedWindowRun run("m3app-sign-");
    if (std::string failed = run.start(); !failed.empty()) return failed;
    GameServer* server = run.server.get();
    const GameOptions& o = run.options;
    enum class Step { Login, City, Box, Back, Done };
    // Keeps the current step together with its timing. The settled test takes a condition, the
    // frame and the number of frames to wait, and next() moves on.
    road::Steps<Step> steps{Step::Login};
    // The frame of the click on the claim, from which the limit in the last step is counted.
    std::int64_t clickedAt = 0;
    std::string verdict;
    Mouse mouse;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty()) return;
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        Step& step = steps.step;
        switch (step) {
            case Step::Login:
                // The page is passed as part of the condition, so inside the block it is known to
                // be there and can be used without another test.
                if (plat::Node* page = shownPage("Page_Login"); settled(page != nullptr, 90)) {
                    plat::Node* button = page->find("Tran_Btns/Btn_Login");
                    if (button == nullptr) return void(verdict = "no log-in button");
                    mouse.click(centreOf(platform, *button));
                    next(Step::City);
                }
                return;
            case Step::City: {
                const HttpWrapper* http = HttpWrapper::instance();
                // The claim comes from the server at a time of its own, so the city being shown is
                // not enough; opening the page earlier would have nothing to claim.
                if (!settled(shownPage("Page_City") && http && http->DailySignClaimOfThisRun(), 60)) return;
                // Opened by a call and not by a click: the mouse is kept for the box's claim,
                // which is what this run is about.
                ShellWiring::instance()->ServerServices().OpenSignInPage();
                next(Step::Box);
                return;
            }
            case Step::Box:
                // The box has to have finished opening. The stage and the living button are both
                // in the condition, and the click below relies on the button being there.
                if (auto* box = dynamic_cast<Page_AwardBoxOpen*>(shownUIBase("Page_AwardBoxOpen"));
                    settled(box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable &&
                                box->Btn_Continue.alive(),
                            30)) {
                    // Checked before the click, since its absence afterwards would prove nothing
                    // if the page had not been there at all.
                    if (!ui::WindowHandler::Current()->ExistWindow("Page_SignIn"))
                        return void(verdict = "the sign-in page is not under the box");
                    mouse.click(centreOf(platform, box->Btn_Continue->node()));
                    clickedAt = frame;
                    next(Step::Back);
                }
                return;
            case Step::Back: {
                const ui::WindowHandler* windows = ui::WindowHandler::Current();
                // Both windows must have been closed and not merely hidden, so the handler is
                // asked whether they exist.
                const bool gone =
                    !windows->ExistWindow("Page_AwardBoxOpen") && !windows->ExistWindow("Page_SignIn");
                if (settled(shownPage("Page_City") && gone, 30)) {
                    next(Step::Done);
                    platform.app().quit();
                } else if (!gone && frame - clickedAt > 600) {
                    verdict = "the click on the claim did not close the box and the sign-in page";
                }
                return;
            }
            case Step::Done: return;
        }
    });
    // Stopped once the game's run is over, so the game does not lose its server half-way.
    server->Stop();
    return verdictOfRun(verdict, steps.step == Step::Done, code, app);
}

// A returning player joins the development server's medal race by winning a level, opens the
// standings of the server's room, drags the list up and down with the mouse, and clicks the
// floating own row, which brings the own row back into the list's view.
std::string dragTheMedalStandingsInAWindow() {
    ServedWindowRun run("m3app-medal-");
    if (std::string failed = run.start(); !failed.empty()) return failed;
    GameServer* server = run.server.get();
    const GameOptions& o = run.options;
    enum class Step { Login, City, Joined, Standings, Dragged, Back, Floating, Done };
    road::Steps<Step> steps{Step::Login};
    std::string verdict;
    Mouse mouse;
    // The place of the list's content before the first drag, the mark against which later places
    // are compared.
    float topContent = 0.0f;
    // The list's content place, and whether the own entry's row is among the rows it shows.
    auto listOf = [](events::Page_MedalActivityRank& page) { return page.GetStandings().GetList(); };
    // A missing piece gives 0 and not a failure. The value grows as the list moves on to its lower
    // rows, so a larger one means scrolled down.
    auto contentY = [&](events::Page_MedalActivityRank& page) {
        const plat::Node* content =
            page.Tran_Scroll.get() ? page.Tran_Scroll->find("Tran_ListItemPar") : nullptr;
        const plat::RectTransform* rect = content ? content->getComponent<plat::RectTransform>() : nullptr;
        return rect ? rect->anchoredPosition().y : 0.0f;
    };
    // A row that does not exist and one that is hidden both count as not shown.
    auto floatingShown = [](events::Page_MedalActivityRank& page) {
        const events::Sol_MedalActivityRank* row = page.GetStandings().FloatRow();
        return row && row->node().activeInHierarchy();
    };
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty()) return;
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        HttpWrapper* http = HttpWrapper::instance();
        auto* page = dynamic_cast<events::Page_MedalActivityRank*>(shownUIBase("Page_MedalActivityRank"));
        switch (steps.step) {
            case Step::Login:
                if (plat::Node* login = shownPage("Page_Login"); settled(login != nullptr, 90)) {
                    plat::Node* button = login->find("Tran_Btns/Btn_Login");
                    if (button == nullptr) return void(verdict = "no log-in button");
                    mouse.click(centreOf(platform, *button));
                    next(Step::City);
                }
                return;
            case Step::City:
                // The race's data comes from the server, so the city alone is no sign that a level
                // can join it.
                if (!settled(shownPage("Page_City") && http && http->MedalActivityInfo, 60)) return;
                // A won level joins the race.
                http->OnActivityLevelStart(true, 2);
                // The start of the level is reported before its win and with the same arguments,
                // the order in which a played level would do it.
                http->OnActivityVictory(true, 2);
                next(Step::Joined);
                return;
            case Step::Joined:
                // The joining is complete only when the state says that the server has it; the
                // standings opened before that could lack the own entry.
                if (!settled(http && http->GetMedalActivityTimeState() == EMedalActivityTimeState::ServerJoin,
                             30))
                    return;
                // Two days on, the room's made-up racers are ahead: the own row lies far down the list.
                server->SetNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count() +
                                 2 * 86'400'000LL);
                // The server's clock is moved on before the page opens, by 2 * 86,400,000 =
                // 172,800,000 milliseconds, so that the standings are filled for the later time.
                ui::WindowHandler::Current()->ShowWindow("Page_MedalActivityRank");
                next(Step::Standings);
                return;
            case Step::Standings: {
                // The page being open is not enough: loading must be over and rows must be in use,
                // or there would be nothing to drag.
                const bool ready = page && !page->IsLoading() && listOf(*page) &&
                                   !listOf(*page)->GetSortedActiveItemList().empty();
                if (!settled(ready, 60)) return;
                if (page->GetStandings().OwnEntryIndex() < 0)
                    return void(verdict = "no own entry in the room");
                // The road depends on the own row lying out of view. If it were visible from the
                // start, the click on the floating row could not be tried.
                if (!floatingShown(*page))
                    return void(verdict = "the own row is not below the view: no floating row");
                topContent = contentY(*page);
                const plat::Rect view = plat::screenRectOf(platform, *page->Tran_Scroll);
                // Upwards from a quarter to four fifths of the view's height, as y grows upwards:
                // in a view 400 high whose lower edge is at 100, from 200 to 420. This pulls lower
                // rows into view.
                mouse.drag({view.center().x, view.y + view.height * 0.25f},
                           {view.center().x, view.y + view.height * 0.8f});
                next(Step::Dragged);
                return;
            }
            case Step::Dragged: {
                if (!page) return void(verdict = "the standings closed");
                // The condition is constant, so this is a plain wait that lets the list move
                // before it is measured.
                if (!settled(true, 20)) return;
                // One unit of slack keeps a rounding difference from passing for a scroll.
                if (contentY(*page) <= topContent + 1.0f)
                    return void(verdict = "the drag did not scroll the list");
                const plat::Rect view = plat::screenRectOf(platform, *page->Tran_Scroll);
                // Two drags downwards of 0.7 of the height each make 1.4, against the 0.55 dragged
                // upwards before, so the list comes back to its top even if it had run on a
                // little.
                mouse.drag({view.center().x, view.y + view.height * 0.8f},
                           {view.center().x, view.y + view.height * 0.1f});
                mouse.drag({view.center().x, view.y + view.height * 0.8f},
                           {view.center().x, view.y + view.height * 0.1f});
                next(Step::Back);
                return;
            }
            case Step::Back: {
                if (!page) return void(verdict = "the standings closed");
                if (!settled(true, 20)) return;
                // With the list at its top the own row is out of view again, so its floating copy
                // must be back before it can be clicked.
                if (!floatingShown(*page))
                    return void(verdict = "back at the top the floating row is hidden");
                mouse.click(centreOf(platform, page->GetStandings().FloatRow()->node()));
                next(Step::Floating);
                return;
            }
            case Step::Floating: {
                if (!page) return void(verdict = "the standings closed");
                if (!settled(true, 40)) return;  // past the 0.2 s scroll
                // Asked for again and not kept from before, so that it belongs to the entries the
                // page holds now.
                const std::int32_t own = page->GetStandings().OwnEntryIndex();
                bool ownShown = false;
                // The rows in use are searched for the one that carries the own entry, and it must
                // be shown as well.
                for (const events::Sol_MedalActivityRank* row : listOf(*page)->GetSortedActiveItemList())
                    ownShown = ownShown || (row->Data.Index == own && row->node().activeInHierarchy());
                if (!ownShown)
                    return void(verdict = "the click on the floating row did not bring the own row back");
                // A second sign beside the row itself: the list must really have moved away from
                // its top, where the road had left it.
                if (contentY(*page) <= topContent + 1.0f)
                    return void(verdict = "the list did not scroll to the own row");
                next(Step::Done);
                platform.app().quit();
                return;
            }
            case Step::Done: return;
        }
    });
    server->Stop();
    return verdictOfRun(verdict, steps.step == Step::Done, code, app);
}

// A named player founds a team over the development server, clicks the chat's input, types a line
// through SDL's own text events and presses Enter: the line comes back from the team server as a new
// row of the chat list.
std::string chatInTheTeamWindow() {
    // The folders are declared before the server and the app, so they are removed last. This road
    // sets up its own server because its player needs a name, which the shared set-up does not
    // write.
    road::Folder data("m3app-team-");
    road::Folder serverData("m3app-team-server-");
    GameServerOptions serverOptions;
    serverOptions.DataDir = serverData.path;
    auto opened = GameServer::Open(serverOptions);
    if (!opened) return "no server: " + opened.error();
    std::unique_ptr<GameServer> server = std::move(opened).value();
    if (auto started = server->Start(); !started) return "the server did not start: " + started.error();
    if (!road::writeNamedPlayer(data.path, 250)) return "the archive was not written";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameOptions o = road::headless(data.path, 1, 12000);
    o.headless = false;
    o.paced = false;
    o.router = server->RouterUrl();
    o.caFile = server->CaFile();
    enum class Step { Login, City, Online, InTeam, Type, Echo, Done };
    road::Steps<Step> steps{Step::Login};
    const std::string sent = "hi\u00A0team";  // spaces travel as no-break spaces
    std::string verdict;
    Mouse mouse;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty()) return;
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        // Looked up on each frame and null while the page is not shown, so the steps test it
        // before they ask anything of it.
        auto* team = dynamic_cast<team::Page_Team*>(shownUIBase(team::Page_Team::kPageName));
        // One limit for the whole road in place of one for each step; the message therefore does
        // not say which step was waiting.
        if (frame > 6000) verdict = "the road stopped before the chat line came back";
        switch (steps.step) {
            case Step::Login:
                if (plat::Node* page = shownPage("Page_Login"); settled(page != nullptr, 90)) {
                    plat::Node* button = page->find("Tran_Btns/Btn_Login");
                    if (button == nullptr) return void(verdict = "no log-in button");
                    mouse.click(centreOf(platform, *button));
                    next(Step::City);
                }
                return;
            case Step::City:
                if (settled(shownPage("Page_City") != nullptr, 60)) {
                    // The page is opened by its name, without a click in the city, since the chat
                    // is what the mouse and keyboard are to try.
                    ui::WindowHandler::Current()->ShowWindow(team::Page_Team::kPageName);
                    next(Step::Online);
                }
                return;
            case Step::Online:
                if (team && settled(team->Tran_Online->activeSelf(), 30)) {
                    // The team is founded through the road's helper and not with the mouse; it is
                    // only the way to the chat.
                    road::foundTeam(*team, "Night Owls");
                    next(Step::InTeam);
                }
                return;
            case Step::InTeam:
                if (team && settled(team->Tran_TeamIn->activeSelf() && team->Ipt_SendMessage.alive(), 30)) {
                    // The click gives the field the focus, without which the text sent in the next
                    // step would have nowhere to go.
                    mouse.click(centreOf(platform, team->Ipt_SendMessage->node()));
                    next(Step::Type);
                }
                return;
            case Step::Type: {
                if (!settled(true, 5)) return;
                const Uint32 window = gameWindow();
                SDL_Event text{};
                text.type = SDL_TEXTINPUT;
                text.text.windowID = window;
                // Written with the size of the event's own fixed array, so a longer line would be
                // cut and not run past its end. The space is a plain one here, unlike in the line
                // looked for later.
                std::snprintf(text.text.text, sizeof text.text.text, "%s", "hi team");
                // The text goes into the queue before the Enter key, and SDL keeps that order, so
                // the field holds the whole line when Enter sends it.
                SDL_PushEvent(&text);
                SDL_Event enter{};
                // The press carries both the key and its scancode and names the game's window, as
                // an event from a keyboard would.
                enter.type = SDL_KEYDOWN;
                enter.key.windowID = window;
                enter.key.state = SDL_PRESSED;
                enter.key.keysym.sym = SDLK_RETURN;
                enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
                SDL_PushEvent(&enter);
                next(Step::Echo);
                return;
            }
            case Step::Echo:
                // The step waits for the first matching row and then asks for exactly one, so a
                // line shown once on sending and again on its return would fail.
                if (team && settled(road::wordsRows(*team, sent) > 0, 30)) {
                    if (road::wordsRows(*team, sent) != 1)
                        return void(verdict = "the line came back more than once");
                    // An emptied field shows that Enter sent the line and did not leave it to be
                    // sent again.
                    if (!team->Ipt_SendMessage->text().empty())
                        return void(verdict = "the field kept the line");
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Done: return;
        }
    });
    server->Stop();
    return verdictOfRun(verdict, steps.step == Step::Done, code, app);
}

TEST(GameEndToEnd, AChatLineTypedInTheTeamWindowComesBackFromTheTeamServer) {
    // The test has an X server of its own with a screen of 500 by 700. On a machine where that
    // does not run the test is skipped with the reason and not failed.
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    // The helper is given the road as a function that returns its verdict; an empty string is the
    // pass.
    plat::test::expectPassesInAWindowProcess(server, [] { return chatInTheTeamWindow(); });
}

TEST(GameEndToEnd, TheMedalStandingsScrollByDragAndTheFloatingRowBringsBackTheOwnRow) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] { return dragTheMedalStandingsInAWindow(); });
}

TEST(GameEndToEnd, ClickingTheSignInBoxsClaimReturnsToTheCity) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] { return claimTheSignInBoxInAWindow(); });
}

// The pre-level advert page's watch button clicked with the mouse plays the stand-in's advert; the
// level starts with the booster won.
std::string watchThePreLevelAdvertInAWindow() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mouse mouse;
    // The road itself is shared, and these hooks decide how it clicks. Both refer to local
    // variables, so the hooks must not be used after this function returns.
    road::Clicks clicks;
    clicks.click = [&mouse](plat::Platform& platform, plat::Node& node) {
        mouse.click(centreOf(platform, node));
    };
    bool lostWindow = false;
    // Tells the road whether to hold back on this frame. With a click queued it answers true three
    // times while sending one event at each call, then false.
    clicks.busy = [&mouse, &lostWindow](plat::Platform& platform) {
        if (mouse.idle()) return false;
        // The hook's answer can only say busy or not, so the loss is noted here and reported after
        // the road has ended.
        if (!mouse.feed(platform)) lostWindow = true;
        return true;
    };
    const road::PreLevelEnd end = road::preLevelRoad(clicks, true);
    // Asked first, because a road without a window cannot finish and its step number would
    // mislead.
    if (lostWindow) return "no window to click in";
    if (!end.done) return "the road ended at step " + std::to_string(end.step);
    // One entry and not an empty one: the booster won is there, and no other came with it.
    if (end.levelProps.size() != 1 || end.levelProps[0].empty())
        return "the level did not start with the booster won alone";
    if (end.playTimes != 1) return "the advert was not counted once";
    return "";
}

TEST(GameEndToEnd, ClickingThePreLevelAdvertsWatchButtonPlaysTheAdvertAndTheLevelStartsWithTheBoosterWon) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] { return watchThePreLevelAdvertInAWindow(); });
}

TEST(GameEndToEnd, ANewPlayerPlaysTheFirstLevelsWithTheMouseWithEveryGuideAndCounterRight) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] {
        // The plan is the last level and the level to lose. With the default that is 20 and 10,
        // and a last level of 10 still includes the one to be lost.
        return playTheFirstLevelsInAWindow({M3_WINDOW_ROAD_LAST_LEVEL, kLostLevel});
    });
}

TEST(GameEndToEnd, AReturningPlayerPlaysALevelWithTheMouseToTheWinPageAndBackToTheCity) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] { return playALevelInAWindow(kWinRoad); });
}

TEST(GameEndToEnd, WithARouterThatNeverAnswersTheSameRoadReachesTheCityAndItsNextStartPage) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    // A copy, so the other run keeps its settings. The lambda takes it by value as well and does
    // not depend on this variable's life.
    Road road = kWinRoad;
    road.silentRouter = true;
    plat::test::expectPassesInAWindowProcess(server, [road] { return playALevelInAWindow(road); });
}

TEST(GameEndToEnd, ALevelPlayedOutOfMovesReachesTheFailurePageAndClosingTheWindowEndsTheRun) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] {
        // Level 10 with two lives and one booster held, meant to be lost: the state in which the
        // failure page follows once the continue is declined.
        return playALevelInAWindow({kLostLevel, 2, {{"Prop_1", 1}}, false});
    });
}

// A returning player logged in through the development server opens the gold store from the city,
// clicks a gold row's buy button with the mouse, the store stand-in completes the purchase with a
// receipt the server signs for, and the award page shows the gold, granted once and on disk.
std::string buyGoldWithTheMouseInAWindow() {
    ServedWindowRun run("m3app-buy-");
    if (std::string failed = run.start(); !failed.empty()) return failed;
    GameServer* server = run.server.get();
    // The key is taken from this server's own folder, so the receipt made below is signed with the
    // key that the server checks against.
    auto storeKey = StoreReceipt::KeyOf(run.serverData.path);
    if (!storeKey) return "no store key: " + storeKey.error();
    // The server's own gold packs and their gold; a first purchase grants it twice.
    const std::pair<const char*, std::int32_t> packs[] = {{"shop_jinbi_1", 200},  {"shop_jinbi_2", 900},
                                                          {"shop_jinbi_3", 1800}, {"shop_jinbi_4", 3800},
                                                          {"shop_jinbi_5", 7200}, {"shop_jinbi_6", 14000}};
    // A fixed id does no harm, as both data folders are new for each run and hold no earlier
    // order. It is looked up again at the end.
    const std::string order = "window-order-1";
    enum class Step { Login, City, Store, Award, Done };
    road::Steps<Step> steps{Step::Login};
    std::string verdict;
    // The gold held just before the click. All later comparisons start from it, so gold gained on
    // the way to the store does not matter.
    std::int32_t before = -1;
    std::int32_t expected = -1;
    // Empty until a row on screen matches one of the packs above; the search uses that to tell
    // whether it has found one.
    std::string product;
    Mouse mouse;
    GameApp app(run.options);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!verdict.empty()) return;
        if (!mouse.idle()) {
            if (!mouse.feed(platform)) verdict = "no window to click in";
            return;
        }
        if (frame > 6000) return void(verdict = "the road stopped before the award page");
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        ShellShop* purchases = ShellWiring::instance() ? ShellWiring::instance()->ShopForTests() : nullptr;
        UserDataManager* user = UserDataManager::instance();
        // A box the city's queue opens by itself is claimed in-process: the clicks under test are the
        // store's.
        if (auto* box = dynamic_cast<Page_AwardBoxOpen*>(shownUIBase("Page_AwardBoxOpen"));
            box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable && steps.step != Step::Award) {
            box->OnCliamBtnClick();
            // The step's wait starts afresh, since the box was over the page and the calm counted
            // so far is worth nothing.
            steps.since = 0;
        }
        switch (steps.step) {
            case Step::Login:
                if (plat::Node* page = shownPage("Page_Login"); settled(page != nullptr, 90)) {
                    plat::Node* button = page->find("Tran_Btns/Btn_Login");
                    if (button == nullptr) return void(verdict = "no log-in button");
                    mouse.click(centreOf(platform, *button));
                    next(Step::City);
                }
                return;
            case Step::City: {
                const HttpWrapper* http = HttpWrapper::instance();
                const PaySDKManager* pay = PaySDKManager::instance();
                const ui::WindowHandler* windows = ui::WindowHandler::Current();
                auto* city = dynamic_cast<Page_City*>(shownUIBase("Page_City"));
                // The click needs a city with nothing over it, and the store needs a player logged
                // in and a shop whose items can be bought. All of it must hold together before the
                // button is pressed.
                const bool ready = city && !launchBackgroundShown() && http && http->IsLogin() && pay &&
                                   pay->Front() && pay->Front()->IsShopItemEnable() &&
                                   !windows->ExistWindow("Page_SignIn") &&
                                   !windows->ExistWindow("Page_AwardBoxOpen");
                if (!settled(ready, 60)) return;
                plat::Node* gold = city->Buttons[1].get();
                if (gold == nullptr || !gold->activeInHierarchy())
                    return void(verdict = "the city has no gold button");
                mouse.click(centreOf(platform, *gold));
                next(Step::Store);
                return;
            }
            case Step::Store: {
                auto* store = dynamic_cast<Page_GoldStore*>(shownUIBase("Page_GoldStore"));
                // The page may be up before its list is made, and the rows below are read from
                // that list.
                if (!settled(store != nullptr && store->List() != nullptr, 60)) return;
                if (purchases == nullptr || user == nullptr)
                    return void(verdict = "the game has no purchase road");
                const auto w = static_cast<float>(platform.app().screenWidth());
                const auto h = static_cast<float>(platform.app().screenHeight());
                for (Sol_GoldStoreItemPar* holder : store->List()->GetSortedActiveItemList()) {
                    // The list holds rows of several kinds; those that are not a single gold pack,
                    // or have no shop entry or button, are passed over.
                    auto* row = dynamic_cast<Sol_GoldStoreItem_SingleGold*>(holder->Shown());
                    if (row == nullptr || !holder->Data.ShopInfo || !row->Btn_Buy.alive()) continue;
                    plat::Node& button = row->Btn_Buy->node();
                    // The button's centre must lie inside the screen, edges excluded, because a
                    // row scrolled out of sight can be active and yet out of the mouse's reach.
                    const plat::Vec2 at = centreOf(platform, button);
                    if (!button.activeInHierarchy() || !row->Btn_Buy->isInteractable() || at.x <= 0.0f ||
                        at.x >= w || at.y <= 0.0f || at.y >= h)
                        continue;
                    // Only a pack the server knows can be checked. The second pack, for example,
                    // gives 900 gold, so a first purchase is expected to bring 1800.
                    for (const auto& [id, count] : packs)
                        if (holder->Data.ShopInfo->identifier == id) {
                            product = id;
                            expected = 2 * count;
                        }
                    if (product.empty()) continue;
                    purchases->Store().script(
                        product, {shop::PaymentStore::Outcome::Complete, order,
                                  StoreReceipt::Make(storeKey.value(), {product, order, false})});
                    // Read at the last moment before the click, after any gold the city's boxes
                    // may have brought.
                    before = user->GetUserData().Gold;
                    mouse.click(at);
                    next(Step::Award);
                    return;
                }
                return void(verdict = "the gold store shows no gold pack of the server's on screen");
            }
            case Step::Award: {
                auto* award =
                    dynamic_cast<Page_PurchaseSuccessAward*>(shownUIBase("Page_PurchaseSuccessAward"));
                if (!settled(award != nullptr, 120)) return;
                if (purchases == nullptr || user == nullptr) return void(verdict = "the purchase road went");
                if (award->AwardObjs().size() != 1)
                    return void(verdict = "the award page shows other than one award");
                const auto* shown = dynamic_cast<const Sol_Award*>(award->AwardObjs()[0].get());
                if (shown == nullptr || shown->Award.Id != "Gold")
                    return void(verdict = "the award page does not show gold");
                // The award's count is a float, but the largest sum here is 28000, which a float
                // holds exactly, so comparing for equality is sound.
                if (shown->Award.Count != static_cast<float>(expected))
                    return void(verdict = "the award page shows " + std::to_string(shown->Award.Count) +
                                          " gold, not the " + std::to_string(expected) + " granted");
                // This is the player's stock and not what the page shows, so a grant made twice
                // would be found here even if the page looked right.
                if (user->GetUserData().Gold != before + expected)
                    return void(verdict = "the gold grew by " +
                                          std::to_string(user->GetUserData().Gold - before) + ", not " +
                                          std::to_string(expected));
                // A transaction left open could be delivered again later, so the purchase counts
                // as finished only when the store has none.
                if (!purchases->Store().open().empty())
                    return void(verdict = "the store's transaction stayed open");
                // The recorded order is how the game can tell a repeated delivery from a new one.
                if (!HttpWrapper::IsProcessedOrder(order)) return void(verdict = "the order is not recorded");
                next(Step::Done);
                platform.app().quit();
                return;
            }
            case Step::Done: return;
        }
    });
    server->Stop();
    if (!verdict.empty()) return verdict;
    if (steps.step != Step::Done) return "the road ended at frame " + std::to_string(app.framesRun());
    if (code != kExitDone) return "exit code " + std::to_string(code);
    // Read after the run has ended and while the run's folder still exists, so this is what the
    // next start of the game would find.
    const ArchiveRead disk = UserDataManager::ReadArchive((run.data.path / "UserData").string());
    // A file that is missing or does not hold text becomes an empty value, so one test covers it
    // together with a text that cannot be parsed.
    const std::optional<UserData> saved =
        disk.kind == ArchiveRead::Kind::Text ? UserData::FromArchiveText(disk.text) : std::nullopt;
    if (!saved) return "the archive does not read after the run";
    // The same sum as was checked in memory, now on disk: the grant was saved, and it was saved
    // once.
    if (saved->Gold != before + expected)
        return "the archive holds " + std::to_string(saved->Gold) + " gold, not " +
               std::to_string(before + expected);
    return "";
}

TEST(GameEndToEnd, ClickingAGoldRowsBuyButtonInTheStoreOpenedFromTheCityGrantsTheGoldOnce) {
    plat::test::Xvfb server(500, 700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, [] { return buyGoldWithTheMouseInAWindow(); });
}

}  // namespace game_end_to_end_test
}  // namespace m3::app
