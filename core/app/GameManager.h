#pragma once

// GameManager: the application object, the root of the running game. A scene singleton on an
// object of the start scene, kept across scene changes; everything else reaches it through
// GameManager::instance() and its handlers through its accessors (GameManager::instance()->Window()).
//
// Start-up:
//   awake   registers the singleton, wires the core services to the platform (log writer,
//           stopwatch clock, PathTool folders, the game configuration "gameconfig" from the shipped
//           folder, the log level with the stored "LogLevel" override), turns full screen on and
//           subscribes to the platform's focus and pause reports. A configuration that cannot be
//           read is logged once and stops start-up: no handler is ever made.
//   start   runs the start task: wait one frame, find the root canvas (the canvas of the object
//           named "RootCanvas"), compute the screen fit, then create the seven handlers in this
//           order: window, HTTP, audio, vibration, scene, localisation, initializer. For each
//           framework base the game's first registered concrete subclass is made in its place;
//           framework classes (kFrameworkClassMarker) only when the game has none.
//
// Per frame it counts frames (Frame() is 1 inside the first frame's update callbacks) and runs the
// hook lists: HandleUpdate in update, HandleFixedUpdate per fixed step, HandleLatedUpdate in late
// update. Every list runs on a snapshot taken when the run begins (added during a run: first
// called next run; removed during a run and not yet called: still called), a callback added twice
// runs twice, removal takes the most recent equal entry, and a failing callback is logged while
// the rest of the run goes on.
//
// Focus and pause: the resume list runs each time the application becomes focused and unpaused
// after having been otherwise, so exactly once per round trip, whichever report comes last;
// the pause list runs on every pause report, the lose-focus list on every focus loss.
//
// Main thread only.

#include "core/app/AudioHandler.h"
#include "core/app/GameInitializer.h"
#include "core/app/HttpClient.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/SceneHandler.h"
#include "core/app/SingletonBehaviour.h"
#include "core/app/VibratorHandler.h"
#include "core/app/WindowHandler.h"
#include "core/config/AppEnums.h"
#include "core/util/EnumName.h"

#include "platform/base/CallbackList.h"
#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/ui/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class INetworkRequestHandler;

// The screen fit of the UI design, computed once at start.
struct ScreenFit {
    float canvasWidth = 1080.0f;   // canvas units: the design extended to the screen's aspect
    float canvasHeight = 1920.0f;  // canvas units
    float fitScale = 1.0f;         // screen pixels per canvas unit
    float bgScale = 1.0f;          // background cover scale, never below 1
};

class GameManager : public SingletonBehaviour<GameManager> {
public:
    using LifeCircleCallback = plat::Delegate<>;

    static constexpr std::string_view kRootCanvasName = "RootCanvas";
    static constexpr std::string_view kGameConfigFile = "config/gameconfig.json";  // in the shipped folder
    static constexpr std::string_view kLogLevelKey = "LogLevel";                   // stored override
    // A framework class between a handler base and the game's own subclass: CreateHandler looks past
    // it to the game's class, and takes it only when the game has none.
    static constexpr std::string_view kFrameworkClassMarker = "FrameworkClass";

    // ---- Scene data (set before start) ----
    float BaseScreenWidth = 1080.0f;  // design resolution, canvas units
    float BaseScreenHeight = 1920.0f;
    EResourceLoadType ResourceLoadType = EResourceLoadType::Resources;  // the resource manager sets it

    // ---- State ----
    int Frame() const { return frame_; }
    ELanguageType LanguageType() const { return languageType_; }
    void SetLanguageType(ELanguageType languageType);
    bool IsStartUpFailed() const {
        return startUpFailed_;
    }  // configuration, folders, root canvas or a pipeline step
    // The start-up step that failed ("" when none did, or when it failed before the pipeline).
    const std::string& StartUpFailedStep() const { return startUpFailedStep_; }
    void SetStartUpFailed(std::string step);  // the pipeline's failing step: the front end shows a message

    // ---- Handlers: made by the start sequence only; null before it (or when gone) ----
    GameInitializer* Initializer() const { return initializer_.get(); }
    WindowHandler* Window() const { return window_.get(); }
    HttpClient* Http() const { return http_.get(); }
    AudioHandler* Audio() const { return audio_.get(); }
    VibratorHandler* Vibrator() const { return vibrator_.get(); }
    SceneHandler* Scene() const { return scene_.get(); }
    LocalizeHandler* Localize() const { return localize_.get(); }

