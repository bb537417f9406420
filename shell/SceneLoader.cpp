/*
 * Takes the game to the log-in, city or battle scene. A ChangeScene2 call is refused while another
 * change runs; otherwise it gives Run one function that preloads and one that opens the page, and
 * SceneHandler gets them as steps. The steps share one Change, which records the first failure,
 * and Finish then either calls the caller back or leads the player back. Steps wait by polling in
 * Await, so a lost answer ends in a failure and not in a hang. Configuration tables are decoded on
 * a worker, installed on the main thread and kept for later changes.
 */
#include "shell/SceneLoader.h"

#include "shell/ChapterHelper.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_SliderLoading.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/app/Loom.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Services.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <utility>

namespace m3 {

// One scene change: the step that failed, if one did, and the caller's callback.
struct SceneLoader::Change {
    ESceneType type = ESceneType::StartScene;
    ESceneType from = ESceneType::StartScene;
    Callback callback;
    // Empty as long as no step has failed. Await returns normally after a time-out, so this field
    // is how the steps that follow learn of it.
    std::optional<std::string> failedStep;
    // Keeps the first failure only, so the log names the cause and not a later step that failed
    // because of it.
    void Fail(std::string step) {
        if (!failedStep) failedStep = std::move(step);
    }
};

namespace {

// Null without a GameManager, or when its Scene() is not a ui::SceneHandler.
ui::SceneHandler* LoaderScenes() {
    GameManager* manager = GameManager::instance();
    return manager ? dynamic_cast<ui::SceneHandler*>(manager->Scene()) : nullptr;
}

// Without a scene handler this answers StartScene, so ChangeScene2Luanch passes its log-in test
// and reaches RefuseWhileLoading, which logs the missing handler.
ESceneType CurrentScene() {
    const ui::SceneHandler* scenes = LoaderScenes();
    return scenes ? scenes->CurrentSceneType : ESceneType::StartScene;
}

// Any other text counts as not set yet and keeps WaitWithPiecesType waiting.
bool IsPieceTypeSet(const std::string& type) {
    return type == "A" || type == "a" || type == "B" || type == "b";
}

}  // namespace

// Nothing to open after a failed preload: the change ends with the notice.
plat::Task SceneLoader::OpenUnlessFailed(std::function<plat::Task(std::shared_ptr<Change>)> window,
                                         std::shared_ptr<Change> change) {
    if (change->failedStep) co_return;
    plat::Task open = window(change);
    co_await std::move(open);
}

// ---- Tables ----

const std::vector<std::string>& SceneLoader::BattleAssets() {
    // LoadGroup logs a name it cannot load and skips it, so a wrong entry here does not fail the
    // change. A group that gives no answer in time does.
    static const std::vector<std::string> names = {
        "board_new_tile_16",    "PlaneSprite", "ClippingNode",       "fx_cross_clear", "fx_plane_boom",
        "fx_ui_reward_default", "Pieces_A",    "Item_BearBottomIce", "Item_dice_A_01", "Level_1"};
    return names;
}

const std::vector<std::string>& SceneLoader::CityAssets() {
    static const std::vector<std::string> names = {"chapter_changebg", "endlessmode_lobby_bg",
                                                   "endlessmode_lobby_cloud", "sfx_bomb",
                                                   "fx_ui_reward_default"};
    return names;
}

const std::vector<std::string>& SceneLoader::PermanentAssets() {
    static const std::vector<std::string> names = {"Sol_Loading",
                                                   "Sol_Award",
                                                   "fx_award_box_1",
                                                   "Commonpanel_Controller",
                                                   "ConfigAccount_TableData",
                                                   "ShaderVariantCollection",
                                                   "bgm_main",
                                                   "bgm_battle",
                                                   "sfx_click",
                                                   "vague_bg_1"};
    return names;
}

// The key depends only on the offset from start to end, not on where the curve lies. From (1,2) to
// (3,1) the offset is (2,-1), and the key is 2 * 1000 - 1 + 10010 = 12009. Offsets stay distinct
// while the y part spans less than 1000: (0,1000) and (1,0) both give 11010.
std::int32_t SceneLoader::FishBezierKey(const FishBezierData& data) {
    // 64-bit on the way: outside values cannot overflow the sum.
    const std::int64_t key = (static_cast<std::int64_t>(data.ToX) - data.StartX) * 1000 +
                             (static_cast<std::int64_t>(data.ToY) - data.StartY) + 10010;
    // Offsets beyond the 32-bit range all end at the same limit value; DecodeFishBezier then
    // reports the second of them as a duplicate key.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(key, INT32_MIN, INT32_MAX));
}

// Goes from sequence to sequence: the lead byte gives the length and the top bits, and each
// following byte adds six bits to cp. C3 A9 starts with cp = 3 and ends with (3 << 6) | 0x29 =
// 0xE9. Empty text passes.
bool SceneLoader::IsUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text must stop here, or the loop below would read
        // past the buffer.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Indexed by length, this is the smallest code point that needs so many bytes. C0 AF
        // decodes to 0x2F, below 0x80, and is refused as overlong. Surrogates and values above
        // 0x10FFFF are refused as well.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// All or nothing: the first bad row ends the decoding with the reason in `error`, so no partial
// table reaches the game. It runs on a worker and works only on its arguments.
std::optional<FishBezierTable> SceneLoader::DecodeFishBezier(const std::string& text, std::string& error) {
    if (!IsUtf8(text)) {
        error = "FishBezierConfig is not UTF-8";
        return std::nullopt;
    }
    // With exceptions switched off, broken JSON gives a discarded value, which is_array() refuses
    // just like a valid text of another shape.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        error = "FishBezierConfig is not a JSON list";
        return std::nullopt;
    }
    FishBezierTable table;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& row = list[i];
        if (!row.is_object()) {
            error = "FishBezierConfig entry " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        FishBezierData d;
        // The type of the target field decides the conversion, so one lambda serves all eight
        // fields. False means the field is there but is no number, which includes a JSON null.
        const auto num = [&](const char* field, auto& out) {
            const auto it = row.find(field);
            if (it == row.end()) return true;  // an absent field keeps 0
            if (!it->is_number()) return false;
            out = it->template get<std::remove_reference_t<decltype(out)>>();
            return true;
        };
        if (!num("StartX", d.StartX) || !num("StartY", d.StartY) || !num("ToX", d.ToX) ||
            !num("ToY", d.ToY) || !num("Point1X", d.Point1X) || !num("Point1Y", d.Point1Y) ||
            !num("Point2X", d.Point2X) || !num("Point2Y", d.Point2Y)) {
            error = "FishBezierConfig entry " + std::to_string(i) + " has a field that is not a number";
            return std::nullopt;
        }
        const std::int32_t key = FishBezierKey(d);
        // Rows with equal offsets clash: (0,0) to (1,0) and (2,0) to (3,0) both have the key
        // 11010. The table has room for one curve per key, so a second one is reported instead of
        // being dropped silently.
        if (!table.emplace(key, d).second) {
            error = "FishBezierConfig has the key " + std::to_string(key) + " twice (entry " +
                    std::to_string(i) + ")";
            return std::nullopt;
        }
    }
    return table;
}

