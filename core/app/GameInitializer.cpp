/*
 * Runs the game's start-up as a chain of coroutine steps. start() fixes the progress total and
 * launches DoStart, which takes the steps in order: resources, tables, managers, permanent
 * preloads, overlays and then StartGame. A step reports trouble by throwing, by being cancelled or
 * through FailStep; RunStep turns each of these into failedStep_, and DoStart goes no further. The
 * type lists gathered for the total are used again when the managers and overlays are made, and
 * skipped overlays are taken off it, so the loaded count can meet the total.
 */
#include "core/app/GameInitializer.h"

#include "core/app/AutoCreateAttributes.h"
#include "core/app/GameManager.h"
#include "core/app/IAsyncInitHandler.h"
#include "core/app/ISyncInitHandler.h"
#include "core/app/KeyEventManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/app/Loom.h"
#include "core/config/GameConfig.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/base/Services.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace m3 {

namespace {

// The release server leaves out the overlays marked for it; a run without a configuration is
// taken as release, the configuration's own default.
bool IsReleaseServer() {
    // The test is for null first, so a missing configuration counts as release and the marked
    // overlays stay out.
    const GameConfig* config = GameConfig::TryCurrent();
    return !config || config->ServerType == EServerType::release;
}

// A type without the marker gets 0, the same as the markers' default, so it sorts among the
// unprioritised ones. Negative priorities come before it.
int PriorityOf(const plat::TypeInfo& type, std::string_view marker) {
    const plat::TypeMarker* m = type.marker(marker);
    return m ? m->priority : 0;
}

}  // namespace

// ---- Progress ----

void GameInitializer::CompleteLoadResCount(int count) {
    // Adds to the running count and reports at once. The count is not limited to the total, so
    // each unit must have been added to the total beforehand.
    loadedResCount_ += count;
    UpdateLoadResProgress();
}

void GameInitializer::UpdateLoadResProgress() {
    LogUtil::LogFormat("UpdateLoadResProgress,_loadedResCount:{0},_totalLoadResCount:{1}", loadedResCount_,
                       totalLoadResCount_);
    // The sink is optional; without one the progress is only logged.
    if (progressSink_) progressSink_(loadedResCount_, totalLoadResCount_);
}

// ---- Start ----

void GameInitializer::awake() {
    LogUtil::Log("GameInitializer Awake!!!");
    if (LogUtil::CanShowLog() && PathTool::IsInitialized()) {
        // The error_code overload does not throw for a missing or unreadable folder; it gives
        // false. The check only feeds the log and changes nothing in start-up.
        std::error_code error;
        const std::string folder = PathTool::DownloadAssetBundlePath_Download();
        const bool exists = std::filesystem::is_directory(folder, error);
        LogUtil::LogFormat("GameInitializer: bundle download folder {0} exists = {1}", folder, exists);
    }
}

void GameInitializer::start() {
    LogUtil::Log("GameInitializer Start!!!");
    // Made here, so the dispatcher's queue belongs to the main thread.
    if (Loom* loom = Loom::Instance()) loom->Init();
    // Must come before the first report, or the sink would be shown a total without the work
    // ahead.
    CalculateTotalLoadResCount();
    UpdateLoadResProgress();
    startTask(DoStart(), "GameInitializer.DoStart");
}

std::vector<const plat::TypeInfo*> GameInitializer::FindMarked(std::string_view marker) const {
    return platform().types().withMarker(marker);
}

std::vector<const plat::TypeInfo*> GameInitializer::WindowsToBuild(bool logSkipped) const {
    const bool release = IsReleaseServer();
    std::vector<const plat::TypeInfo*> built;
    // Keeps registration order. It is called once silently for the total and once with logging for
    // the build, so a class that can't be created is reported a single time.
    for (const plat::TypeInfo* type : windowTypes_) {
        if (!type->canCreate()) {
            if (logSkipped) {
                LogUtil::LogError("CreateSingletonWindow: " + type->fullName() +
                                  " must be a concrete component class; it is left out");
            }
            continue;
        }
        const plat::TypeMarker* m = type->marker(AutoCreateSingletonWindowAttribute::Name);
        // The marker's flag matters only on the release server; elsewhere a marked overlay is
        // built like the others.
        if (release && m && m->ignoreInRelease) continue;
        built.push_back(type);
    }
    return built;
}

