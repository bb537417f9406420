#pragma once

// Platform: our small engine layer as one object. It owns every module (clocks, frame loop, scenes
// and their life cycle, tasks, scheduled calls, class registry, stored settings, paths, input,
// application reports, UI, web requests, log) and runs one frame per runFrame() call; there is no
// process-wide state, so a test builds one, drives it and drops it.
//
// Headless: nothing here needs a window. A front end (later SDL2) feeds input, calls runFrame()
// once per display frame on a SystemClock, and draws what the scenes hold. Tests use
// HeadlessRunner, which pairs a Platform with a VirtualClock. Main thread only, except where a
// module says otherwise (Ref::alive, Log).

#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/device/NativeBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/loop/CallScheduler.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/TaskScheduler.h"
#include "platform/net/WebClient.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/ClockSource.h"
#include "platform/time/Time.h"
#include "platform/ui/UiSystem.h"

#include <filesystem>
#include <memory>
#include <thread>

namespace m3::plat {

struct PlatformOptions {
    std::filesystem::path persistentDataPath;   // empty: no persistent folder, settings in memory only
    std::filesystem::path streamingAssetsPath;  // the shipped data; empty: none
    bool echoLog = true;                        // log lines to standard error
    bool captureLog = false;                    // keep log lines for Log::lines()
};

class Platform final : public Services {
public:
    // Loads the stored settings from the persistent folder (a damaged file is logged, not fatal).
    explicit Platform(ClockSource& clock, PlatformOptions options = {});
    // Destroys every scene object (their onDisable/onDestroy run), stops every task, writes the
    // settings if they changed, and kills every handle.
    ~Platform();

    void runFrame();  // one frame: every phase of FrameLoop, in order

    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    Log& log() override { return log_; }
    Application& app() override { return app_; }
    Time& time() override { return time_; }
    FrameLoop& loop() override { return loop_; }
    HandleTable& handles() override { return *handles_; }
    TypeRegistry& types() override { return types_; }
    Input& input() override { return input_; }
    Paths& paths() override { return paths_; }
    Prefs& prefs() override { return prefs_; }
    TaskScheduler& tasks() override { return tasks_; }
    CallScheduler& calls() override { return calls_; }
    WebClient& net() override { return net_; }  // web requests, advanced in the network phase
    SceneManager& scenes() override { return scenes_; }
    UiSystem& ui() override { return ui_; }
    Audio& audio() override { return audio_; }                 // sources advanced in the pump phase
    SystemInfo& systemInfo() override { return systemInfo_; }  // the device the build poses as
    NativeBridge& bridge() override { return bridge_; }        // the app's native classes, by name

private:
    // Declaration order is construction order; scenes go first on the way out, while everything
    // their destroy hooks may use is still there.
    std::thread::id mainThread_;  // the thread that built the platform
    Log log_;
    std::shared_ptr<HandleTable> handles_;
    Application app_;
    SystemInfo systemInfo_;
    NativeBridge bridge_;
    Audio audio_;  // outlives the scenes: sources stop their voices as they go
    Time time_;
    FrameLoop loop_;
    TypeRegistry types_;
    Input input_;
    Paths paths_;
    Prefs prefs_;
    TaskScheduler tasks_;
    CallScheduler calls_;
    UiSystem ui_;
    WebClient net_;
    SceneManager scenes_;
};

}  // namespace m3::plat
