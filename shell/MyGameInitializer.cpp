/*
 * Fills in the steps of the base start-up pipeline and ends by choosing the first scene. awake
 * settles the stored data, language and frame rate; the preload, table and after-resources steps
 * follow, and OnStartGame wires the services and calls CheckChangeScene, which reaches ChangeScene
 * directly or once the privacy page closes. Two members carry state between these steps: the
 * launch background, created and dropped in ShowLaunchBg, and the launcher's closer, used up on
 * its first call. Callbacks that fire later hold a Ref and test it, since this object may be gone
 * by then.
 */
#include "shell/MyGameInitializer.h"

#include "battle/BattlePoolHelper.h"
#include "battle/EnterBattleData.h"
#include "shell/IPrivacyConsent.h"
#include "shell/LaunchBgUI.h"
#include "shell/LoginPageServices.h"
#include "shell/SceneLoader.h"
#include "shell/ShellStartUpResources.h"
#include "shell/ShellTeamSocket.h"
#include "shell/ShellWiring.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "device/NotificationManager.h"
#include "net/address/CountryCodeHandler.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "ui/effects/ShowFPS.h"
#include "ui/framework/PermanentWindows.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/AutoCreateAttributes.h"
#include "core/app/GameManager.h"
#include "core/config/AppEnums.h"
#include "core/config/BuildTarget.h"
#include "core/config/ChannelSettings.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/EnumName.h"

#include "platform/base/Services.h"
#include "platform/device/SystemInfo.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

namespace m3 {
namespace {

// Asked with two different sources: the language check passes the channel of the game config, the
// scene choice the one of the channel settings.
bool IsRegionalChannel(EChannelType channel) {
    return channel == EChannelType::China || channel == EChannelType::WeChatMiniGame;
}

// Without a config the answer is release, so the frame rate display and the developer aids stay
// off.
EServerType ServerType() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config ? config->ServerType : EServerType::release;
}

// The channel of the channel settings asset (the launch background and the scene choice).
EChannelType SettingsChannel() {
    const ChannelSettings* settings = ChannelSettings::Instance();
    return settings ? settings->CurrentChannelType : EChannelType::AllSDK;
}

// Null without a game manager or a root canvas. The result serves as the parent for loaded
// objects; LoadFontAllChar needs a real node and checks for null.
plat::Node* RootCanvasNode() {
    const GameManager* game = GameManager::instance();
    plat::Canvas* canvas = game ? game->RootCanvas() : nullptr;
    return canvas ? &canvas->node() : nullptr;
}

}  // namespace

bool MyGameInitializer::IsReleaseBuild() {
#ifdef M3_RELEASE_BUILD
    return true;
#else
    return false;
#endif
}

// Both conditions must hold: a development build on the release server gets no aids, and neither
// does a release build on a test server. Both inputs are parameters, so the answer does not depend
// on the build that asks.
bool MyGameInitializer::DeveloperAidsAllowed(bool releaseBuild, EServerType serverType) {
    return !releaseBuild && serverType != EServerType::release;
}

// The order here is the order FindMarked returns. Entries are matched by registry name, and a name
// the registry does not know is skipped without a log line, so a spelling slip shows up only as a
// manager that is never made.
const std::vector<std::string_view>& MyGameInitializer::GameStartClasses() {
    static const std::vector<std::string_view> names = {
        "PermissionManager",  "PhotoManager",        "KeyEventManager", "DLCManager",
        "APKDownloadManager", "NotificationManager", "UIController",    "PicDownLoadManager",
        "SceneLoader",        "TimeManager",         "HttpWrapper",     "WebSocketWrapper",
        "AdsSDKManager",      "LoginSDKManager",     "PaySDKManager",   "RecordManager",
        "SDKManager",         "CustomGuideManager",  "GuideManager"};
    return names;
}

const std::vector<std::string_view>& MyGameInitializer::AfterResourcesClasses() {
    static const std::vector<std::string_view> names = {
        "ComponentPoolManager", "SpriteLoader", "DirtyWordsManager", "TeamManager", "UserDataManager"};
    return names;
}

const std::vector<std::string_view>& MyGameInitializer::PermanentWindowClasses() {
    static const std::vector<std::string_view> names = {
        "Permanent_AwardPreview",  "Permanent_BattleLoading", "Permanent_CircleLoading",
        "Permanent_FloatTips",     "Permanent_GoldenFinger",  "Permanent_Shade",
        "Permanent_SliderLoading", "Permanent_Tips",          "Permanent_FloatAwards"};
    return names;
}