void GameInitializer::CalculateTotalLoadResCount() {
    StopwatchHelper::StartStopwatch("CalculateTotalLoadResCount");
    afterResourcesTypes_ = FindMarked(AutoCreateAfterResourcesInitAttribute::Name);
    windowTypes_ = FindMarked(AutoCreateSingletonWindowAttribute::Name);
    // Only what will be built is counted, so the progress can reach its total.
    const auto managers = std::count_if(afterResourcesTypes_.begin(), afterResourcesTypes_.end(),
                                        [](const plat::TypeInfo* t) { return t->canCreate(); });
    // With 4 creatable managers, 2 overlays, 3 preload assets and 1 bundle the calls add 4 + 2 + 1
    // + 4 = 11 units. Managers made at game start are not counted, and their step reports no
    // progress either.
    AddTotalLoadResCount(static_cast<int>(managers));
    AddTotalLoadResCount(static_cast<int>(WindowsToBuild(false).size()));
    AddTotalLoadResCount(1);  // the table step
    AddTotalLoadResCount(static_cast<int>(_preloadAssetList.size() + _preloadAssetbundleList.size()));
    LogUtil::LogFormat("CalculateTotalLoadResCount._totalLoadResCount:{0}", totalLoadResCount_);
    StopwatchHelper::StopStopwatch("CalculateTotalLoadResCount");
}

plat::Task GameInitializer::AfterInitResource() {
    co_return;
}

plat::Task GameInitializer::InitTable() {
    // Pays off the single unit that the total holds for the table step.
    CompleteLoadResCount(1);
    co_return;
}

plat::Task GameInitializer::PreoadPermanentResource() {
    LogUtil::Log("MyGameInitializer--PreoadPermanentResource");
    if (!resources_) {
        // Without a resource manager, empty lists are fine and the step simply ends. Listed
        // entries can't be loaded then, so start-up fails.
        if (!_preloadAssetbundleList.empty() || !_preloadAssetList.empty())
            FailStep("there is no resource manager to preload with");
        co_return;
    }
    // Adds one unit per call, against the one unit per list entry in the total. It is a named
    // local, so it lives in the coroutine frame across both awaits.
    const IStartUpResources::Loaded counted = [this](const std::string&) { CompleteLoadResCount(1); };
    if (!_preloadAssetbundleList.empty()) {
        StopwatchHelper::StartStopwatch("MyGameInitializer--_preloadAssetbundleList");
        plat::Task bundles = resources_->LoadPermanentBundles(_preloadAssetbundleList, counted);
        co_await std::move(bundles);
        StopwatchHelper::StopStopwatch("MyGameInitializer--_preloadAssetbundleList");
    }
    if (!_preloadAssetList.empty()) {
        StopwatchHelper::StartStopwatch("MyGameInitializer--_preloadAssetList");
        plat::Task assets = resources_->LoadPermanentAssets(_preloadAssetList, counted);
        co_await std::move(assets);
        StopwatchHelper::StopStopwatch("MyGameInitializer--_preloadAssetList");
    }
}

void GameInitializer::FailStep(std::string reason) {
    // The first reason is kept and later ones are dropped. This only records; the caller must
    // still leave its coroutine, and RunStep reads the reason afterwards.
    if (!stepFailure_) stepFailure_ = std::move(reason);
}

// ---- Pipeline ----

