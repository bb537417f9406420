/*
 * Runs the whole game for one call: it checks the options, builds a platform on a clock, loads the
 * configuration and adds the launcher's component to the first scene, then steps frames until a
 * quit, or the frame limit if one is set. The application object is made inside the loop, once the
 * launcher has opened the start scene, and the last links to it are tied in later frames as their
 * objects appear. Much of the state is process-wide (configuration, channel settings, vendor keys,
 * paths, tables), so the end of a run resets it after the platform is gone.
 */
#include "app/GameApp.h"

#include "app/GamePrompts.h"
#include "app/GameSound.h"

#include "battle/BattleEngine.h"
#include "battle/BattleHelper.h"
#include "battle/BattleTypes.h"
#include "launcher/ContentManagerTypes.h"
#include "launcher/HotfixStarter.h"
#include "launcher/HotfixStaterUI.h"
#include "pages/city/CityPageTypes.h"
#include "pages/city/Page_City.h"
#include "pages/events/EventPageTypes.h"
#include "pages/events/battle_pass/BattlePassPageTypes.h"
#include "pages/level/LevelPageTypes.h"
#include "pages/profile/ProfileTypes.h"
#include "pages/rewards/RewardWidgetTypes.h"
#include "pages/store/StoreTypes.h"
#include "sdk/hub/SdkKeys.h"
#include "shell/MyGameInitializer.h"
#include "shell/PicDownLoadManager.h"
#include "shell/ShellBattlePassPages.h"
#include "shell/ShellEventPages.h"
#include "shell/ShellTeamPages.h"
#include "shell/ShellTypes.h"
#include "team/pages/Sol_TeamChatPar.h"
#include "team/pages/TeamPageTypes.h"

#include "data/ConfigTables.h"
#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "resources/ResourceManager.h"
#include "resources/ResourcesTypes.h"
#include "ui/effects/EffectLoader.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"

#include "core/CoreTypes.h"
#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/files/FileCodec.h"
#include "core/files/PathTool.h"

#include "platform/Platform.h"
#include "platform/app/CodeModule.h"
#include "platform/res/Asset.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/BuiltinStore.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/storage/FileReader.h"
#include "platform/time/ClockSource.h"
#include "platform/time/VirtualClock.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace m3::app {

namespace {

// The virtual clock moves by this much a frame, so 60 frames make one second of game time however
// long they take to draw.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Hands the code back unchanged, so that a caller can print the message and leave in one return
// statement.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "match3: %s\n", message.c_str());
    return code;
}

// Gives nothing both when the store has no such entry and when the entry is not a text asset, so
// callers need only one test before they try another name.
std::optional<std::string> builtinText(plat::AssetSystem& assets, std::string_view name) {
    auto asset = assets.builtin().load(name, plat::AssetKind::TextAsset);
    if (!asset) return std::nullopt;
    const auto* text = dynamic_cast<const plat::TextAsset*>(asset.value().get());
    if (text == nullptr) return std::nullopt;
    return text->text();
}

// The shipped configuration, with the router's address and the network switched on when given.
plat::Result<> loadConfig(plat::AssetSystem& assets, const GameOptions& options) {
    std::optional<std::string> text = builtinText(assets, "config/gameconfig");
    if (!text) text = builtinText(assets, "gameconfig");
    if (!text) return plat::makeError("the shipped data holds no \"gameconfig\"");
    // With exceptions off, text that does not parse comes back as a discarded value, which is not
    // an object either; the one test below therefore covers broken JSON as well as a JSON array or
    // number.
    nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
    if (!config.is_object()) return plat::makeError("the shipped \"gameconfig\" does not read");
    if (!options.router.empty()) {
        config["RouterUrl"] = options.router;
        config["EnableNetwork"] = true;
    }
    GameConfig::ResetCurrent();
    // The changed JSON is written out as text again, so GameConfig reads the router's address in
    // the same way as the shipped values.
    return GameConfig::LoadCurrent(config.dump(), "gameconfig");
}

// The channel settings from the built-in store, where the shipped configuration lies.
class BuiltinChannelSettingsLoader : public ChannelSettingsLoader {
public:
    explicit BuiltinChannelSettingsLoader(plat::AssetSystem& assets) : assets_(assets) {}
    std::optional<std::string> LoadText(std::string_view name) override {
        // The same two steps as for the game's configuration: the name under "config/" wins, and
        // the bare name is tried only when that gives no text.
        if (auto text = builtinText(assets_, "config/" + std::string(name))) return text;
        return builtinText(assets_, name);
    }

private:
    plat::AssetSystem& assets_;
};

