#pragma once

// GameInitializer: the application's start-up, run once from the frame after the application
// object has made it. Its pipeline awaits each step before the next:
//   0 the resource manager          4 the after-resources managers, 5 a frame, one unit each
//   1 InitTable (one unit)          5 PreoadPermanentResource (one unit per bundle and asset)
//   2 AfterInitResource             6 the permanent overlays, one a frame, one unit each
//   3 the game-start managers, 50 a frame      7 StartGame: back key, then OnStartGame
// Marked classes are found by their markers (AutoCreateAttributes.h) and made on a scene object
// named after the class; an IAsyncInitHandler is awaited (the per-frame allowance then starts
// again), an ISyncInitHandler initialised at once.
//
// Progress: the total counts only what will be built (a marked class that is not a concrete
// component, or an overlay left out on the release server, is not counted; an overlay whose
// template is missing is taken off the total when found), so the loading screen reaches its end.
// A step that fails (its task throws or is stopped, or it calls FailStep) ends the pipeline: the
// error names the step, GameManager's start-up failure flag is set, and no later step runs.
//
// Main thread only. The game replaces it by its subclass (the application object's rule).

#include "core/app/IStartUpResources.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class TypeInfo;
}

namespace m3 {

class GameInitializer : public plat::Component {
public:
    static constexpr int GAME_START_PER_FRAME = 50;
    static constexpr int AFTER_RESOURCES_PER_FRAME = 5;

    // ---- Progress ----
    using ProgressSink = std::function<void(int loaded, int total)>;
    void SetProgressSink(ProgressSink sink) { progressSink_ = std::move(sink); }  // the loading screen
    void AddTotalLoadResCount(int count) { totalLoadResCount_ += count; }
    void CompleteLoadResCount(int count);  // loaded += count, then UpdateLoadResProgress
    void UpdateLoadResProgress();
    int TotalLoadResCount() const { return totalLoadResCount_; }
    int LoadedResCount() const { return loadedResCount_; }

    // ---- Set-up (before the pipeline starts) ----
    void SetStartUpResources(std::shared_ptr<IStartUpResources> resources) {
        resources_ = std::move(resources);
    }

    // ---- State ----
    // The overlays built in step 6, in build order; one that is gone reads dead.
    const std::vector<plat::Ref<plat::Component>>& PermanentWindows() const { return permanentWindows_; }
    bool IsGameStarted() const { return gameStarted_; }
    const std::optional<std::string>& FailedStep() const { return failedStep_; }

    // The back key (subscribed at game start). The base knows no pages or overlay kinds: the game's
    // subclass routes it; the base only logs.
    virtual void HandleSystemBack();
    virtual void LogOut() {}  // called by GameManager::Logout; the base has nothing to reset

protected:
    void awake() override;
    void start() override;

    // Virtual steps, in slot order.
    virtual void CalculateTotalLoadResCount();
    virtual plat::Task AfterInitResource();
    virtual plat::Task InitTable();  // base: one unit of progress
    virtual plat::Task PreoadPermanentResource();
    virtual void OnStartGame() {}
    // Each overlay as it is built, after its own initialisation; the game keeps its own list.
    virtual void OnPermanentWindowCreated(plat::Component& window) { (void)window; }
    // The classes of a marker, in the order they are made (before the priority sort); base: every
    // registered class that carries it, in registration order.
    virtual std::vector<const plat::TypeInfo*> FindMarked(std::string_view marker) const;

    // Ends the pipeline after the running step, with the reason in the error line.
    void FailStep(std::string reason);

    std::vector<std::string> _preloadAssetList;        // filled by the game before the total
    std::vector<std::string> _preloadAssetbundleList;  // likewise

private:
    plat::Task DoStart();
    plat::Task RunStep(std::string_view name, plat::Task step);
    plat::Task InitResourceManager();
    plat::Task CreateSingleletonComponent(std::vector<const plat::TypeInfo*> types, int perFrame,
                                          bool countProgress);
    plat::Task CreateSingletonWindow();
    plat::Task AwaitInit(plat::Component& component, std::string name);
    void StartGame();
    std::vector<const plat::TypeInfo*> WindowsToBuild(bool logSkipped) const;

    int totalLoadResCount_ = 0;
    int loadedResCount_ = 0;
    std::vector<const plat::TypeInfo*> afterResourcesTypes_;
    std::vector<const plat::TypeInfo*> windowTypes_;
    std::vector<plat::Ref<plat::Component>> permanentWindows_;
    std::shared_ptr<IStartUpResources> resources_;
    ProgressSink progressSink_;
    std::optional<std::string> stepFailure_;  // set by FailStep during the running step
    std::optional<std::string> failedStep_;
    bool gameStarted_ = false;
};

}  // namespace m3