std::optional<std::map<std::string, std::vector<plat::Vec2>>> SceneLoader::DecodeMapLevelPos(
    const std::string& text, std::string& error) {
    // Text that is not UTF-8 is replaced by a JSON null, so the is_object() test below refuses it
    // together with broken JSON.
    const nlohmann::json root = IsUtf8(text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    if (!root.is_object()) {
        error = "MapLevelPos is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::vector<plat::Vec2>> infos;
    for (const auto& [key, points] : root.items()) {
        if (!points.is_array()) {
            error = "MapLevelPos " + key + " is not a list";
            return std::nullopt;
        }
        // The entry is made before its points are read, so a key with an empty list stays in the
        // result with no points.
        std::vector<plat::Vec2>& out = infos[key];
        for (const nlohmann::json& p : points) {
            // For a point that is not an object both iterators are p.end(). The test below
            // therefore covers that case too, before x or y is dereferenced.
            const auto x = p.is_object() ? p.find("x") : p.end();
            const auto y = p.is_object() ? p.find("y") : p.end();
            if (x == p.end() || y == p.end() || !x->is_number() || !y->is_number()) {
                error = "MapLevelPos " + key + " holds a point without numbers x and y";
                return std::nullopt;
            }
            out.push_back({x->get<float>(), y->get<float>()});
        }
    }
    return infos;
}

// ---- The change ----

const ShellServices& SceneLoader::Services() const {
    // Stands in while no services are set, so callers need no null check on the object. Plain
    // function members such as RecordSundry can still be empty and are tested where they are
    // called.
    static const ShellServices none;
    return services_ ? *services_ : none;
}

// Can return null, for a loading type not listed here or when no loading screen exists; Run passes
// the result on as it is.
ui::ISceneLoading* SceneLoader::GetLoading(ELoadingType type) const {
    switch (type) {
        case ELoadingType::Slider: return ui::Permanent_SliderLoading::instance();
        case ELoadingType::Battle: return flow_.BattleLoading ? flow_.BattleLoading() : nullptr;
        default: return nullptr;
    }
}

// True tells the caller to return at once. A missing scene handler also counts as a refusal.
// `what` only names the operation in the log.
bool SceneLoader::RefuseWhileLoading(const char* what) const {
    const ui::SceneHandler* scenes = LoaderScenes();
    if (!scenes) {
        LogUtil::LogError(std::string("SceneLoader--") + what + " error,no scene handler!");
        return true;
    }
    if (!scenes->IsLoadingScene) return false;
    // A double tap must not enter the battle twice.
    LogUtil::LogError(std::string("SceneLoader--") + what + " refused,a scene change is running!");
    return true;
}

// Returns at once if `done` already holds, and otherwise asks again once a frame. Running out of
// time marks the change as failed but ends the coroutine normally, so callers must look at
// failedStep afterwards. `done` is asked before the clock is checked, so an answer in the last
// frame still counts.
plat::Task SceneLoader::Await(std::shared_ptr<Change> change, std::string step, std::function<bool()> done) {
    float waited = 0.0f;
    while (!done()) {
        if (waited >= STEP_TIME_LIMIT) {
            LogUtil::LogError("SceneLoader--" + step + " gave no answer within 30 s");
            change->Fail(step);
            co_return;
        }
        co_await plat::nextFrame();
        waited += static_cast<float>(platform().time().deltaTime());
    }
}

void SceneLoader::Run(ESceneType type, std::shared_ptr<Change> change, bool withPieceWait,
                      std::function<plat::Task(std::shared_ptr<Change>)> resources,
                      std::function<plat::Task(std::shared_ptr<Change>)> window, ELoadingType loadingType,
                      float loadingTime) {
    // Not null here: the three callers have passed RefuseWhileLoading, which returns true without
    // a handler.
    ui::SceneHandler* scenes = LoaderScenes();
    change->type = type;
    change->from = scenes->CurrentSceneType;
    ui::SceneHandler::Step before;
    if (withPieceWait) before = [this] { return WaitWithPiecesType(); };
    ui::SceneHandler::Step load;
    // For a change without preloading, as to the log-in scene, `load` stays an empty step.
    if (resources) load = [resources, change] { return resources(change); };
    const ui::SceneHandler::Step open = [window, change] { return OpenUnlessFailed(window, change); };
    const plat::Ref<SceneLoader> self(*this);
    // Holds a Ref and not `this`, because the scene change can outlast the loader. In that case
    // Finish is skipped, and the caller's callback with it.
    auto done = [self, change] {
        if (SceneLoader* loader = self.get()) loader->Finish(change);
    };
    startTask(
        scenes->LoadSceneAsync(type, done, before, load, open, GetLoading(loadingType), loadingTime, true),
        "SceneLoader.LoadSceneAsync");
}

void SceneLoader::Finish(const std::shared_ptr<Change>& change) {
    // The caller's callback runs only after a change without a failure; otherwise the notice below
    // takes its place.
    if (!change->failedStep) {
        if (change->callback) change->callback();
        return;
    }
    LogUtil::LogError("SceneLoader--scene change failed at " + *change->failedStep);
    // The way back: from a battle to the city, from anywhere else to the log-in scene.
    const bool toCity = change->type == ESceneType::BattleScene;
    const bool toLogin = change->type == ESceneType::LoginScene;
    const plat::Ref<SceneLoader> self(*this);
    // The notice stays until the player answers it, so the loader is looked up again at that
    // moment. The way back is an ordinary change and passes the same refusal test as any other.
    Callback back = [self, toCity, toLogin] {
        SceneLoader* loader = self.get();
        if (!loader) return;
        if (toCity) {
            loader->ChangeScene2City({}, {}, ELoadingType::Slider, 1.5f);
        } else if (toLogin) {
            // Already in the log-in scene: only its page is missing.
            if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow("Page_Login");
        } else {
            loader->ChangeScene2Luanch({}, {}, ELoadingType::Slider, 1.5f);
        }
    };
    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance()) {
        // `back` is moved only in this branch, so the other one can still call it.
        tips->Show("common_notice", "common_no_network", std::move(back), "common_ok");
    } else {
        LogUtil::LogError("SceneLoader--no tips overlay to lead back; going back at once");
        back();
    }
}

// Runs before the scene loads for the battle and the city. On Android it holds the change until
// the user data names a piece type. Running out of time is no failure here: the change simply goes
// on, and no Change is involved.
plat::Task SceneLoader::WaitWithPiecesType() {
    if (!Services().CallIsAndroid()) co_return;
    float waited = 0.0f;
    for (;;) {
        // Looked up anew each frame, since the manager may appear only while this waits.
        UserDataManager* user = UserDataManager::instance();
        if (user && IsPieceTypeSet(user->GetUserData().AB.piece_type)) co_return;
        if (waited >= _waitWithPiecesType) co_return;
        co_await plat::nextFrame();
        waited += static_cast<float>(platform().time().deltaTime());
    }
}

// ---- Operations ----

void SceneLoader::ChangeScene2Battle(const EnterBattleData& data, Callback callback, ELoadingType loadingType,
                                     float loadingTime) {
    LogUtil::Log("SceneLoader--ChangeScene2Battle!!!");
    // Tested before the activity request, so a refused call has no effect beyond its log entries.
    // Its callback is not called.
    if (RefuseWhileLoading("ChangeScene2Battle")) return;
    Services().CallRequestActivityList();
    auto change = std::make_shared<Change>();
    change->callback = std::move(callback);
    // Both functions capture `data` by value, because they can run after this method has returned
    // and the caller's object is gone.
    Run(
        ESceneType::BattleScene, change, true,
        [this, data](std::shared_ptr<Change> c) { return PreLoadBattleResources(std::move(c), data); },
        [this, data](std::shared_ptr<Change> c) {
            return OpenPage(std::move(c), "Page_Battle", {data}, false);
        },
        loadingType, loadingTime);
}

void SceneLoader::ChangeScene2City(ui::WindowArgs args, Callback callback, ELoadingType loadingType,
                                   float loadingTime) {
    LogUtil::Log("SceneLoader--ChangeScene2City!!!");
    if (RefuseWhileLoading("ChangeScene2City")) return;
    // Centres the camera before the change starts, in the scene still active, and keeps its depth:
    // (3, 5, -10) becomes (0, 0, -10). A scene without that node skips this.
    if (plat::Node* camera = platform().scenes().activeScene().findByName("Main Camera")) {
        const plat::Vec3 at = camera->transform().localPosition();
        camera->transform().setLocalPosition({0.0f, 0.0f, at.z});
    }
    // Changes under the slider, such as the way back in Finish and the city branch of
    // LoginChangeScene, do not ask for the list.
    if (loadingType == ELoadingType::Battle) Services().CallRequestActivityList();
    auto change = std::make_shared<Change>();
    change->callback = std::move(callback);
    Run(
        ESceneType::CityScene, change, true,
        [this](std::shared_ptr<Change> c) { return PreLoadCityResources(std::move(c)); },
        [this, args](std::shared_ptr<Change> c) { return OpenPage(std::move(c), "Page_City", args, false); },
        loadingType, loadingTime);
}

void SceneLoader::ChangeScene2Luanch(ui::WindowArgs args, Callback callback, ELoadingType loadingType,
                                     float loadingTime) {
    LogUtil::Log("SceneLoader--ChangeScene2Luanch!!!");
    // In the log-in scene this call does nothing and drops its callback. That is why Finish opens
    // Page_Login directly when a change to the log-in scene has failed.
    if (CurrentScene() == ESceneType::LoginScene) {
        LogUtil::Log("SceneLoader--ChangeScene2Luanch error,Current is LoginScene!!!");
        return;
    }
    if (RefuseWhileLoading("ChangeScene2Luanch")) return;
    // Stands after both tests, so a refused call leaves the launch background as it was.
    Services().CallShowLaunchBg(true, 0, true);
    auto change = std::make_shared<Change>();
    change->callback = std::move(callback);
    // No wait for the piece type and no preloading. The last argument of OpenPage makes the log-in
    // page hide the windows opened before it.
    Run(
        ESceneType::LoginScene, change, false, {},
        [this, args](std::shared_ptr<Change> c) { return OpenPage(std::move(c), "Page_Login", args, true); },
        loadingType, loadingTime);
}

std::int32_t SceneLoader::MaxGotoBattleLevelId() {
    const std::string text = ConfigUtil::GlobalValue("MaxGotoBattleLevelId");
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one 32-bit number: "12" gives 12, while "12a", " 12" and a number out
    // of range are read as 0.
    if (!text.empty() && error == std::errc() && stop == end) return value;
    // Once per text: the log-in page and the start-up both ask on every entry.
    static std::string logged;
    static bool any = false;
    // `any` marks the first failure, because `logged` starts out empty and a first bad text that
    // is empty too would look as if it had been logged.
    if (!any || logged != text) {
        any = true;
        logged = text;
        LogUtil::LogError("MaxGotoBattleLevelId is missing or not a whole number (\"" + text +
                          "\"); read as 0");
    }
    return 0;
}

// Sends the player to the city once the highest unlocked level lies above the threshold, otherwise
// straight into that level. With a threshold of 20, level 21 leads to the city and level 20 into
// battle 20. Without user data the highest level is 1, and an unreadable threshold counts as 0, so
// both together lead to the city.
void SceneLoader::LoginChangeScene() {
    const std::int32_t threshold = MaxGotoBattleLevelId();
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t highest = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    LogUtil::LogFormat("SceneLoader--LoginChangeScene!!! MaxUnlockLevelId = {0}", highest);
    const ShellServices& server = Services();
    if (threshold < highest) {
        server.CallShowLaunchBg(true, 2000, false);
        if (server.RecordSundry) server.RecordSundry(145);
        // The callback shares the services themselves instead of reaching through the loader, so
        // the call that hides the background still works if the loader has gone by then. The
        // pointer can be null, because Services() hides that case.
        const std::shared_ptr<const ShellServices> kept = services_;
        ChangeScene2City(
            {},
            [kept] {
                if (kept) kept->CallShowLaunchBg(false, 0, true);
            },
            ELoadingType::Slider, 1.5f);
        return;
    }
    // Hidden at once here, whereas the city branch leaves this to the callback at the end of the
    // change.
    server.CallShowLaunchBg(false, 0, true);
    EnterBattleData data;
    data.LevelId = highest;
    ChangeScene2Battle(data, {}, ELoadingType::Battle, 1.5f);
}

// A restart is a full change into the same scene, with page and assets loaded again; only the
// tables already installed are skipped. Outside the battle scene the call is logged and its
// callback dropped.
void SceneLoader::RefreshBattleScene(const EnterBattleData& data, Callback callback, float loadingTime) {
    const ESceneType current = CurrentScene();
    if (current != ESceneType::BattleScene) {
        LogUtil::LogError("SceneLoader--RefreshBattleScene,当前不在battle场景,scenetype = " +
                          std::to_string(static_cast<std::int32_t>(current)));
        return;
    }
    ChangeScene2Battle(data, std::move(callback), ELoadingType::Battle, loadingTime);
}

// ---- Steps ----

plat::Task SceneLoader::OpenPage(std::shared_ptr<Change> change, std::string name, ui::WindowArgs args,
                                 bool switchHideAll) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        change->Fail("open " + name);
        co_return;
    }
    // Shared with the window callback, which can still come after Await has given up and this
    // coroutine has ended.
    auto opened = std::make_shared<bool>(false);
    const auto heard = ui::WindowCallback::bind(*this, "opened", [opened] { *opened = true; });
    // Only the log-in page comes this way; the battle and city pages use the plain call below.
    if (switchHideAll) {
        auto window = std::make_shared<ui::UIWindow>();
        window->WindowName = name;
        window->Args = std::move(args);
        window->IsHideAllFormerWindow = true;
        window->OnWindowLoadComplete = heard;
        windows->SwitchWindow(window, true);
    } else {
        windows->ShowWindow(name, std::move(args), heard);
    }
    // Both ways of opening end in this wait, so a page that does not report itself loaded in time
    // fails the change.
    plat::Task wait = Await(change, "open " + name, [opened] { return *opened; });
    co_await std::move(wait);
}

