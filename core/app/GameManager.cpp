/*
 * Brings the game up and then carries platform events to it. awake installs the platform, log,
 * paths and configuration; one frame after start, a task finds the root canvas, computes the
 * screen fit and creates the handlers, each stage needing the one before. From then on frame,
 * focus and pause events go out through guarded callback lists, and network request handlers are
 * switched on or off together. Three flags steer the flow: idle_ marks a surplus instance, wired_
 * says there is something to tear down, and startUpFailed_ keeps the start sequence from running.
 * onDestroy undoes the set-up in reverse, platform last.
 */
#include "core/app/GameManager.h"

#include "core/app/AppPlatform.h"
#include "core/app/INetworkRequestHandler.h"
#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace m3 {

namespace {

// __cxa_demangle returns a malloc'd buffer, or null on failure, so the text is copied into the
// string before the free; freeing null is harmless. A name that cannot be demangled is returned in
// its raw form.
std::string demangled(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

plat::LogLevel platformLevel(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Info: return plat::LogLevel::Info;
        case LogSeverity::Warning: return plat::LogLevel::Warning;
        case LogSeverity::Error: return plat::LogLevel::Error;
    }
    // Reached only by a value outside the enum, for example one cast from an integer; it is then
    // logged as an error.
    return plat::LogLevel::Error;
}

// Turns a null pointer into an empty Ref, so a handler that could not be made simply reads as
// absent.
template <class T>
plat::Ref<T> refOf(T* object) {
    return object ? plat::Ref<T>(*object) : plat::Ref<T>();
}

}  // namespace

// ---- Start-up ----

void GameManager::awake() {
    SingletonBehaviour::awake();
    if (!isRegisteredInstance()) {
        idle_ = true;  // the registered one runs the game; two would wire and start everything twice
        return;
    }
    // Remembers whether this instance did the installing: a platform that was already there is
    // left in place by onDestroy.
    ownsPlatform_ = AppPlatform::InstallIfNone(platform());
    // Set before the services start, so onDestroy also cleans up after a start-up that failed
    // halfway.
    wired_ = true;
    // A failure does not leave awake: full screen and the two subscriptions below still happen,
    // and start() is what refuses to go on.
    startUpFailed_ = !StartCoreServices();
    platform().app().setFullScreen(true);
    LogUtil::Log("GameManager Awake!!!");
    // Our log attaches no stack traces, so there is nothing to trim for info lines.
    platform().app().focusChanged().add(plat::Delegate<bool>::bind(*this, &GameManager::OnApplicationFocus));
    platform().app().pauseChanged().add(plat::Delegate<bool>::bind(*this, &GameManager::OnApplicationPause));
}

// Stops at the first failure and leaves what is already set up to StopCoreServices. The log writer
// comes first, so that the failures of the later steps have somewhere to go.
bool GameManager::StartCoreServices() {
    plat::Services& p = platform();
    plat::Log& log = p.log();
    // The lambda holds a reference to the platform's log, so the writer must be reset before the
    // platform goes away.
    LogUtil::SetWriter(
        [&log](LogSeverity severity, std::string_view text) { log.write(platformLevel(severity), text); });
    // The stopwatch counts in milliseconds while the platform clock gives seconds: 1.5 becomes
    // 1500.
    StopwatchHelper::SetClock([&time = p.time()] { return time.realtimeSinceStartup() * 1000.0; });

    const plat::Paths& paths = p.paths();
    if (plat::Result<> folders =
            PathTool::Init(paths.persistentDataPath().string(), paths.streamingAssetsPath().string());
        !folders) {
        LogUtil::LogError("GameManager: start-up stopped: " + folders.error());
        return false;
    }
    plat::Result<std::filesystem::path> file = paths.streamingFile(kGameConfigFile);
    if (!file) {
        LogUtil::LogError("GameManager: start-up stopped: " + file.error());
        return false;
    }
    // Must be asked before the load, which itself sets the current configuration. If one existed
    // already, this instance does not reset it at the end.
    ownsConfig_ = GameConfig::TryCurrent() == nullptr;
    // A failure is logged once by the reader, naming the file and the fault; nothing retries it.
    if (plat::Result<> config = GameConfig::LoadCurrentFromFile(file.value().string()); !config) return false;
    // Needs the loaded configuration, hence its place after the load.
    GameConfig::Current().ApplyLogLevel(p.prefs().getString(kLogLevelKey));
    return true;
}