plat::Task GameInitializer::RunStep(std::string_view name, plat::Task step) {
    // The failure is gathered first and handled after the try block. An exception or a
    // cancellation takes precedence over a reason left by FailStep.
    std::optional<std::string> failure;
    try {
        const plat::TaskStatus status = co_await std::move(step);
        if (status == plat::TaskStatus::Cancelled) failure = "the step was stopped";
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an unknown failure";
    }
    if (!failure && stepFailure_) failure = stepFailure_;
    if (!failure) co_return;
    failedStep_ = std::string(name);
    LogUtil::LogError("GameInitializer: start-up stopped at step " + std::string(name) + ": " + *failure);
    // DoStart learns of the failure from failedStep_, so start-up also stops when there is no
    // GameManager to tell.
    if (GameManager* manager = GameManager::instance()) manager->SetStartUpFailed(std::string(name));
}

plat::Task GameInitializer::DoStart() {
    StopwatchHelper::StartStopwatch("GameInitializer--DoStart");
    // Each step is named first: a temporary inside a co_await expression is not safe here.
    struct Step {
        std::string_view name;
        // A step is stored as a function and not as a finished task, so its coroutine is created
        // only when its turn comes. After a failure the later ones are never made.
        std::function<plat::Task()> make;
    };
    const std::vector<Step> steps = {
        {"InitResource", [this] { return InitResourceManager(); }},
        {"InitTable", [this] { return InitTable(); }},
        {"AfterInitResource", [this] { return AfterInitResource(); }},
        {"CreateComponentOnGameStart",
         [this] {
             LogUtil::Log("CreateComponentOnGameStart!!!");
             return CreateSingleletonComponent(FindMarked(AutoCreateOnGameStartAttribute::Name),
                                               GAME_START_PER_FRAME, false);
         }},
        {"CreateComponentAfterResourceInit",
         [this] {
             LogUtil::Log("CreateComponentAfterResourceInit!!!");
             return CreateSingleletonComponent(afterResourcesTypes_, AFTER_RESOURCES_PER_FRAME, true);
         }},
        {"PreoadPermanentResource", [this] { return PreoadPermanentResource(); }},
        {"CreateSingletonWindow", [this] { return CreateSingletonWindow(); }},
    };
    for (const Step& step : steps) {
        const std::string watch = "GameInitializer--" + std::string(step.name);
        StopwatchHelper::StartStopwatch(watch);
        plat::Task task = step.make();
        co_await RunStep(step.name, std::move(task));
        StopwatchHelper::StopStopwatch(watch);
        // Each step relies on the ones before it, so the first failure ends the chain and
        // StartGame is not reached.
        if (failedStep_) co_return;
    }
    // StartGame is a plain call and not a task, so RunStep can't wrap it. Its exceptions are
    // caught here and reported in the same way.
    try {
        StartGame();
    } catch (const std::exception& e) {
        failedStep_ = "StartGame";
        LogUtil::LogError(std::string("GameInitializer: start-up stopped at step StartGame: ") + e.what());
        if (GameManager* manager = GameManager::instance()) manager->SetStartUpFailed("StartGame");
    }
    StopwatchHelper::StopStopwatch("GameInitializer--DoStart");
}

plat::Task GameInitializer::InitResourceManager() {
    LogUtil::Log("InitResource!!!");
    if (!resources_) {
        LogUtil::LogWarning("InitResource: no resource manager was given; nothing to initialise");
        co_return;
    }
    plat::Task init = resources_->Init();
    co_await std::move(init);
    // Init gives its failure through InitFailure instead of an exception, so it is passed on to
    // FailStep for RunStep to see.
    if (std::optional<std::string> failure = resources_->InitFailure()) FailStep(*failure);
}