plat::Task SceneLoader::LoadText(std::shared_ptr<Change> change, std::string name,
                                 std::shared_ptr<std::string> text) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) {
        change->Fail("load " + name);
        co_return;
    }
    // Two flags keep two failures apart: no answer at all, which Await reports, and an answer
    // without a text asset, which is reported below.
    auto answered = std::make_shared<bool>(false);
    auto found = std::make_shared<bool>(false);
    plat::Task load = resources->ILoadAssetAsync(name, [answered, found, text](plat::AssetPtr asset) {
        *answered = true;
        if (auto* t = dynamic_cast<const plat::TextAsset*>(asset.get())) {
            *found = true;
            *text = t->text();
        }
    });
    // Started as a task of its own and not awaited, so that Await can give up on it at the time
    // limit.
    startTask(std::move(load), "SceneLoader.LoadText");
    plat::Task wait = Await(change, "load " + name, [answered] { return *answered; });
    co_await std::move(wait);
    // After a time-out the step has failed already; going on would also log the asset as missing,
    // which nobody knows yet.
    if (change->failedStep) co_return;
    if (!*found) {
        LogUtil::LogError("SceneLoader--" + name + " is missing");
        change->Fail("load " + name);
    }
}

// Missing assets are logged and skipped; only a missing answer fails the change. Without a
// resource manager or without names it ends at once, with no failure.
plat::Task SceneLoader::LoadGroup(std::shared_ptr<Change> change, std::vector<std::string> names,
                                  std::string group) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || names.empty()) co_return;
    auto answered = std::make_shared<bool>(false);
    auto missing = std::make_shared<std::vector<std::string>>();
    plat::Task load = resources->ILoadAssetListAsync(
        names,
        [answered, missing, names](const AssetMap* loaded) {
            *answered = true;
            for (const std::string& n : names) {
                // A null map makes all names count as missing, and so does a null asset under a
                // name that was found. `loaded` is tested first so that the default iterator is
                // not compared.
                const auto it = loaded ? loaded->find(n) : AssetMap::const_iterator{};
                if (!loaded || it == loaded->end() || !it->second) missing->push_back(n);
            }
        },
        {}, group);
    startTask(std::move(load), "SceneLoader.LoadGroup");
    plat::Task wait = Await(change, "load " + group, [answered] { return *answered; });
    co_await std::move(wait);
    for (const std::string& n : *missing)
        LogUtil::LogError("SceneLoader--asset " + n + " is missing; skipped");
}