// Logging is reset last, so anything the earlier resets report still has a writer.
void GameManager::StopCoreServices() {
    if (ownsConfig_) GameConfig::ResetCurrent();
    PathTool::Reset();
    StopwatchHelper::Reset();
    LogUtil::Reset();  // the writer points into this platform
}

void GameManager::start() {
    if (idle_ || startUpFailed_) return;
    startTask(StartSequence(), "GameManager.StartSequence");
}

plat::Task GameManager::StartSequence() {
    co_await plat::nextFrame();
    if (!InitRootCanvas()) {
        // Without the canvas neither the screen fit nor the handlers are made, so the whole start
        // ends here.
        startUpFailed_ = true;
        co_return;
    }
    InitScreenAdaptionArguments();
    InitHandlers();
}

bool GameManager::InitRootCanvas() {
    LogUtil::Log("InitRootCanvas!!!");
    if (rootCanvas_.alive()) return true;
    plat::SceneManager& scenes = platform().scenes();
    plat::Node* node = scenes.activeScene().findByName(kRootCanvasName);
    // The kept scene is searched only when the active one has no node of that name. A node found
    // without a Canvas on it is a failure, and the search does not go on.
    if (!node) node = scenes.keptScene().findByName(kRootCanvasName);
    plat::Canvas* canvas = node ? node->getComponent<plat::Canvas>() : nullptr;
    if (!canvas) {
        LogUtil::LogError("初始化Canvas失败,请在场景里添加一个名为RootCanvas的Canvas.");
        return false;
    }
    rootCanvas_ = plat::Ref<plat::Canvas>(*canvas);
    return true;
}

void GameManager::InitScreenAdaptionArguments() {
    LogUtil::Log("InitScreenAdaptionArguments!!!");
    // Written as "not greater than zero" so that NaN is refused along with zero and negatives;
    // both sizes are divisors below.
    if (!(BaseScreenWidth > 0.0f) || !(BaseScreenHeight > 0.0f)) {
        LogUtil::LogError("InitScreenAdaptionArguments: design size " + GString::ToText(BaseScreenWidth) +
                          "x" + GString::ToText(BaseScreenHeight) +
                          " refused; the screen fit stays 1080x1920 at scale 1");
        return;
    }
    const plat::Application& app = platform().app();
    fit_ = ComputeScreenFit(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()),
                            BaseScreenWidth, BaseScreenHeight);
    // The root canvas follows the same fit: matching the narrower ratio gives the fit scale, so its
    // rectangle is the extended design size on any screen.
    if (plat::Canvas* canvas = rootCanvas_.get()) {
        plat::Node& node = canvas->node();
        plat::CanvasScaler* scaler = node.getComponent<plat::CanvasScaler>();
        if (!scaler) scaler = &node.addComponent<plat::CanvasScaler>();
        scaler->setReferenceResolution({BaseScreenWidth, BaseScreenHeight});
        const float w = static_cast<float>(app.screenWidth()) / BaseScreenWidth;
        const float h = static_cast<float>(app.screenHeight()) / BaseScreenHeight;
        // A match of 0 follows the width, 1 the height. A 1080x2400 screen on a 1080x1920 design
        // gives w = 1 and h = 1.25, so the width decides.
        scaler->setMatchWidthOrHeight(w < h ? 0.0f : 1.0f);
        scaler->apply();
    }
}

// The smaller ratio becomes the fit scale, and the canvas grows along the other axis. 2160x2880 on
// a 1080x1920 design gives w = 2, h = 1.5: canvas 1440x1920, fitScale 1.5, bgScale 1.33, the extra
// factor a background needs to cover the screen. Equal ratios take the else branch with bgScale 1.
// The base sizes must be above zero; the caller checks that.
ScreenFit GameManager::ComputeScreenFit(float screenWidth, float screenHeight, float baseWidth,
                                        float baseHeight) {
    const float w = screenWidth / baseWidth;
    const float h = screenHeight / baseHeight;
    ScreenFit fit;
    if (w < h) {
        fit.canvasWidth = baseWidth;
        fit.canvasHeight = screenHeight / w;
        fit.fitScale = w;
        fit.bgScale = h / w;
    } else {
        fit.canvasWidth = screenWidth / h;
        fit.canvasHeight = baseHeight;
        fit.fitScale = h;
        fit.bgScale = w / h;
    }
    return fit;
}