    // ---- Root canvas and screen fit ----
    plat::Canvas* RootCanvas() const { return rootCanvas_.get(); }
    void SetRootCanvas(plat::Canvas& canvas) {
        rootCanvas_ = plat::Ref<plat::Canvas>(canvas);
    }                                  // kept at start
    float GetRootCanvasWidth() const;  // the root canvas's rectangle, canvas units; 0 without one
    float GetRootCanvasHeight() const;
    float GetRootCanvasScaler() const;  // the root canvas's scale factor; 1 without one
    float GetRootCanvasScale() const { return fit_.fitScale; }
    float GetBgScale() const { return fit_.bgScale; }
    const ScreenFit& GetScreenFit() const { return fit_; }
    // Fit of a base design into a screen (pixels); both sizes above zero.
    static ScreenFit ComputeScreenFit(float screenWidth, float screenHeight, float baseWidth,
                                      float baseHeight);

    // ---- Network request handlers: each at most once, in registration order ----
    void AddRequestHandler(INetworkRequestHandler& handler);
    void RemoveRequestHandler(INetworkRequestHandler& handler);
    void EnableHandleServerMsg(bool isTrue);  // sets EnableHandleMsg on every registered handler
    std::size_t RequestHandlerCount() const;

    // ---- Application ----
    void QuitGame();
    void Logout();      // every handler's log-out, HTTP first; nothing is made again
    void PauseGame();   // game-time scale 0
    void ResumeGame();  // game-time scale 1

    // ---- Hook lists ----
    void AddHandleUpdate(LifeCircleCallback callback) { update_.add(std::move(callback)); }
    bool RemoveHandleUpdate(const LifeCircleCallback& callback) { return update_.remove(callback); }
    void AddHandleFixedUpdate(LifeCircleCallback callback) { fixedUpdate_.add(std::move(callback)); }
    bool RemoveHandleFixedUpdate(const LifeCircleCallback& callback) { return fixedUpdate_.remove(callback); }
    void AddHandleLatedUpdate(LifeCircleCallback callback) { latedUpdate_.add(std::move(callback)); }
    bool RemoveHandleLatedUpdate(const LifeCircleCallback& callback) { return latedUpdate_.remove(callback); }
    void AddHandleOnResume(LifeCircleCallback callback) { onResume_.add(std::move(callback)); }
    bool RemoveHandleOnResume(const LifeCircleCallback& callback) { return onResume_.remove(callback); }
    void AddHandleOnPause(LifeCircleCallback callback) { onPause_.add(std::move(callback)); }
    bool RemoveHandleOnPause(const LifeCircleCallback& callback) { return onPause_.remove(callback); }
    void AddHandleOnLoseFocus(LifeCircleCallback callback) { onLoseFocus_.add(std::move(callback)); }
    bool RemoveHandleOnLoseFocus(const LifeCircleCallback& callback) { return onLoseFocus_.remove(callback); }
    // Runs in QuitGame before the quit request and in this object's teardown: what must reach
    // the disk before the process ends.
    void AddHandleOnQuit(LifeCircleCallback callback) { onQuit_.add(std::move(callback)); }
    bool RemoveHandleOnQuit(const LifeCircleCallback& callback) { return onQuit_.remove(callback); }

    // ---- Reports of the platform (subscribed in awake) ----
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool pause);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;  // undoes the wiring of awake, so an application can be dropped

private:
    struct RequestHandlerEntry {
        INetworkRequestHandler* handler = nullptr;
        plat::Ref<plat::Object> owner;  // when the handler is a scene object or component
    };

    bool StartCoreServices();  // false: start-up stops (already logged)
    void StopCoreServices();
    plat::Task StartSequence();
    bool InitRootCanvas();
    void InitScreenAdaptionArguments();
    void InitHandlers();
    template <class B>
    B* CreateHandler();
    void RunList(plat::CallbackList<>& list, std::string_view name);
    void CheckResume();
    bool IsLive(const RequestHandlerEntry& entry) const;

    bool idle_ = false;  // a second application object: registered nothing, starts nothing
    bool startUpFailed_ = false;
    std::string startUpFailedStep_;
    bool ownsPlatform_ = false;
    bool ownsConfig_ = false;
    bool wired_ = false;
    int frame_ = 0;
    ELanguageType languageType_ = ELanguageType::None;
    bool focus_ = false;
    bool pause_ = false;
    bool resumed_ = false;  // focused and unpaused, as last reported

    plat::Ref<plat::Canvas> rootCanvas_;
    ScreenFit fit_;

    plat::Ref<WindowHandler> window_;
    plat::Ref<HttpClient> http_;
    plat::Ref<AudioHandler> audio_;
    plat::Ref<VibratorHandler> vibrator_;
    plat::Ref<SceneHandler> scene_;
    plat::Ref<LocalizeHandler> localize_;
    plat::Ref<GameInitializer> initializer_;

    std::vector<RequestHandlerEntry> requestHandlers_;

    plat::CallbackList<> update_;
    plat::CallbackList<> fixedUpdate_;
    plat::CallbackList<> latedUpdate_;
    plat::CallbackList<> onResume_;
    plat::CallbackList<> onPause_;
    plat::CallbackList<> onLoseFocus_;
    plat::CallbackList<> onQuit_;
};

}  // namespace m3