// The deployment's vendor keys into the channel settings: the named file must read; the data
// folder's is optional. Without keys the trackers never start.
plat::Result<> loadSdkKeys(const GameOptions& o) {
    // Keys are process-wide, so those of an earlier run are dropped first; otherwise a run without
    // a key file would go on with them.
    SdkKeys::Install(nullptr);
    const bool named = !o.sdkKeys.empty();
    const std::filesystem::path path = named ? o.sdkKeys : o.data / std::string(SdkKeys::kFileName);
    std::error_code error;
    // Only the data folder's file may be absent. A named file skips this test and goes on to the
    // load, whose error ends the run. The error_code form keeps a path that cannot be examined
    // from throwing; it counts as absent.
    if (!named && !std::filesystem::exists(path, error)) return {};
    plat::Result<SdkKeys> keys = SdkKeys::LoadFile(path.string());
    if (!keys) return plat::makeError("the vendor keys: " + keys.error());
    // The keys must be applied before the next line, which moves them out of the result.
    if (ChannelSettings* settings = ChannelSettings::Instance()) keys.value().ApplyTo(*settings);
    SdkKeys::Install(std::make_shared<const SdkKeys>(std::move(keys).value()));
    return {};
}

// The window's scale: the whole screen on the display's usable area, never above 1.
float windowScale(int width, int height) {
    // The usable area can only be asked for while SDL's video part is up. When it does not start,
    // or the area is unknown, the scale is one half.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0.5f;
    SDL_Rect area{};
    float scale = 0.5f;
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0) {
        // The smaller ratio decides, so both sides fit, and the 0.95 leaves a margin. For a
        // 1080x1920 screen on a usable area of 1920x1040 the ratios are about 1.69 and 0.51, so
        // the scale is about 0.51 and the window roughly 556x988.
        scale = std::min({1.0f, 0.95f * static_cast<float>(area.w) / static_cast<float>(width),
                          0.95f * static_cast<float>(area.h) / static_cast<float>(height)});
    }
    // SDL counts the starts of a subsystem, so this undoes only the start made above and does not
    // close video for another user of it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::max(scale, 0.1f);
}

// A clock the app drives: the virtual one steps 1/60 s a frame; the system one runs on its own.
class FrameClock {
public:
    // The clock is filled in as a VirtualClock before its ownership moves to the base pointer; the
    // plain pointer kept beside it is what step() uses to advance it.
    explicit FrameClock(bool fixed) {
        if (fixed) {
            auto clock = std::make_unique<plat::VirtualClock>();
            clock->setUtc(plat::SystemClock().utcNow());  // the server's day, not the epoch's
            virtual_ = clock.get();
            clock_ = std::move(clock);
        } else {
            clock_ = std::make_unique<plat::SystemClock>();
        }
    }
    plat::ClockSource& source() { return *clock_; }
    void step() {
        if (virtual_ != nullptr) virtual_->advance(kFrameSeconds);
    }
    bool fixed() const { return virtual_ != nullptr; }

private:
    std::unique_ptr<plat::ClockSource> clock_;
    // Not owned: it points into clock_, and is null when the system clock runs. That null is also
    // how fixed() tells the two kinds apart.
    plat::VirtualClock* virtual_ = nullptr;
};

// The localisation's texts: the config tables' language rows, read once the tables are there.
MyLocalizeHandler::LanguageLookup languageTable() {
    // The lambda captures nothing and looks the row up at each call, so it can be handed over
    // before the tables are read. An unknown key gives no value, while a language without a case
    // of its own gets the English column.
    return [](std::string_view key, ELanguageType column) -> std::optional<std::string> {
        const ConfigLanguage* row = ConfigUtil::ConfigLanguageData().Find(std::string(key));
        if (row == nullptr) return std::nullopt;
        switch (column) {
            case ELanguageType::Zh_cn: return row->zhcn;
            case ELanguageType::Es: return row->es;
            case ELanguageType::Fr: return row->fr;
            case ELanguageType::De: return row->de;
            case ELanguageType::It: return row->it;
            case ELanguageType::Pt: return row->pt;
            case ELanguageType::Ru: return row->ru;
            default: return row->en;
        }
    };
}

}  // namespace