// Seven fixed names, plus the log viewer as an eighth when the aids are allowed. OnStartGame
// instantiates the viewer under the same condition, so the two must change together.
std::vector<std::string> MyGameInitializer::PreloadAssets(bool releaseBuild, EServerType serverType) {
    std::vector<std::string> names = {
        "sfx_click",  "bgm_battle", "bgm_main", "DirtyWords", "ShaderVariantCollection",
        "LaunchBgUI", "Sol_Loading"};
    if (DeveloperAidsAllowed(releaseBuild, serverType)) names.emplace_back(kReporterName);
    return names;
}

const std::vector<std::string>& MyGameInitializer::PreloadBundles() {
    static const std::vector<std::string> names = {
        "common_icon.ab", "common_icon_rare.ab", "head.ab",  "loading.ab",  "props.ab",
        "target.ab",      "team_badge.ab",       "level.ab", "sol_award.ab"};
    return names;
}

// Merges the game's fixed order with what the registry marked. For a list A, B, C with B
// unregistered, and D and C marked, the result is A, C, D: A needs no marker, B is skipped, C
// keeps its listed place and D follows.
std::vector<const plat::TypeInfo*> MyGameInitializer::FindMarked(std::string_view marker) const {
    const std::vector<std::string_view>* listed = nullptr;
    if (marker == AutoCreateOnGameStartAttribute::Name) {
        listed = &GameStartClasses();
    } else if (marker == AutoCreateAfterResourcesInitAttribute::Name) {
        listed = &AfterResourcesClasses();
    } else if (marker == AutoCreateSingletonWindowAttribute::Name) {
        listed = &PermanentWindowClasses();
    }
    std::vector<const plat::TypeInfo*> marked = GameInitializer::FindMarked(marker);
    // A marker without a list of its own keeps the base result and its order.
    if (!listed) return marked;
    const plat::TypeRegistry& types = platform().types();
    std::vector<const plat::TypeInfo*> ordered;
    for (std::string_view name : *listed) {
        const plat::TypeInfo* type = types.byName(name);
        if (type) ordered.push_back(type);
    }
    for (const plat::TypeInfo* type : marked) {
        // The search keeps a type that is both listed and marked from appearing twice, which would
        // have it made twice.
        if (std::find(ordered.begin(), ordered.end(), type) == ordered.end()) ordered.push_back(type);
    }
    // A release build has no cheat overlay, whatever the server.
    if (IsReleaseBuild() && marker == AutoCreateSingletonWindowAttribute::Name)
        std::erase_if(ordered, [](const plat::TypeInfo* t) { return t->fullName() == kCheatOverlayName; });
    return ordered;
}

// ---- Creation ----

void MyGameInitializer::awake() {
    // The base runs first; the rest prepares stored state for the later steps. The order below
    // matters, because several calls read or write the same storage.
    GameInitializer::awake();
    // The launcher may hand another before the pipeline starts.
    SetStartUpResources(std::make_shared<ShellStartUpResources>());
    const GameConfig* config = GameConfig::TryCurrent();
    // Set ahead of the checks, which log as they run. An empty level leaves the logger as it is.
    if (config && !config->LogLevel.empty()) LogUtil::SetLogLevel(config->LogLevel);
    // Must come before the language check, the frame rate and the start counter: they work on
    // stored data, and a wipe after them would drop what they had just written.
    DoLocalDataDeleteCheck();
    DoLanguageCheck();
    LogUtil::Log("SystemInfo.graphicsDeviceName : " + platform().systemInfo().graphicsDeviceName);
    // A frame rate kept in storage wins over the default of 60. It is read after the possible
    // wipe, so a value saved for another server does not survive into this start.
    targetFps_ = MemoryHelper::ExistTempFps() ? MemoryHelper::GetTempFps() : kDefaultFps;
    MemoryHelper::DoSomeThingOnGameStart();
    BattlePoolHelper::Init();
    MemoryHelper::SetEnterGameTimes(MemoryHelper::GetEnterGameTimes() + 1);
    // Depends on the server type alone, not on the build. The component test avoids a second
    // display on the same node.
    if (ServerType() != EServerType::release && !node().getComponent<ShowFPS>())
        node().addComponent<ShowFPS>();
}