plat::Task GameInitializer::AwaitInit(plat::Component& component, std::string name) {
    // The asynchronous interface is tried first: a component with both gets AsyncInit alone, and
    // one with neither is ready as created. The name is taken by value so it survives the
    // suspension.
    if (auto* async = dynamic_cast<IAsyncInitHandler*>(&component)) {
        plat::Task init = async->AsyncInit();
        const plat::TaskStatus status = co_await std::move(init);
        // A stopped initialisation would leave the manager half made: that ends start-up.
        if (status == plat::TaskStatus::Cancelled) FailStep("the AsyncInit of " + name + " was stopped");
    } else if (auto* sync = dynamic_cast<ISyncInitHandler*>(&component)) {
        sync->SyncInit();
    }
}

// The list is taken by value: the caller's temporary would be gone after the first suspension, and
// sorting the copy leaves afterResourcesTypes_ in registration order.
plat::Task GameInitializer::CreateSingleletonComponent(std::vector<const plat::TypeInfo*> types, int perFrame,
                                                       bool countProgress) {
    StopwatchHelper::StartStopwatch("GameInitializer--CreateSingleletonComponent");
    const std::size_t count = types.size();
    const std::string_view marker =
        countProgress ? AutoCreateAfterResourcesInitAttribute::Name : AutoCreateOnGameStartAttribute::Name;
    // Stable: equal priorities keep registration order.
    std::stable_sort(types.begin(), types.end(), [marker](const plat::TypeInfo* a, const plat::TypeInfo* b) {
        // Ascending, so priorities 5, 0, 5 become 0, 5, 5 with the two fives in their old order.
        return PriorityOf(*a, marker) < PriorityOf(*b, marker);
    });
    int madeThisFrame = 0;
    for (const plat::TypeInfo* type : types) {
        if (!type->canCreate()) {
            LogUtil::LogError("CreateSingleletonComponent: " + type->fullName() +
                              " must be a concrete component class; it is left out");
            continue;
        }
        const std::string watch = "CreateSingleletonComponent--" + type->fullName();
        StopwatchHelper::StartStopwatch(watch);
        // Each manager gets a root node of its own, named after its class, in the scene active at
        // that moment.
        plat::Node& holder = platform().scenes().activeScene().createRoot(type->fullName());
        plat::Component* component = platform().types().create(*type, holder);
        StopwatchHelper::StopStopwatch(watch);
        if (!component) {
            FailStep(type->fullName() + " could not be made");
            co_return;
        }
        const bool async = dynamic_cast<IAsyncInitHandler*>(component) != nullptr;
        plat::Task init = AwaitInit(*component, type->fullName());
        co_await std::move(init);
        // AwaitInit only records a stopped initialisation, so it is checked here before the next
        // manager, which may depend on this one, is made.
        if (stepFailure_) co_return;
        // An asynchronous initialisation may already have let frames pass, so the batch starts
        // anew. With perFrame 3, synchronous managers give way after the third; if the second is
        // asynchronous, the count is 1 after it and two more fit in.
        if (async) madeThisFrame = 0;
        if (countProgress) CompleteLoadResCount(1);
        if (++madeThisFrame >= perFrame) {
            madeThisFrame = 0;
            co_await plat::nextFrame();
        }
    }
    LogUtil::LogFormat("CreateSingleletonComponent,count:{0}", count);
    StopwatchHelper::StopStopwatch("GameInitializer--CreateSingleletonComponent");
}

