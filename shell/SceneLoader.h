#pragma once

// SceneLoader: the one place where the game changes scene, between the log-in scene, the city and
// the battle. Each change hands the scene handler its steps: the piece-set wait before the load,
// the scene's preload after it, and the opening of its first page; with the overlay that covers
// the change and the time it stays at least. The three large config texts are decoded once per
// run on worker threads.
//
// A change never waits for ever: every awaited step has 30 s of game time, and a step that fails
// (a config text that does not decode, a duplicate fish key, a page or battle controller that
// never answers) ends the change: the overlay closes, the step is logged and the one-button notice
// leads back (to the log-in scene, or from a battle to the city); the caller's callback does not
// run. A missing asset of a preload list is logged and skipped. A change asked for while one runs
// is refused with a log line.
//
// Main thread only, except the decoding.

#include "battle/EnterBattleData.h"
#include "battle/effects/FishBezierData.h"
#include "shell/ShellServices.h"

#include "ui/framework/ISceneLoading.h"
#include "ui/framework/UIBase.h"

#include "core/app/ESceneType.h"
#include "core/app/SingletonBehaviour.h"

#include "platform/base/Math.h"
#include "platform/loop/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

enum class ELoadingType : std::int32_t { None = 0, Slider = 1, Battle = 2 };

using FishBezierTable = std::map<std::int32_t, FishBezierData>;

// What the scene flow hands to the battle and the engine; filled at start-up.
struct SceneFlowServices {
    using Error = std::optional<std::string>;  // none: done
    // The engine configuration's text; an error when it does not read.
    std::function<Error(const std::string& text)> SetMatchThreeConfig;
    std::function<void(FishBezierTable table)> SetFishBezierDatas;
    // Creates the battle controller and initialises it for the data; done once it is ready.
    std::function<void(const EnterBattleData& data, std::function<void(Error)> done)> InitBattle;
    std::function<ui::ISceneLoading*()> BattleLoading;  // the battle loading overlay
};

class SceneLoader : public SingletonBehaviour<SceneLoader> {
public:
    using Callback = std::function<void()>;
    static constexpr float STEP_TIME_LIMIT = 30.0f;  // seconds of game time per awaited step
    static constexpr float WAIT_WITH_PIECES_TYPE = 2.0f;

    bool _hasLoadMatchThreeConfig = false;
    bool _hasLoadFishBezier = false;
    bool _hasLoadMapLevelPos = false;
    float _waitWithPiecesType = WAIT_WITH_PIECES_TYPE;

    void SetServices(std::shared_ptr<const ShellServices> services) { services_ = std::move(services); }
    void SetFlowServices(SceneFlowServices flow) { flow_ = std::move(flow); }

    ui::ISceneLoading* GetLoading(ELoadingType type) const;

    // Each refused (logged) while another change runs.
    void ChangeScene2Battle(const EnterBattleData& data, Callback callback = {},
                            ELoadingType loadingType = ELoadingType::Battle, float loadingTime = 1.5f);
    void ChangeScene2City(ui::WindowArgs args = {}, Callback callback = {},
                          ELoadingType loadingType = ELoadingType::Slider, float loadingTime = 1.5f);
    void ChangeScene2Luanch(ui::WindowArgs args = {}, Callback callback = {},
                            ELoadingType loadingType = ELoadingType::Slider, float loadingTime = 1.5f);
    void LoginChangeScene();
    // The global row "MaxGotoBattleLevelId" as a whole number; missing or malformed: 0, logged
    // once per text.
    static std::int32_t MaxGotoBattleLevelId();
    void RefreshBattleScene(const EnterBattleData& data, Callback callback = {}, float loadingTime = 1.5f);
    plat::Task PreloadCityBg(std::string spineName, std::string bgName, Callback callback = {});
    plat::Task PreloadPermanentRes(Callback callback = {});

    // (ToX - StartX) * 1000 + (ToY - StartY) + 10010.
    static std::int32_t FishBezierKey(const FishBezierData& data);
    // The curves of a JSON list, by key in list order; an error for text that is not such a list,
    // bad UTF-8 or a key that comes twice.
    static std::optional<FishBezierTable> DecodeFishBezier(const std::string& text, std::string& error);
    // A JSON object of lists of {"x", "y"} points; an error otherwise.
    static std::optional<std::map<std::string, std::vector<plat::Vec2>>> DecodeMapLevelPos(
        const std::string& text, std::string& error);
    static bool IsUtf8(const std::string& text);

    // The assets the preloads load, in order.
    static const std::vector<std::string>& BattleAssets();
    static const std::vector<std::string>& CityAssets();
    static const std::vector<std::string>& PermanentAssets();

private:
    struct Change;
    bool RefuseWhileLoading(const char* what) const;
    const ShellServices& Services() const;
    void Run(ESceneType type, std::shared_ptr<Change> change, bool withPieceWait,
             std::function<plat::Task(std::shared_ptr<Change>)> resources,
             std::function<plat::Task(std::shared_ptr<Change>)> window, ELoadingType loadingType,
             float loadingTime);
    void Finish(const std::shared_ptr<Change>& change);
    static plat::Task OpenUnlessFailed(std::function<plat::Task(std::shared_ptr<Change>)> window,
                                       std::shared_ptr<Change> change);
    plat::Task WaitWithPiecesType();
    plat::Task PreLoadBattleResources(std::shared_ptr<Change> change, EnterBattleData data);
    plat::Task PreLoadCityResources(std::shared_ptr<Change> change);
    plat::Task PreloadMatchThreeConfig(std::shared_ptr<Change> change);
    plat::Task PreloadFishBezierData(std::shared_ptr<Change> change);
    plat::Task PreloadMapLevelPos(std::shared_ptr<Change> change);
    plat::Task LoadText(std::shared_ptr<Change> change, std::string name, std::shared_ptr<std::string> text);
    // What a worker made of a text: the main thread's step that applies it (which may still
    // refuse, naming why), or none with error set.
    using Apply = std::function<std::optional<std::string>(SceneLoader&)>;
    using Decode = std::function<Apply(std::shared_ptr<const std::string> text, std::string& error)>;
    // Reads the text asset, decodes it on a worker and applies it on the main thread; a failure
    // fails the change at step. loaded is set once it is applied.
    plat::Task PreloadDecoded(std::shared_ptr<Change> change, std::string asset, std::string step,
                              Decode decode, bool SceneLoader::*loaded);
    plat::Task LoadGroup(std::shared_ptr<Change> change, std::vector<std::string> names, std::string group);
    plat::Task OpenPage(std::shared_ptr<Change> change, std::string name, ui::WindowArgs args,
                        bool switchHideAll);
    // Game time until done() or the limit; false (the change failed at step) on the limit.
    plat::Task Await(std::shared_ptr<Change> change, std::string step, std::function<bool()> done);

    std::shared_ptr<const ShellServices> services_;
    SceneFlowServices flow_;
};

}  // namespace m3