// Compares the router address stored at the last start with the configured one. With A stored and
// B configured, the archive and the stored values go and B is stored; the next start finds B equal
// to B and deletes nothing. A first start has no stored address and only records one.
void MyGameInitializer::DoLocalDataDeleteCheck() {
    LogUtil::Log("DoLocalDataDeleteCheck!!!");
    const std::optional<std::string> cached = MemoryHelper::GetServerURL();
    const GameConfig* config = GameConfig::TryCurrent();
    const std::string configured = config ? config->RouterUrl : std::string();
    LogUtil::Log("DoLocalDataDeleteCheck, cachedServerUrl = " + cached.value_or("") +
                 ",fileServerUrl = " + configured);
    if (cached && !cached->empty() && *cached != configured) {
        std::error_code error;
        std::filesystem::remove(PathTool::UserDataPath(), error);
        // A missing archive is not an error here: remove then returns false and leaves the code
        // clear. A real failure is logged, and the stored values are still deleted.
        if (error)
            LogUtil::LogError("DoLocalDataDeleteCheck: the archive was not deleted: " + error.message());
        MemoryHelper::DeleteAll();
        LogUtil::Log("DoLocalDataDeleteCheck, DeleteAll!!!");
    }
    // Written after DeleteAll, which would otherwise take the new address with it and leave the
    // next start nothing to compare.
    MemoryHelper::SetServerURL(configured);
}

// Three cases in order of strength: a regional channel forces Zh_cn on every start and overwrites
// a stored choice; elsewhere a stored choice is applied; with neither, English is taken and
// stored.
void MyGameInitializer::DoLanguageCheck() {
    GameManager* game = GameManager::instance();
    const GameConfig* config = GameConfig::TryCurrent();
    ELanguageType language = ELanguageType::English;
    if (config && IsRegionalChannel(config->ChannelType)) {
        language = ELanguageType::Zh_cn;
    } else if (MemoryHelper::IsSetLanguageType()) {
        const ELanguageType stored = MemoryHelper::GetLanguageType();
        if (game) game->SetLanguageType(stored);
        LogUtil::LogFormat("DoLanguageCheck,Has SetLanguageType,LanguageType = {0}",
                           std::string(NameOf(stored)));
        // Returns early because the choice is already in storage; falling through would replace it
        // with English.
        return;
    } else if (CountryCodeHandler* country = CountryCodeHandler::instance()) {
        // Asked so the answer is cached for later; English either way.
        (void)country->GetCountryCode();
    }
    // The manager gets the language for this run, the storage for the next one. Without a manager
    // the choice is still stored.
    if (game) game->SetLanguageType(language);
    MemoryHelper::SetLanguageType(language);
}

// Adds the game's names to the base lists and then lets the base count. The names go in first so
// that the total covers them. Nothing here clears the lists, so a second call would enter each
// name again.
void MyGameInitializer::CalculateTotalLoadResCount() {
    for (std::string& name : PreloadAssets(IsReleaseBuild(), ServerType())) _preloadAssetList.push_back(name);
    for (const std::string& name : PreloadBundles()) _preloadAssetbundleList.push_back(name);
    GameInitializer::CalculateTotalLoadResCount();
}

// Waits for the config tables and reports the step as one loaded unit. The count rises only after
// the await, so progress does not claim tables that are still loading.
plat::Task MyGameInitializer::InitTable() {
    StopwatchHelper::StartStopwatch("GameInitializer--InitTable");
    LogUtil::Log("GameInitializer--InitTable");
    plat::Task tables = ConfigUtil::Init();
    co_await std::move(tables);
    CompleteLoadResCount(1);
    StopwatchHelper::StopStopwatch("GameInitializer--InitTable");
}