// The common way of the three tables: read the text, run `decode` on a worker, then run the Apply
// it returned on the main thread. A null Apply means that decoding failed, with the reason in
// `error`; Apply itself can also return an error. `loaded` points to the loader's flag for this
// table and is set only after Apply has succeeded, so a failed table is tried again at the next
// change.
plat::Task SceneLoader::PreloadDecoded(std::shared_ptr<Change> change, std::string asset, std::string step,
                                       Decode decode, bool SceneLoader::*loaded) {
    StopwatchHelper::StartStopwatch("SceneLoader--" + step);
    auto text = std::make_shared<std::string>();
    plat::Task read = LoadText(change, asset, text);
    co_await std::move(read);
    if (change->failedStep) co_return;
    struct Decoded {
        Apply apply;
        std::string error;
    };
    auto decoded = std::make_shared<Decoded>();
    const plat::Ref<SceneLoader> self(*this);
    Loom::Instance()->RunWorkThreadThenMainThread(
        *this,
        [text, decoded, decode = std::move(decode)] {
            // Passing the shared text lets the returned Apply keep it without a copy, as the one
            // for MatchThreeConfig does.
            decoded->apply = decode(std::shared_ptr<const std::string>(text), decoded->error);
        },
        [self, decoded, change, step, loaded] {
            SceneLoader* loader = self.get();
            if (!loader) return;
            std::optional<std::string> error;
            if (!decoded->apply)
                error = decoded->error;
            else
                error = decoded->apply(*loader);
            // Frees the text or table that Apply captured now, and not only when the last holder
            // of `decoded` goes.
            decoded->apply = nullptr;
            if (error) {
                LogUtil::LogError("SceneLoader--" + step + ": " + *error);
                change->Fail(step);
                return;
            }
            loader->*loaded = true;
        });
    // Waits for either outcome; without the second test a decoding error would sit here until the
    // time limit. A result that comes after the limit still installs the table and sets the flag,
    // which serves the next change.
    plat::Task wait = Await(
        change, step, [this, change, loaded] { return this->*loaded || change->failedStep.has_value(); });
    co_await std::move(wait);
    StopwatchHelper::StopStopwatch("SceneLoader--" + step);
}

