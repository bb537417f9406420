/*
 * Wires the modules together and drives them through one frame. Each phase is entered on the loop,
 * does its module work and then runs the callbacks registered for it, so callbacks see that
 * phase's results. Objects destroyed along the way are flushed at two fixed points, and scene
 * loads and the settings write wait until the end of the frame.
 */
#include "platform/Platform.h"

#include <utility>

namespace m3::plat {

namespace {
// Without a persistent folder, or when the file path is refused, the settings live in memory only;
// just the second case is logged as an error.
Prefs makePrefs(Log& log, const Paths& paths) {
    if (paths.persistentDataPath().empty()) return Prefs(log);
    Result<std::filesystem::path> file = paths.persistentFile("prefs.json");
    if (!file) {
        log.error("prefs: " + file.error() + "; settings are kept in memory only");
        return Prefs(log);
    }
    return Prefs(log, file.value());
}
}  // namespace

// makePrefs reads log_ and paths_, so both must stay declared before prefs_.
Platform::Platform(ClockSource& clock, PlatformOptions options)
    : mainThread_(std::this_thread::get_id()),
      log_(options.echoLog, options.captureLog),
      handles_(std::make_shared<HandleTable>()),
      app_(log_),
      bridge_(clock),
      time_(clock),
      loop_(log_),
      types_(log_),
      paths_(std::move(options.persistentDataPath), std::move(options.streamingAssetsPath)),
      prefs_(makePrefs(log_, paths_)),
      tasks_(time_, log_),
      calls_(time_, log_),
      ui_(*this),
      net_(clock, log_),
      scenes_(*this) {
    app_.setSaveNow([this] { prefs_.saveIfDirty(); });
    if (Result<> loaded = prefs_.load(); !loaded) log_.error("prefs: " + loaded.error());
}

Platform::~Platform() {
    scenes_.shutdown();
    tasks_.shutdown();
    // Saved after scenes and tasks are shut down, so settings changed by destroy hooks are still
    // written.
    prefs_.saveIfDirty();
    handles_->closeAll();
}

void Platform::runFrame() {
    loop_.enter(Phase::Time);
    time_.beginFrame();
    loop_.runCallbacks(Phase::Time);

    loop_.enter(Phase::Pump);
    input_.pump();
    app_.pump();
    audio_.pump(time_.unscaledDeltaTime());
    loop_.runCallbacks(Phase::Pump);

    loop_.enter(Phase::Network);
    net_.pump();
    loop_.runCallbacks(Phase::Network);

    loop_.enter(Phase::FixedStep);
    // Can run zero or several times a frame: with 3 steps due, the fixed updates and their
    // callbacks run three times in alternation; with none, neither runs.
    for (int steps = time_.takeFixedSteps(); steps > 0; --steps) {
        scenes_.runFixedUpdate();
        loop_.runCallbacks(Phase::FixedStep);
    }

    loop_.enter(Phase::EventSystem);
    ui_.runEventSystem();
    loop_.runCallbacks(Phase::EventSystem);

    loop_.enter(Phase::Start);
    scenes_.runStart();
    loop_.runCallbacks(Phase::Start);

    loop_.enter(Phase::Update);
    scenes_.runUpdate();
    loop_.runCallbacks(Phase::Update);

    loop_.enter(Phase::Tasks);
    calls_.beginTaskPhase();
    tasks_.runTaskPhase();
    calls_.runTaskPhase();
    loop_.runCallbacks(Phase::Tasks);

    loop_.enter(Phase::Tweens);
    loop_.runCallbacks(Phase::Tweens);

    loop_.enter(Phase::Animation);
    loop_.runCallbacks(Phase::Animation);

    loop_.enter(Phase::LateUpdate);
    scenes_.runLateUpdate();
    loop_.runCallbacks(Phase::LateUpdate);

    loop_.enter(Phase::Destroy);
    // Before Canvas, so objects destroyed during the updates are gone when the UI is processed.
    scenes_.flushDestroyed();
    loop_.runCallbacks(Phase::Destroy);

    loop_.enter(Phase::Canvas);
    ui_.runCanvas();
    loop_.runCallbacks(Phase::Canvas);

    loop_.enter(Phase::Render);
    loop_.runCallbacks(Phase::Render);

    loop_.enter(Phase::EndOfFrame);
    tasks_.runEndOfFrame();
    loop_.runCallbacks(Phase::EndOfFrame);

    loop_.enter(Phase::Flush);
    loop_.runCallbacks(Phase::Flush);
    // Catches what was destroyed since the Destroy phase, before a pending load brings in another
    // scene.
    scenes_.flushDestroyed();
    scenes_.runPendingLoad();
    prefs_.saveIfDirty();

    loop_.leave();
}

}  // namespace m3::plat