// Holds start-up until the privacy consent is given where it is needed, then loads the channel
// settings. As a coroutine it waits frame by frame without blocking the main thread, so the dialog
// stays usable.
plat::Task MyGameInitializer::AfterInitResource() {
    StopwatchHelper::StartStopwatch("MyGameInitializer--AfterInitResource");
    LogUtil::Log("MyGameInitializer--AfterInitResource!!!");
    const GameConfig* config = GameConfig::TryCurrent();
    const EChannelType channel = config ? config->ChannelType : EChannelType::AllSDK;
    LogUtil::Log("MyGameInitializer--AfterInitResource,CurrentChannelType = " + std::string(NameOf(channel)));
    ResourceManager* resources = ResourceManager::instance();
    // Only China asks here, not the other regional channel. An acceptance already in storage skips
    // the dialog.
    if (channel == EChannelType::China && !MemoryHelper::CheckWhetherAcceptPrivacyInfo()) {
        // The consent dialog stores the acceptance and answers; start-up waits for it.
        plat::Node* dialog =
            resources ? resources->LoadGameObject(kPrivacyCNName, RootCanvasNode()) : nullptr;
        IPrivacyConsent* consent = dialog ? dialog->getComponent<IPrivacyConsent>() : nullptr;
        if (!consent) {
            // Nothing could ever answer: logged, and start-up goes on rather than hang.
            LogUtil::LogError(std::string("MyGameInitializer--AfterInitResource: no consent dialog ") +
                              kPrivacyCNName);
        } else {
            if (plat::Canvas* canvas = dialog->getComponent<plat::Canvas>()) {
                // Without the override the canvas would keep the sorting of its parent, and the
                // order of 20000 would have no effect.
                canvas->setOverrideSorting(true);
                canvas->setSortingOrder(kPrivacySortingOrder);
            }
            // The flag is shared between this coroutine and the dialog's callback. Either may
            // outlive the other, so a plain local captured by reference could be written after the
            // coroutine frame is gone.
            auto agreed = std::make_shared<bool>(false);
            // Agreement is the only thing that ends the wait; the loop has no time limit and looks
            // at the flag once a frame.
            consent->SetOnAgreed([agreed] { *agreed = true; });
            while (!*agreed) co_await plat::nextFrame();
        }
    }
    if (resources) {
        // The returned asset is not used here. SettingsChannel reads the settings through
        // ChannelSettings::Instance at the scene choice, so the load is awaited rather than left
        // running.
        plat::Task settings = resources->ILoadAssetAsync(std::string(ChannelSettings::kAssetName), {});
        co_await std::move(settings);
    }
    StopwatchHelper::StopStopwatch("MyGameInitializer--AfterInitResource");
}

// ---- Game start ----

bool MyGameInitializer::NeedForceUpdate() {
    // Reads the launcher's record without throwing. Each failure, such as no file, a size above
    // 1048576 bytes or broken JSON, answers false, so a damaged record cannot keep the player out
    // of the game.
    const std::string path = PathTool::HotfixInfoFile();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    // The launcher writes a small record; anything larger is not ours.
    if (std::filesystem::file_size(path, error) > (std::uintmax_t{1} << 20) || error) return false;
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json info = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, a parse failure gives a discarded value, which is not an object
    // and so ends here together with valid JSON of another shape.
    if (!info.is_object()) {
        LogUtil::LogError("MyGameInitializer--OnStartGame: HotfixInfoFile.json does not read");
        return false;
    }
    const auto flag = info.find("NeedForceUpdate");
    // Only a JSON boolean true counts. The number 1 or the string "true" answers false, and the
    // type test comes first because get<bool> throws on another type.
    return flag != info.end() && flag->is_boolean() && flag->get<bool>();
}

// Runs either the forced update or the normal start, never both. The update branch returns before
// any wiring or scene change, even if the page cannot be shown.
void MyGameInitializer::OnStartGame() {
    LogUtil::Log("MyGameInitializer--OnStartGame!!!");
    StopwatchHelper::StartStopwatch("MyGameInitializer--OnStartGame");
    if (NeedForceUpdate()) {
        LogUtil::Log("MyGameInitializer--OnStartGame,NeedForceUpdate!");
        // The start stops here: the player is told why and led to the store.
        if (ui::WindowHandler* windows = ui::WindowHandler::Current();
            windows != nullptr && platform().types().byName("Page_UpdateVersion")) {
            windows->ShowWindow("Page_UpdateVersion");
        } else {
            LogUtil::LogError("MyGameInitializer--OnStartGame: no Page_UpdateVersion to show");
        }
        StopwatchHelper::StopStopwatch("MyGameInitializer--OnStartGame");
        return;
    }
    ShellWiring* wiring = ShellWiring::instance();
    // An existing wiring component is reused; only the first start on this node adds one.
    if (!wiring) wiring = &node().addComponent<ShellWiring>();
    wiring->Wire();
    if (HttpWrapper* http = HttpWrapper::instance()) http->LoadActivityFromCache();
    LogUtil::Log("LoadReporter!!!");
    const bool aids = DeveloperAidsAllowed(IsReleaseBuild(), ServerType());
    if (aids) {
        if (ResourceManager* resources = ResourceManager::instance())
            resources->LoadGameObject(kReporterName, RootCanvasNode());
        // In a development build the cheat overlay was made with the other permanent windows, so
        // it is looked up by node name and shown rather than loaded. Off a release build but on
        // the release server it exists and this loop is not run.
        for (const plat::Ref<plat::Component>& window : PermanentWindows()) {
            const plat::Component* overlay = window.get();
            if (!overlay || overlay->node().name() != kCheatOverlayName) continue;
            // Show belongs to the overlay interface, which a plain component does not offer, so
            // the cast has to find it first.
            if (auto* shown = dynamic_cast<ui::ISingletonWindow*>(window.get())) shown->Show();
        }
    }
    LoadFontAllChar();
    StopwatchHelper::StopStopwatch("MyGameInitializer--OnStartGame");
    // Comes last because it may start a scene change, which relies on the wiring above. The
    // stopwatch is already stopped, so the scene change is not part of the measured time.
    CheckChangeScene();
}