plat::Task SceneLoader::PreloadMatchThreeConfig(std::shared_ptr<Change> change) {
    return PreloadDecoded(
        std::move(change), "MatchThreeConfig", "PreloadMatchThreeConfig",
        [](std::shared_ptr<const std::string> text, std::string& error) -> Apply {
            // The worker checks only the encoding. The text then goes unchanged to
            // SetMatchThreeConfig on the main thread, and an error from there fails the step. If
            // that function is not set, the table counts as loaded.
            if (!IsUtf8(*text)) {
                error = "MatchThreeConfig is not UTF-8";
                return nullptr;
            }
            return [text](SceneLoader& loader) -> std::optional<std::string> {
                if (!loader.flow_.SetMatchThreeConfig) return std::nullopt;
                return loader.flow_.SetMatchThreeConfig(*text);
            };
        },
        &SceneLoader::_hasLoadMatchThreeConfig);
}

plat::Task SceneLoader::PreloadFishBezierData(std::shared_ptr<Change> change) {
    return PreloadDecoded(
        std::move(change), "FishBezierConfig", "PreloadFishBezierData",
        [](std::shared_ptr<const std::string> text, std::string& error) -> Apply {
            auto table = DecodeFishBezier(*text, error);
            if (!table) return nullptr;
            // The shared_ptr lets this const lambda move the table out instead of copying it. It
            // can thus be applied once, which is all that PreloadDecoded does.
            return [table = std::make_shared<FishBezierTable>(std::move(*table))](
                       SceneLoader& loader) -> std::optional<std::string> {
                if (loader.flow_.SetFishBezierDatas) loader.flow_.SetFishBezierDatas(std::move(*table));
                return std::nullopt;
            };
        },
        &SceneLoader::_hasLoadFishBezier);
}