plat::Task GameInitializer::CreateSingletonWindow() {
    LogUtil::Log("CreateSingletonWindow!!!");
    const std::vector<const plat::TypeInfo*> windows = WindowsToBuild(true);
    LogUtil::LogFormat("CreateSingletonWindow,windowCount:{0}", windows.size());
    if (windows.empty()) co_return;
    std::vector<std::string> names;
    for (const plat::TypeInfo* type : windows) names.push_back(type->fullName());
    // Shared, so the map the loader fills stays alive in this frame until the last overlay has
    // been copied from it.
    auto templates = std::make_shared<IStartUpResources::Templates>();
    if (resources_) {
        StopwatchHelper::StartStopwatch("CreateSingletonWindow--LoadAssetListAsync");
        plat::Task load = resources_->LoadWindowTemplates(names, templates);
        co_await std::move(load);
        StopwatchHelper::StopStopwatch("CreateSingletonWindow--LoadAssetListAsync");
    }
    GameManager* manager = GameManager::instance();
    plat::Canvas* canvas = manager ? manager->RootCanvas() : nullptr;
    for (const plat::TypeInfo* type : windows) {
        const std::string& name = type->fullName();
        const auto found = templates->find(name);
        plat::Node* root = found != templates->end() && found->second ? found->second->root() : nullptr;
        // Without a root canvas every overlay takes this branch, and the step still ends normally:
        // a missing overlay is not a start-up failure.
        if (!root || !canvas) {
            // Not built: off the total, so the progress still reaches it.
            LogUtil::LogWarning("CreateSingletonWindow: no template for " + name +
                                "; the overlay is left out");
            AddTotalLoadResCount(-1);
            UpdateLoadResProgress();
            continue;
        }
        // The template itself stays untouched; the overlay's component is added to a copy placed
        // under the root canvas.
        plat::Node& copy = platform().scenes().instantiate(*root, &canvas->node());
        if (!copy.activeSelf()) {
            LogUtil::LogError("CreateSingletonWindow: the template of " + name +
                              " is inactive; it must be active");
            copy.setActive(true);
        }
        const std::string watch = "CreateSingletonWindow--" + name;
        StopwatchHelper::StartStopwatch(watch);
        plat::Component* window = platform().types().create(*type, copy);
        StopwatchHelper::StopStopwatch(watch);
        if (!window) {
            // Unlike a missing template, a component that can't be made ends start-up.
            FailStep(name + " could not be made");
            co_return;
        }
        plat::Task init = AwaitInit(*window, name);
        co_await std::move(init);
        if (stepFailure_) co_return;
        copy.setName(name);
        // Name and placement are set after the initialisation, so they override whatever it did to
        // them.
        copy.transform().setLocalScale({1.0f, 1.0f, 1.0f});
        copy.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* rect = copy.getComponent<plat::RectTransform>()) {
            // Anchors at the parent's opposite corners with zero offsets make the overlay fill the
            // canvas at whatever size it has.
            rect->setAnchorMin({0.0f, 0.0f});
            rect->setAnchorMax({1.0f, 1.0f});
            rect->setOffsetMin({0.0f, 0.0f});
            rect->setOffsetMax({0.0f, 0.0f});
        }
        // Hidden only now, so the overlay was active while it was created and initialised.
        copy.setActive(false);
        permanentWindows_.push_back(plat::Ref<plat::Component>(*window));
        OnPermanentWindowCreated(*window);
        CompleteLoadResCount(1);
        // One overlay per frame, which spreads the cost and lets the progress be drawn in between.
        co_await plat::nextFrame();
    }
    LogUtil::LogFormat("CreateSingletonWindow,objCount:{0}", windows.size());
}

void GameInitializer::StartGame() {
    LogUtil::Log("GameInitializer--StartGame!!!");
    // The countdown texts in the current language.
    if (GameManager* game = GameManager::instance(); game && game->Localize())
        game->Localize()->InitCustomTimerLocalization();
    if (KeyEventManager* keys = KeyEventManager::instance()) {
        keys->AddHandleSystemBack(plat::Delegate<>::bind(*this, &GameInitializer::HandleSystemBack));
    } else {
        LogUtil::LogWarning("GameInitializer--StartGame: no KeyEventManager; the back key is not routed");
    }
    // Set before OnStartGame, so code run from there already sees the game as started. An
    // exception in the lines above leaves it unset.
    gameStarted_ = true;
    OnStartGame();
}

// Registered with the KeyEventManager by StartGame. It does no more than log, so a back press has
// no effect here.
void GameInitializer::HandleSystemBack() {
    LogUtil::LogWarning("HandleSystemBack: the framework initializer routes the back key nowhere");
}

}  // namespace m3