// Builds one UTF-8 string of the characters in the ranges, both ends included. The encoder has
// branches for one, two and three bytes, enough up to 0xFFFF; a range beyond that would need a
// fourth.
std::string MyGameInitializer::FontOccupationGlyphs() {
    // Printable ASCII, Latin-1 and the Latin extensions, IPA and modifier letters, combining
    // marks, Greek and Cyrillic with their extensions, general punctuation, super- and
    // subscripts, currency signs, letter-like symbols, number forms, arrows and operators.
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0020, 0x007E}, {0x00A0, 0x024F}, {0x0250, 0x02FF}, {0x0300, 0x036F}, {0x0370, 0x03FF},
        {0x1F00, 0x1FFF}, {0x0400, 0x052F}, {0x2000, 0x206F}, {0x2070, 0x209F}, {0x20A0, 0x20CF},
        {0x2100, 0x214F}, {0x2150, 0x218F}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
    };
    std::string text;
    for (const auto& [first, last] : kRanges) {
        for (char32_t c = first; c <= last; ++c) {
            if (c >= 0x2028 && c <= 0x202E) continue;  // line breaks and direction marks
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                // Two bytes: 0x00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                // Three bytes: 0x20AC gives 0xE0 | 2 = 0xE2, then 0x80 | 2 = 0x82, then 0x80 |
                // 0x2C = 0xAC.
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return text;
}

// Puts a text of all the glyphs under the root canvas so that the font draws them now, during
// start-up, and not when a window first needs them.
void MyGameInitializer::LoadFontAllChar() {
    LogUtil::Log("LoadFontAllChar!!!");
    if (BuildTarget::IsIos) return;
    StopwatchHelper::StartStopwatch("LoadFontAllChar");
    plat::Node* root = RootCanvasNode();
    if (root == nullptr) {
        LogUtil::LogError("LoadFontAllChar: no root canvas");
        // The early exit stops the stopwatch too, so that each start has its stop.
        StopwatchHelper::StopStopwatch("LoadFontAllChar");
        return;
    }
    plat::Node& node = root->createChild(std::string(kFontOccupationName));
    auto& rect = node.addComponent<plat::RectTransform>();
    node.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    // Moves the text 5000 units up, out of the player's sight. It has to stay active for now, as
    // an inactive text would not be drawn.
    rect.setAnchoredPosition({0.0f, 5000.0f});
    auto& text = node.addComponent<plat::Text>();
    // Without a game manager or its localization the text keeps its default font.
    if (const GameManager* game = GameManager::instance(); game && game->Localize())
        text.setFont(game->Localize()->GetLocalizeFont());
    text.setFontSize(90);
    text.setText(FontOccupationGlyphs());
    auto& fitter = node.addComponent<plat::ContentSizeFitter>();
    fitter.horizontalFit = plat::FitMode::PreferredSize;
    fitter.verticalFit = plat::FitMode::PreferredSize;
    // The node can be destroyed within the second, for instance with its canvas. The Ref then
    // gives null and the callback does nothing, where a raw pointer would dangle.
    const plat::Ref<plat::Node> held(node);
    // Unscaled time lets the call come due even while the game's time scale is 0. The node is only
    // turned off, not destroyed.
    platform().calls().invoke(
        *this, "LoadFontAllChar", 1.0,
        [held] {
            if (plat::Node* n = held.get()) n->setActive(false);
        },
        plat::TimeBase::Unscaled);
    StopwatchHelper::StopStopwatch("LoadFontAllChar");
}

std::int64_t MyGameInitializer::GetServerTimestamp() {
    return ServerTimeManager::NowSeconds();
}

// Runs the launcher's closer at most once for each time it is set. CheckChangeScene and the end of
// a scene change both call this, and the later call finds nothing to do.
void MyGameInitializer::CloseStartScreen() {
    if (startScreenCloser_) {
        std::function<void()> closer = std::move(startScreenCloser_);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        // Doing this before the call also means that a closer which leads back here does not run
        // twice.
        startScreenCloser_ = {};
        closer();
    }
}

void MyGameInitializer::OnChangeSceneComplete() {
    CloseStartScreen();
}

// Chooses between going straight to the launch scene, going on to ChangeScene, and showing the
// privacy page first. If the page or the window handler is missing, it logs and goes on, since no
// close event would ever arrive.
void MyGameInitializer::CheckChangeScene() {
    // The background goes up before the start screen closes, so that no empty frame shows between
    // the two.
    ShowLaunchBg(true, 0, true);
    CloseStartScreen();
    SceneLoader* loader = SceneLoader::instance();
    const EChannelType channel = SettingsChannel();
    plat::Ref<MyGameInitializer> self(*this);
    // Regional channels take neither Page_Privacy nor the new player's battle: they go to the
    // launch scene whatever level is unlocked.
    if (IsRegionalChannel(channel)) {
        if (loader)
            loader->ChangeScene2Luanch(
                {},
                [self] {
                    if (MyGameInitializer* me = self.get()) me->OnChangeSceneComplete();
                },
                ELoadingType::None, 0.0f);
    } else if (MemoryHelper::CheckWhetherAcceptPrivacyInfo()) {
        ChangeScene();
    } else if (!platform().types().byName("Page_Privacy")) {
        // Without the page there is nothing to wait for.
        LogUtil::LogError("MyGameInitializer--CheckChangeScene: Page_Privacy does not exist; not shown");
        ChangeScene();
    } else {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current()) {
            // ChangeScene is tied to the closing of the page, so no scene loads while the terms
            // are open.
            windows->ShowWindow("Page_Privacy", {}, {},
                                ui::WindowCallback::bind(*this, "privacyClosed", [self] {
                                    if (MyGameInitializer* me = self.get()) me->ChangeScene();
                                }));
        } else {
            LogUtil::LogError("MyGameInitializer--CheckChangeScene: no window handler for Page_Privacy");
            ChangeScene();
        }
    }
    // Not a regional channel, so it has been through the privacy branches above; this call follows
    // at once and does not wait for an open page to close.
    if (channel == EChannelType::VRDA) {
        LogUtil::Log("MyGameInitializer--CheckChangeScene: UMPRequestInfo");
        LoginPageServices::Current().UMPRequestInfo();
    }
}