void GameManager::InitHandlers() {
    LogUtil::Log("InitHandlers!!!");
    StopwatchHelper::StartStopwatch("InitHandlers");
    window_ = refOf(CreateHandler<WindowHandler>());
    http_ = refOf(CreateHandler<HttpClient>());
    audio_ = refOf(CreateHandler<AudioHandler>());
    vibrator_ = refOf(CreateHandler<VibratorHandler>());
    scene_ = refOf(CreateHandler<SceneHandler>());
    localize_ = refOf(CreateHandler<LocalizeHandler>());
    // Created after the other handlers, so they are already in place when its start-up steps run.
    initializer_ = refOf(CreateHandler<GameInitializer>());
    StopwatchHelper::StopStopwatch("InitHandlers");
}

// Adds one component to this manager's own node, its class picked from the type registry: first a
// subclass without the framework marker, then the first framework subclass, then B itself.
template <class B>
B* GameManager::CreateHandler() {
    const plat::TypeRegistry& types = platform().types();
    const plat::TypeInfo* base = types.find<B>();
    LogUtil::LogFormat("CreateHandler,{0}", base ? base->fullName() : demangled(typeid(B)));
    if (!base) {
        // Without its base in the registry no subclass can be registered either.
        LogUtil::LogError("CreateHandler: " + demangled(typeid(B)) +
                          " is not registered (registerCoreTypes); the framework base is used");
        return &node().addComponent<B>();
    }
    const std::vector<const plat::TypeInfo*> subclasses = types.subclassesOf(*base);
    // The game's own class wins over a framework class standing between it and the base, even
    // though the framework registers first; among the game's classes the first registered wins.
    const auto game = std::find_if(subclasses.begin(), subclasses.end(), [](const plat::TypeInfo* t) {
        return t->marker(kFrameworkClassMarker) == nullptr;
    });
    const plat::TypeInfo& chosen = game != subclasses.end() ? **game
                                   : subclasses.empty()     ? *base
                                                            : *subclasses.front();
    // The registry returns a general component, so the cast checks that it really is a B; null
    // otherwise, which refOf accepts.
    return dynamic_cast<B*>(types.create(chosen, node()));
}

// ---- Frame loop ----

void GameManager::update() {
    // Advanced before the callbacks, so they see the number of the frame they run in.
    ++frame_;
    RunList(update_, "HandleUpdate");
}

void GameManager::fixedUpdate() {
    RunList(fixedUpdate_, "HandleFixedUpdate");
}

void GameManager::lateUpdate() {
    RunList(latedUpdate_, "HandleLatedUpdate");
}

// Failures are written to the platform's log under the list's name, which tells which event the
// failing callback belonged to.
void GameManager::RunList(plat::CallbackList<>& list, std::string_view name) {
    list.runGuarded([&](std::string_view what) {
        platform().log().error(GString::Concat("GameManager ", name, ": a callback failed: ", what));
    });
}

void GameManager::OnApplicationFocus(bool focus) {
    LogUtil::LogFormat("OnApplicationFocus,focus = {0}", focus);
    focus_ = focus;
    if (!focus) RunList(onLoseFocus_, "HandleOnLoseFocus");
    CheckResume();
}

void GameManager::OnApplicationPause(bool pause) {
    LogUtil::LogFormat("OnApplicationPause,pause = {0}", pause);
    pause_ = pause;
    if (pause) RunList(onPause_, "HandleOnPause");
    CheckResume();
}

// Shared by focus and pause, which may arrive in either order. After a pause with loss of focus,
// regaining focus alone does nothing while pause_ is still true; the unpause that follows runs the
// resume list once.
void GameManager::CheckResume() {
    // Only the step into "focused and unpaused" resumes: a repeated report is not a second return.
    const bool resumed = focus_ && !pause_;
    const bool returned = resumed && !resumed_;
    resumed_ = resumed;
    if (returned) RunList(onResume_, "HandleOnResume");
}

void GameManager::onDestroy() {
    // An idle instance has wired nothing, and tearing down here would take the services from the
    // registered one.
    if (!wired_) return;
    // Runs while log, paths and configuration still exist, so quit callbacks can use them.
    RunList(onQuit_, "HandleOnQuit");
    StopCoreServices();
    if (ownsPlatform_) AppPlatform::Uninstall(platform());
}

// ---- State and services ----

void GameManager::SetStartUpFailed(std::string step) {
    startUpFailed_ = true;
    startUpFailedStep_ = std::move(step);
}

void GameManager::SetLanguageType(ELanguageType languageType) {
    LogUtil::LogFormat("SetLanguageType,languageType = {0}", languageType);
    languageType_ = languageType;
}