plat::Task SceneLoader::PreloadMapLevelPos(std::shared_ptr<Change> change) {
    return PreloadDecoded(
        std::move(change), "MapLevelPos", "PreloadMapLevelPos",
        [](std::shared_ptr<const std::string> text, std::string& error) -> Apply {
            auto infos = DecodeMapLevelPos(*text, error);
            if (!infos) return nullptr;
            return [infos = std::make_shared<ChapterHelper::MapInfoTable>(std::move(*infos))](
                       SceneLoader&) -> std::optional<std::string> {
                // Goes to ChapterHelper and not to flow_, and reports no error; only the decoding
                // can fail this step. The table is moved out, as with the fish curves.
                ChapterHelper::SetMapInfos(std::move(*infos));
                return std::nullopt;
            };
        },
        &SceneLoader::_hasLoadMapLevelPos);
}

// The order matters: both tables are installed and the assets loaded before InitBattle gets the
// level. The failure tests in between keep a change that has already failed from starting a
// battle.
plat::Task SceneLoader::PreLoadBattleResources(std::shared_ptr<Change> change, EnterBattleData data) {
    StopwatchHelper::StartStopwatch("SceneLoader--PreLoadBattleResources");
    // The flag lives in the loader and not in the change, so the second battle skips this.
    if (!_hasLoadMatchThreeConfig) {
        plat::Task config = PreloadMatchThreeConfig(change);
        co_await std::move(config);
    }
    if (change->failedStep) co_return;
    if (!_hasLoadFishBezier) {
        plat::Task curves = PreloadFishBezierData(change);
        co_await std::move(curves);
    }
    if (change->failedStep) co_return;
    LogUtil::LogFormat("SceneLoader--PreLoadBattleResources,assets.Count:{0}", BattleAssets().size());
    plat::Task assets = LoadGroup(change, BattleAssets(), std::string("Page_Battle"));
    co_await std::move(assets);
    if (change->failedStep) co_return;
    // A level outside every chapter has no background of its own: it gets none.
    if (const ConfigChapter* chapter = ChapterHelper::GetChapterCongfigWithLevelId(data.LevelId)) {
        const ConfigChapterDetail* detail =
            ConfigUtil::ConfigChapterDetailData().Find(chapter->ChapterDetailId);
        if (detail && !detail->BattleBgName.empty()) {
            LogUtil::Log("SceneLoader--load battle background " + detail->BattleBgName);
            plat::Task bg = LoadGroup(change, {detail->BattleBgName}, std::string("Page_Battle"));
            co_await std::move(bg);
            if (change->failedStep) co_return;
        }
    }
    auto ready = std::make_shared<bool>(false);
    if (flow_.InitBattle) {
        flow_.InitBattle(data, [ready, change](SceneFlowServices::Error error) {
            if (error) {
                LogUtil::LogError("SceneLoader--BattleManager.InitData: " + *error);
                change->Fail("BattleManager.InitData");
            }
            *ready = true;
        });
    } else {
        LogUtil::LogError("SceneLoader--no battle controller to start");
        change->Fail("BattleManager.InitData");
    }
    // Without a controller the failure is already recorded, so this returns at once. An error from
    // InitBattle ends the wait as well.
    plat::Task wait = Await(change, std::string("BattleManager.InitData"),
                            [ready, change] { return *ready || change->failedStep.has_value(); });
    co_await std::move(wait);
    StopwatchHelper::StopStopwatch("SceneLoader--PreLoadBattleResources");
}