// Sends a returning player to the launch scene and a new one into battle, judged by the highest
// unlocked level. Without user data that level is 1.
void MyGameInitializer::ChangeScene() {
    UserDataManager* user = UserDataManager::instance();
    const std::int32_t highest = user ? user->GetUserData().MaxUnlockLevelId() : 1;
    LogUtil::LogFormat("StartGame--ChangeScene!!! MaxUnlockLevelId = {0}", highest);
    const std::int32_t threshold = SceneLoader::MaxGotoBattleLevelId();
    SceneLoader* loader = SceneLoader::instance();
    if (!loader) {
        LogUtil::LogError("StartGame--ChangeScene: no SceneLoader");
        return;
    }
    plat::Ref<MyGameInitializer> self(*this);
    auto done = [self] {
        if (MyGameInitializer* me = self.get()) me->OnChangeSceneComplete();
    };
    // Strictly greater: with a threshold of 5, level 6 leads to the launch scene and level 5 still
    // to the battle.
    if (highest > threshold) {
        loader->ChangeScene2Luanch({}, done, ELoadingType::None, 0.1f);
        return;
    }
    // Only the battle path takes the background away here, with the logo's closing animation; the
    // launch scene path leaves it up.
    ShowLaunchBg(false, 0, true);
    EnterBattleData data;
    data.LevelId = highest;
    loader->ChangeScene2Battle(data, done, ELoadingType::Battle, 1.5f);
    // Sent after the scene change is requested and without a callback, so the battle does not wait
    // for the log-in.
    if (HttpWrapper* http = HttpWrapper::instance()) http->RequestLogin(nullptr, false);
}