void registerGameTypes(plat::TypeRegistry& types) {
    registerCoreTypes(types);
    registerResourcesTypes(types);
    ui::registerWindowTypes(types);
    registerInputAndListTypes(types);
    ui::registerTextTypes(types);
    ui::registerLocalizeHandler(types);
    ui::registerOverlayTypes(types);
    registerBattleTypes(types);
    registerShellTypes(types);
    registerShellStartUpTypes(types);
    registerShellPages(types);
    registerRewardWidgetTypes(types);
    team::registerTeamChatWidgetTypes(types);
    registerStoreTypes(types);
    registerLevelPageTypes(types);
    launcher::registerContentManagerTypes(types);
    registerCityWidgetTypes(types);
    registerCityPage(types);
    team::registerTeamPageTypes(types);
    events::registerEventPageTypes(types);
    events::registerBattlePassPageTypes(types);
    registerProfileTypes(types);
    // These calls take no registry. InstallGamePrompts sets one static object, so registering the
    // types a second time, for another platform, sets the same object again.
    InstallShellTeamPages();
    InstallShellEventPages();
    InstallShellBattlePassPages();
    InstallGamePrompts();
}

void registerGameTypes(plat::Platform& platform) {
    registerGameTypes(platform.types());
    // Effect templates (the battle's particles, the pages' effects) name ParticleEntity.
    RegisterEffectTemplateTypes(platform.ui());
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as not set. With DISPLAY empty and
        // WAYLAND_DISPLAY filled, the second one still gives true.
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

// The checks up to the certificate file need no platform, so they come first. From the clock on,
// the order matters: types before assets are used, configuration before the launcher, and the
// launcher before the first frame.
int GameApp::run(const FrameHook& hook) {
    const GameOptions& o = options_;
    if (!o.headless && !hasDisplay())
        return fail(kExitBadUse,
                    "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on; "
                    "--headless runs without one");
    std::error_code error;
    if (!std::filesystem::is_regular_file(o.shipped / "Resources" / "builtin.index.json", error))
        return fail(kExitFailed, o.shipped.string() + ": no packed data here (m3pack --out writes it)");
    // The command line refuses an empty value and gameMain fills in a folder, so this catches a
    // GameApp built directly from options without one.
    if (o.data.empty()) return fail(kExitBadUse, "--data names no folder");
    std::filesystem::create_directories(o.data, error);
    // An existing folder is no error for create_directories; the second test makes sure that the
    // path really is a folder.
    if (error || !std::filesystem::is_directory(o.data))
        return fail(kExitFailed, o.data.string() + ": not a folder that can be made");
    if (!o.caFile.empty() && !std::filesystem::is_regular_file(o.caFile, error))
        return fail(kExitBadUse, o.caFile.string() + ": no such certificate file");

    // Headless runs have fixed steps even without --fixed-step. The clock is declared before the
    // platform, which is given a reference to it, so that it is destroyed later.
    FrameClock clock(o.headless || o.fixedStep);
    plat::PlatformOptions platformOptions;
    // Both paths are made absolute here, so a later change of the working directory does not move
    // the player's folder or the shipped data.
    platformOptions.persistentDataPath = std::filesystem::absolute(o.data);
    platformOptions.streamingAssetsPath = std::filesystem::absolute(o.shipped);
    platformOptions.echoLog = true;
    auto platform = std::make_unique<plat::Platform>(clock.source(), platformOptions);
    const AppPlatform::Scope scope(*platform);
    platform->net().setPollMillis(clock.fixed() ? 0 : 5);
    if (!o.caFile.empty()) platform->net().setCaFile(o.caFile);
    registerGameTypes(*platform);

    // One asset system a run: the loader, the launcher and the resource manager share its index.
    const auto assets = std::make_shared<plat::AssetSystem>(
        *platform, plat::AssetSystemOptions{platformOptions.streamingAssetsPath / "Resources", {}, 1});
    if (plat::Result<> config = loadConfig(*assets, o); !config) return fail(kExitFailed, config.error());
    ChannelSettings::ResetInstance();
    // The loader must be set before loadSdkKeys, which asks for the channel settings' instance to
    // apply the keys to it.
    ChannelSettings::SetLoader(std::make_unique<BuiltinChannelSettingsLoader>(*assets));
    if (plat::Result<> keys = loadSdkKeys(o); !keys) return fail(kExitFailed, keys.error());
    if (plat::Result<> paths = PathTool::Init(platformOptions.persistentDataPath.string(),
                                              platformOptions.streamingAssetsPath.string());
        !paths)
        return fail(kExitFailed, paths.error());
    BattleEngine::SetDefaultSeed(o.seed);
    // Tables that do not decode are logged by the lookups; the game goes on without them.
    if (plat::Result<> keys = FileDecoder::LoadKeyFolder((o.tables / "keys").string()); !keys)
        std::fprintf(stderr, "match3: the config tables' keys: %s\n", keys.error().c_str());
    ConfigUtil::SetSource(std::make_shared<TableFolderSource>(o.tables));

    // The game's code module: the built-in one, whose scene handler takes the start-scene bundle.
    plat::CodeModuleRuntime modules;
    modules.addBuiltin(std::string(plat::CodeModuleRuntime::kGameCode))
        .addType("SceneHandler")
        .addStaticField("FirstSceneBundle", [](const std::any& value) {
            // The pointer form of any_cast gives null for another type, so a value that is not a
            // bundle leaves FirstSceneBundle as it was instead of throwing.
            if (const auto* bundle = std::any_cast<plat::BundlePtr>(&value))
                ui::SceneHandler::FirstSceneBundle() = *bundle;
        });
    ResourceManager::instance()->SetAssetSystem(assets);
    {
        plat::Node& root = platform->scenes().activeScene().createRoot("HotfixStarter");
        // The launcher gets plain pointers to the asset system and to the local module runtime;
        // both therefore have to live through the frame loop.
        root.addComponent<launcher::HotfixStarter>().Configure({assets.get(), std::nullopt, {}, &modules});
    }
    // The loading screen from the first frame on, until the game's start-up takes it down.
    if (auto screen = plat::FileReader::read(platformOptions.streamingAssetsPath / "Resources" /
                                             launcher::HotfixStaterUI::kTemplateFile)) {
        launcher::HotfixStaterUI::Create(*platform, screen.value());
    } else {
        std::fprintf(stderr, "match3: no loading screen: %s\n", screen.error().c_str());
    }

    // A run that draws lays its text out with the fonts it draws with (else glyphs overlap); the
    // platform's measurer shares them, so they last as long as the platform.
    std::shared_ptr<plat::SdlFonts> fonts;
    // Both users of fonts rely on this condition: the window, and the headless screenshot after
    // the loop, which dereferences the pointer. A headless run without a picture leaves it null
    // and reaches neither.
    if (!o.headless || !o.screenshot.empty()) fonts = plat::layOutWithSdlFonts(*platform);
    std::unique_ptr<plat::SdlWindow> window;
    if (!o.headless) {
        const float scale = windowScale(platform->app().screenWidth(), platform->app().screenHeight());
        window = std::make_unique<plat::SdlWindow>(*platform, *fonts, "match3", scale);
        if (!window->ok()) return fail(kExitBadUse, "no window: " + window->error());
        openSound(*platform);
    }

    const auto codec = std::make_shared<plat::SdlPictureCodec>();
    // Each flag marks a step that is done once. Until its object exists the step is simply tried
    // again in the next frame, as the objects come up while frames run and not at a known frame.
    bool gameMade = false;
    bool codecSet = false;
    bool languageSet = false;
    bool screenCloserSet = false;
    using Steady = std::chrono::steady_clock;
    Steady::time_point next = Steady::now();
    if (hook) hook(*platform, 0);
    while (!platform->app().isQuitRequested()) {
        // The clock moves before the frame, so with fixed steps the first frame already sees 1/60
        // s gone by. On the system clock this does nothing.
        clock.step();
        if (window) window->pumpEvents();
        platform->runFrame();
        ++framesRun_;
        // The launcher has opened the start scene: the application object comes up on it.
        if (!gameMade && platform->scenes().activeScene().name() == launcher::HotfixStarter::kStartScene) {
            gameMade = true;
            // The application object and the start scene's root canvas, which holds the overlays
            // and pages, live on across every later scene.
            plat::SceneManager& scenes = platform->scenes();
            plat::Node& game = scenes.activeScene().createRoot("GameManager");
            if (plat::Node* canvas = scenes.activeScene().findByName(GameManager::kRootCanvasName))
                scenes.dontDestroyOnLoad(*canvas);
            scenes.dontDestroyOnLoad(game);
            // The component is added last, when its node and the canvas, if there is one, are
            // already marked to outlive a change of scene.
            game.addComponent<GameManager>();
        }
        if (!screenCloserSet && gameMade) {
            const GameManager* game = GameManager::instance();
            // A missing manager, a null initializer and one of another type all end up as null
            // here, and the next frame tries again.
            if (auto* start = game ? dynamic_cast<MyGameInitializer*>(game->Initializer()) : nullptr) {
                start->SetStartScreenCloser([] {
                    // The closer runs later, when the screen may be gone already or may never have
                    // been made because its template did not read; hence the test at the time of
                    // the call.
                    if (launcher::HotfixStaterUI::inst != nullptr)
                        launcher::HotfixStaterUI::inst->DestroySelf();
                });
                screenCloserSet = true;
            }
        }
        if (!languageSet && gameMade) {
            const GameManager* game = GameManager::instance();
            if (auto* localize = game ? dynamic_cast<MyLocalizeHandler*>(game->Localize()) : nullptr) {
                // Set once the localisation object exists; the lookups themselves go to ConfigUtil
                // at the time a text is asked for.
                localize->SetLanguageTable(languageTable());
                languageSet = true;
            }
        }
        if (!codecSet) {
            // Unlike the two steps above, this one does not wait for gameMade; the picture
            // manager's own instance is the only condition.
            if (PicDownLoadManager* pictures = PicDownLoadManager::instance()) {
                pictures->SetPictureCodec(codec);
                codecSet = true;
            }
        }
        if (window) window->present();
        if (hook) hook(*platform, framesRun_);
        // Tested after the hook, so the hook sees the last frame too: with a limit of 3 it is
        // called for frames 0, 1, 2 and 3. Leaving here also skips the wait below.
        if (o.frames && framesRun_ >= *o.frames) break;
        // The wait applies to the system clock, and to fixed steps only when a paced window shows
        // them. A headless run never waits, so its frames go by as fast as they can be worked out.
        if (!clock.fixed() || (window && o.paced)) {
            // Deadlines are 16667 microseconds apart, 1/60 s rounded. A frame that took 10 ms
            // sleeps for about 6.7 ms; one that took 30 ms does not sleep and restarts the
            // schedule from now, so a slow frame is not followed by a burst of fast ones.
            next += std::chrono::microseconds(16667);
            const Steady::time_point now = Steady::now();
            if (next > now)
                std::this_thread::sleep_for(next - now);
            else
                next = now;
        }
    }

    // A picture that cannot be written changes only the exit code. The shutdown below still runs,
    // so the player's archive is written all the same.
    int code = kExitDone;
    if (!o.screenshot.empty()) {
        // The picture is taken while the platform and the window still exist; without a window the
        // platform's scene is drawn with the fonts made above.
        if (window) {
            if (!window->savePng(o.screenshot))
                code = fail(kExitFailed, o.screenshot.string() + ": not written");
        } else {
            if (plat::Result<> shot = plat::screenshot(*platform, *fonts, o.screenshot); !shot)
                code = fail(kExitFailed, shot.error());
        }
    }
    // The quit hooks write the archive; the platform's end writes the settings.
    if (GameManager* game = GameManager::instance()) game->QuitGame();
    // The window was built on references to the platform and the fonts, so it has to go first.
    window.reset();
    platform.reset();
    // Process-wide state is reset only after the platform has ended, so nothing the platform does
    // on its way out finds it missing. A later run in the same process then loads its own.
    GameConfig::ResetCurrent();
    ChannelSettings::ResetInstance();  // its loader reads this run's store
    SdkKeys::Install(nullptr);
    PathTool::Reset();
    ConfigUtil::Reset();
    FileDecoder::Reset();
    BattleEngine::SetDefaultSeed(std::nullopt);
    BattleHelper::ClearLevelRuntimeCache();  // read from this run's shipped data only
    return code;
}

int gameMain(const std::vector<std::string>& args, const std::filesystem::path& defaultShipped,
             const std::filesystem::path& tables) {
    GameOptions defaults;
    defaults.shipped = defaultShipped;
    defaults.tables = tables;
    // A HOME that is missing or empty leads to a folder relative to the working directory. Either
    // way the value is only a default, which --data replaces.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        defaults.data = std::filesystem::path(home) / ".local/share/match3";
    else
        defaults.data = "match3-data";
    ParsedArgs parsed = parseGameArgs(args, defaults);
    switch (parsed.outcome) {
        case ParsedArgs::Outcome::Help: std::fputs(gameUsage(), stdout); return kExitDone;
        case ParsedArgs::Outcome::Bad:
            return fail(kExitBadUse, parsed.error + " (match3 --help shows the usage)");
        case ParsedArgs::Outcome::Run: break;
    }
    GameApp app(std::move(parsed.options));
    return app.run();
}

}  // namespace m3::app