float GameManager::GetRootCanvasWidth() const {
    const plat::Canvas* canvas = rootCanvas_.get();
    return canvas ? canvas->size().x : 0.0f;
}

float GameManager::GetRootCanvasHeight() const {
    const plat::Canvas* canvas = rootCanvas_.get();
    return canvas ? canvas->size().y : 0.0f;
}

float GameManager::GetRootCanvasScaler() const {
    const plat::Canvas* canvas = rootCanvas_.get();
    // Falls back to 1, not 0 as the sizes do, so that scaling by it changes nothing while there is
    // no canvas.
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// A null owner means the handler was not a registered platform object: its lifetime cannot be
// watched, so it counts as live until RemoveRequestHandler is called. A non-null owner that is no
// longer alive means the handler has been destroyed.
bool GameManager::IsLive(const RequestHandlerEntry& entry) const {
    return entry.owner.isNull() || entry.owner.alive();
}

void GameManager::AddRequestHandler(INetworkRequestHandler& handler) {
    LogUtil::LogFormat("GameManager--AddRequestHandler,{0}", demangled(typeid(handler)));
    // Dead entries go first, because a new handler may sit at the address of a destroyed one and
    // would otherwise be taken for a duplicate below.
    std::erase_if(requestHandlers_, [&](const RequestHandlerEntry& e) { return !IsLive(e); });
    for (const RequestHandlerEntry& e : requestHandlers_) {
        if (e.handler == &handler) return;
    }
    RequestHandlerEntry entry;
    entry.handler = &handler;
    // The interface is not itself a platform object, so the cast asks whether the concrete handler
    // is one too.
    if (auto* object = dynamic_cast<plat::Object*>(&handler); object && object->isRegistered()) {
        entry.owner = plat::Ref<plat::Object>(*object);
    }
    requestHandlers_.push_back(entry);
}

void GameManager::RemoveRequestHandler(INetworkRequestHandler& handler) {
    LogUtil::LogFormat("GameManager--RemoveRequestHandler,{0}", demangled(typeid(handler)));
    std::erase_if(requestHandlers_, [&](const RequestHandlerEntry& e) { return e.handler == &handler; });
}

void GameManager::EnableHandleServerMsg(bool isTrue) {
    LogUtil::LogFormat("BlockReceiveServerMsg!!!isTrue = {0}", isTrue);
    // Dead entries are skipped here, not erased. A handler must not add or remove handlers from
    // within this call, as that would change the vector being walked.
    for (const RequestHandlerEntry& e : requestHandlers_) {
        if (IsLive(e)) e.handler->SetEnableHandleMsg(isTrue);
    }
}

std::size_t GameManager::RequestHandlerCount() const {
    return static_cast<std::size_t>(std::count_if(requestHandlers_.begin(), requestHandlers_.end(),
                                                  [&](const auto& e) { return IsLive(e); }));
}

void GameManager::QuitGame() {
    LogUtil::Log("GameManager--QuitGame");
    RunList(onQuit_, "HandleOnQuit");
    platform().app().quit();
}

// Each handler is checked because start-up may have ended before it was made.
void GameManager::Logout() {
    LogUtil::Log("GameManager--Logout");
    if (HttpClient* http = Http()) http->Logout();
    if (WindowHandler* window = Window()) window->Logout();
    if (GameInitializer* initializer = Initializer()) initializer->LogOut();
    if (AudioHandler* audio = Audio()) audio->LogOut();
    if (VibratorHandler* vibrator = Vibrator()) vibrator->LogOut();
    if (SceneHandler* scene = Scene()) scene->LogOut();
    if (LocalizeHandler* localize = Localize()) localize->LogOut();
}

void GameManager::PauseGame() {
    plat::Time& time = platform().time();
    LogUtil::LogFormat("GameManager PauseGame  scale start----{0}", time.timeScale());
    (void)time.setTimeScale(0.0);
    LogUtil::LogFormat("GameManager PauseGame  scale end----{0}", time.timeScale());
}

// Sets the scale to 1 whatever it was before the pause, and calls do not nest: one resume ends two
// pauses.
void GameManager::ResumeGame() {
    plat::Time& time = platform().time();
    LogUtil::LogFormat("GameManager ResumeGame  scale start----{0}", time.timeScale());
    (void)time.setTimeScale(1.0);
    LogUtil::LogFormat("GameManager ResumeGame  scale end----{0}", time.timeScale());
}

}  // namespace m3