plat::Task SceneLoader::PreLoadCityResources(std::shared_ptr<Change> change) {
    UserDataManager* user = UserDataManager::instance();
    std::int32_t level = user ? user->GetLastChallengeLevelId() : 1;
    // The last challenged level chooses the background unless it is below 1 or the head still has
    // to move. Then the highest unlocked level does, capped at the last one there is: with 100
    // levels and 101 unlocked it is 100. Without user data it is level 1.
    if (user && (level < 1 || user->GetNeedMoveHeadFlag()))
        level = std::min(ChapterHelper::MaxLevelId(), user->GetUserData().MaxUnlockLevelId());
    const ConfigChapter* chapter = ChapterHelper::GetChapterCongfigWithLevelId(level);
    // A content-pack chapter that is not installed shows the first chapter's background.
    if (chapter && CommonHelper::CheckDlcRes(chapter->Id) && !CommonHelper::CheckDlcEnable(chapter->Id))
        chapter = ChapterHelper::GetChapterCongfigWithLevelId(1);
    const ConfigChapterDetail* detail =
        chapter ? ConfigUtil::ConfigChapterDetailData().Find(chapter->ChapterDetailId) : nullptr;
    // A background that fails to load does not fail the change, because PreloadCityBg keeps a
    // Change of its own.
    if (detail) {
        plat::Task bg = PreloadCityBg(detail->CitySpineName, detail->CityBgName);
        co_await std::move(bg);
    }
    if (!_hasLoadMapLevelPos) {
        plat::Task map = PreloadMapLevelPos(change);
        co_await std::move(map);
    }
    if (change->failedStep) co_return;
    plat::Task assets = LoadGroup(change, CityAssets(), std::string("Page_City"));
    co_await std::move(assets);
}