// ---- Launch background ----

void MyGameInitializer::ShowLaunchBg(bool isTrue, std::int32_t sortingOrder, bool isPlaySpine) {
    // Showing reuses a live background and creates one only when the Ref is empty or its object is
    // gone. Hiding ignores sortingOrder and does nothing without a background.
    LogUtil::LogFormat("MyGameInitializer--ShowLaunchBg,{0}--{1}--{2}", isTrue, sortingOrder, isPlaySpine);
    if (isTrue) {
        if (!launchBg_.get()) {
            ResourceManager* resources = ResourceManager::instance();
            plat::Node* made =
                resources ? resources->LoadGameObject(LaunchBgUI::kTemplateName, RootCanvasNode()) : nullptr;
            // The template carries the look; its class is added here, as a page's is.
            LaunchBgUI* bg = made ? made->getComponent<LaunchBgUI>() : nullptr;
            if (made && !bg) bg = &made->addComponent<LaunchBgUI>();
            if (!bg) {
                LogUtil::LogError("MyGameInitializer--ShowLaunchBg: no LaunchBgUI template");
                return;
            }
            launchBg_ = plat::Ref<LaunchBgUI>(*bg);
        }
        LaunchBgUI* bg = launchBg_.get();
        bg->node().setActive(true);
        if (plat::Canvas* canvas = bg->node().getComponent<plat::Canvas>()) {
            canvas->setOverrideSorting(true);
            canvas->setSortingOrder(sortingOrder);
        }
        if (isPlaySpine) bg->PlaySplashSpine();
        return;
    }
    LaunchBgUI* bg = launchBg_.get();
    if (!bg) return;
    if (isPlaySpine) {
        plat::Ref<MyGameInitializer> self(*this);
        // Remembers which background the animation belongs to. If another has been made by the
        // time it ends, the comparison fails and launchBg_ keeps the new one; otherwise the member
        // is cleared along with the destroyed node.
        plat::Ref<LaunchBgUI> kept = launchBg_;
        bg->PlayLogoSpineOut([self, kept] {
            if (LaunchBgUI* gone = kept.get()) gone->node().destroy();
            if (MyGameInitializer* me = self.get(); me && me->launchBg_.get() == kept.get())
                me->launchBg_ = {};
        });
        return;
    }
    // Without the animation the node goes at once, and the Ref is emptied so that the next show
    // builds a new one.
    bg->node().destroy();
    launchBg_ = {};
}

// ---- Log-out, overlays, back key ----

void MyGameInitializer::LogOut() {
    LogUtil::Log("MyGameInitializer--LogOut!!!");
    // Each service is optional and skipped when absent, so a log-out still reaches the others. The
    // wrapper is tested as well, because the behaviour can exist without one.
    if (WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
        socket && socket->Wrapper())
        socket->Wrapper()->ClearAllWebSocketData();
    if (NotificationManager* notifications = NotificationManager::instance()) notifications->Logout();
    if (HttpWrapper* http = HttpWrapper::instance()) http->Logout();
}

// Registers a new overlay with the window handler, whose collection HandleSystemBack asks. The
// window must also implement ISingletonWindow; one that does not is logged and left out, and so
// gets no back key from there.
void MyGameInitializer::OnPermanentWindowCreated(plat::Component& window) {
    ui::WindowHandler* handler = ui::WindowHandler::Current();
    auto* overlay = dynamic_cast<ui::ISingletonWindow*>(&window);
    if (!handler || !overlay) {
        LogUtil::LogError("MyGameInitializer: " + window.node().name() +
                          " is not an overlay the window handler keeps");
        return;
    }
    handler->Permanents().Add(window, *overlay);
}

// Passes the back key to the registered overlays and hands them the window handler, which they
// need to reach the pages. Without a handler the key is logged and dropped.
void MyGameInitializer::HandleSystemBack() {
    ui::WindowHandler* handler = ui::WindowHandler::Current();
    if (!handler) {
        LogUtil::LogError("HandleSystemBack错误,三种类型的响应窗口不应该都为空!");
        return;
    }
    handler->Permanents().HandleSystemBack(*handler);
}

}  // namespace m3