// Either name can be empty and is then left out. The callback runs in any case, even with nothing
// to load or after a time-out, so it tells that the attempt is over and not that the assets are
// there.
plat::Task SceneLoader::PreloadCityBg(std::string spineName, std::string bgName, Callback callback) {
    std::vector<std::string> names;
    if (!spineName.empty()) names.push_back(spineName);
    if (!bgName.empty()) names.push_back(bgName);
    if (!names.empty()) {
        LogUtil::Log("SceneLoader--PreloadCityBg " + spineName + " " + bgName);
        // Only receives the time-out mark that LoadGroup may set; nothing reads it afterwards.
        auto change = std::make_shared<Change>();
        plat::Task load = LoadGroup(change, names, std::string("Page_City"));
        co_await std::move(load);
        LogUtil::Log("SceneLoader--PreloadCityBg complete!");
    }
    if (callback) callback();
}

// Belongs to no scene change, so it brings its own Change and does not look at its outcome. The
// callback runs even when assets are missing or late, so whoever waits for it is not held up for
// good.
plat::Task SceneLoader::PreloadPermanentRes(Callback callback) {
    StopwatchHelper::StartStopwatch("SceneLoader--PreloadPermanentRes");
    auto change = std::make_shared<Change>();
    plat::Task load = LoadGroup(change, PermanentAssets(), std::string("permanentRes"));
    co_await std::move(load);
    // Shader variants have nothing to warm up here: the renderer builds its programs at start.
    StopwatchHelper::StopStopwatch("SceneLoader--PreloadPermanentRes");
    if (callback) callback();
}

}  // namespace m3
