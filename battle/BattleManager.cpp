/*
 * Drives one battle level from entry to exit. InitData loads the level into the engine, builds the
 * controls, has the pools prepare the views and then draws the board; StartGame opens the level in
 * LevelStart, and only a later switch to Running lets the per-frame OnUpdate tick the engine.
 * RestartGame loads the same level again with the controls kept, while QuitGame empties the
 * message bus, leaves the engine's game and releases every control. Pool loading, the camera tour
 * and the cover's fade finish later, so they hold alive_ weakly and do nothing once DoRelease has
 * dropped it. The services record is a static apart from the instance, so it outlasts each battle
 * and the Report calls work without one.
 */
#include "battle/BattleManager.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattlePages.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleRecords.h"
#include "battle/BattleViewObserver.h"
#include "battle/MsgGameOverControl.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/MsgSkillHandleControl.h"

#include "data/ConfigUtil.h"
#include "ui/effects/ParticleEntity.h"

#include "core/app/AppPlatform.h"
#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/skills/SkillHandlerBase.h"
#include "engine/skills/SkillManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace m3 {
namespace {

// Built on first use and returned by reference, so SetServices and the reference from Services()
// work on the same record. Its pointers start as null, which is why each use tests the one it
// needs.
BattleServices& services() {
    static BattleServices held;
    return held;
}

// Adding and removing the frame callback must use the same key: the removal passes an empty
// lambda, so only the object and this key can tell which delegate is meant.
constexpr const char* kFrameCallbackKey = "BattleManager.OnUpdate";

}  // namespace

void BattleManager::SetServices(BattleServices battleServices) {
    services() = battleServices;
}

BattleServices& BattleManager::Services() {
    return services();
}

// Static and independent of a running battle, so spawns made before or after one are reported too.
// Without an observer the call does nothing.
void BattleManager::ReportSpawn(BattleObjectType type, bool spawned) {
    if (BattleViewObserver* observer = services().observer) {
        if (spawned)
            observer->OnSpawn(type);
        else
            observer->OnDespawn(type);
    }
}

void BattleManager::AddBonusLevelSilverCount() {
    if (BattleData.LevelType == ELevelType::Bonus) ++BonusLevelSilverCount;
}

void BattleManager::ReportSound(std::string_view audioName) {
    if (BattleViewObserver* observer = services().observer) observer->OnSound(audioName);
}

void BattleManager::ReportVibrate(std::int32_t strength) {
    if (BattleViewObserver* observer = services().observer) observer->OnVibrate(strength);
}

void BattleManager::SetBattleStatus(EBattleStatus status) {
    setStatus(status);
}

// Setting the current status again returns early, so the observer hears changes only. The field is
// written before the observer is called, so an observer that reads BattleStatus sees the new
// value. BattleStatus is public, and a direct write to it would go unreported.
void BattleManager::setStatus(EBattleStatus status) {
    if (BattleStatus == status) return;
    BattleStatus = status;
    if (BattleViewObserver* observer = services().observer) observer->OnStatus(status);
}

BattleManager::BattleManager() : viewContext_(std::make_shared<BattleViewContext>()) {
    viewContext_->battle = this;
    if (const EngineContext* context = EngineContext::tryCurrent()) {
        // Board units become pixels at 100 per unit, rounded up so that a fraction never shortens
        // a tile: 0.755 gives 75.5 and is stored as 76. With no engine context both sizes stay 0.
        _tilePixelWidth = static_cast<std::int32_t>(std::ceil(context->config().Cof_TileWidth * 100.0f));
        _tilePixelHeight = static_cast<std::int32_t>(std::ceil(context->config().Cof_TileHeight * 100.0f));
    }
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleUpdate(plat::Delegate<>::bindUnowned(this, kFrameCallbackKey, [this] {
            // The manager is looked up again on every frame instead of being captured, so a frame
            // that finds none is skipped and no stale pointer is used.
            const GameManager* frameSource = GameManager::instance();
            if (frameSource != nullptr)
                OnUpdate(static_cast<float>(frameSource->platform().time().deltaTime()));
        }));
        frameCallbackAdded_ = true;
    }
}

// The flag is cleared first, so a second call does nothing. Nothing is removed either when the
// constructor found no GameManager and so added no callback.
void BattleManager::removeFrameCallback() {
    if (!frameCallbackAdded_) return;
    frameCallbackAdded_ = false;
    if (GameManager* game = GameManager::instance())
        game->RemoveHandleUpdate(plat::Delegate<>::bindUnowned(this, kFrameCallbackKey, [] {}));
}

// ---- Life of a battle ----

void BattleManager::InitData(const EnterBattleData& data, InitCallback callback) {
    InitData(data, std::move(callback), BattleControlTable());
}

// The order matters: ResetData must come before LoadLevelIntoEngine, which hands the freshly
// zeroed ChessBoardCenter to the engine, and the level must be loaded before its zones and skills
// can be read for the pools. The callback may run before this method returns, namely when the load
// fails or there is no pool manager, so a caller must be ready for that.
void BattleManager::InitData(const EnterBattleData& data, InitCallback callback,
                             const std::vector<BattleControlFactory>& table) {
    LogUtil::Log("BattleManager--InitData,data = " + data.ToString());
    BattleData = data;
    CurrentLevelId = data.LevelId;
    ResetData();
    const Result<> loaded = LoadLevelIntoEngine();
    if (!loaded) {
        // Without its text the level cannot be played: no controls, nothing for the pages to start.
        LogUtil::LogError(loaded.error());
        // The status is still None from ResetData, so OnUpdate does not tick the engine after a
        // failed load.
        if (callback) callback(loaded);
        return;
    }
    // Controls are built once per battle. A later InitData on the same instance keeps those it has
    // and ignores the table it is given.
    if (_battleControlList.empty()) LoadControl(table);
    FindInitialGameObjects();
    RegisterTouchEvent();
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(CurrentLevelId);
    if (pools == nullptr || level == nullptr) {
        afterPoolsLoaded(callback);
        return;
    }
    // The zones of an oversize board place the elements of their random lists later on: their
    // views are made ready with the board's own.
    OrderedMap<MyElement, std::int32_t> elements = level->ElementDatas;
    if (GameDirector& director = GameDirector::getInstance(); director.isLevelLoaded()) {
        for (const std::vector<MultiCBRandomEle>& zone :
             director.getMatchDataPool().multiCBRandomElementConfigList) {
            for (const MultiCBRandomEle& element : zone) {
                if (element.count <= 0) continue;
                // The reference updates the map entry in place. The sum is taken in 64 bits and
                // capped at INT32_MAX, since adding two large 32-bit counts could overflow: 3
                // already listed and 4 from a zone make 7.
                std::int32_t& count = elements[element.type];
                count = static_cast<std::int32_t>(
                    std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(count) + element.count));
            }
        }
        // So are the elements the level's skills place (a pool grows past its first copies).
        if (const SkillManager* skills = director.getSkillManager())
            for (const std::unique_ptr<SkillHandlerBase>& handler : skills->getSkillHandlerList())
                if (const std::optional<MyElement> placed =
                        MsgSkillHandleControl::PlacedElement(handler->SkillType))
                    elements[*placed] = std::max(elements[*placed], 1);
    }
    // The completion may arrive after the battle has been left, when the captured this must not be
    // used. The weak token has expired by then, and the caller's callback is dropped as well.
    const std::weak_ptr<const void> alive = alive_;
    pools->LoadBattlePool(elements, [this, alive, callback = std::move(callback)] {
        if (!alive.expired()) afterPoolsLoaded(callback);
    });
}

// The second half of InitData, run once the views can be spawned. RestartGame repeats only
// DrawElement, InitCameraPos and InitMaskBackgroundInfo, so whatever the other steps set up has to
// stay valid across a restart.
void BattleManager::afterPoolsLoaded(const InitCallback& callback) {
    LoadBoardInfo();
    CheckCameraOrthographicSize();
    SetChessboardLeftBottomPos();
    DrawTile();
    DrawElement();
    InitCameraPos();
    InitMaskBackgroundInfo();
    if (callback) callback(Result<>());
}

// Used by both InitData and RestartGame, each time after ResetData. The never-a-fish cells and the
// hooks come after loadLevelData because both work on the loaded level. An error from the hooks
// fails the whole load, just as a refusal by the engine does.
Result<> BattleManager::LoadLevelIntoEngine() {
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(CurrentLevelId);
    const std::string key = BattleHelper::GetLevelIdStr(CurrentLevelId);
    if (level == nullptr)
        return makeError("BattleManager--InitData: " + key +
                         " has no level text the engine reads: " + BattleHelper::LevelRuntimeError());
    GameDirector& director = GameDirector::getInstance();
    const Result<> loaded =
        director.loadLevelData(level->LevelJsonStr, ChessBoardCenter.X(), ChessBoardCenter.Y());
    if (!loaded) return makeError("BattleManager--InitData: " + key + ": " + loaded.error());
    if (const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(CurrentLevelId);
        row != nullptr && !row->FishExceptPos.empty()) {
        director.increasePosNeverBeFishTarget(BattleHelper::ParseFishExceptPos(row->FishExceptPos));
    }
    if (BattleEventHooks* hooks = Services().hooks)
        if (const Result<> added = hooks->LevelInEngine(director); !added)
            return makeError("BattleManager--InitData: " + key + ": " + added.error());
    return {};
}

void BattleManager::LoadControl(const std::vector<BattleControlFactory>& table) {
    LogUtil::Log("LoadControl!!!");
    for (const BattleControlFactory& factory : table) {
        // A row without a make function is treated like one whose factory returns nothing: it is
        // logged by name and skipped, and the remaining rows are still built.
        BattleControlMade made = factory.make ? factory.make() : BattleControlMade{};
        if (made.control == nullptr) {
            LogUtil::LogError(std::string("错误的类型:") + factory.name);
            continue;
        }
        if (auto* element = dynamic_cast<IBattleElementControl*>(made.control)) {
            // emplace keeps the first control for an item kind. A second one is logged and
            // GetElementControl never returns it, but it still joins the list below and so gets
            // the life-cycle calls.
            if (!_elementControls.emplace(element->ItemType(), element).second) {
                LogUtil::LogError(std::string("LoadControl: a second control for one item kind, ") +
                                  factory.name);
            }
        }
        _battleControlList.push_back(made.control);
        // Moving the unique_ptr does not move the control itself, so the raw pointer just listed
        // stays valid. Controls that come without an owner here are kept alive elsewhere.
        if (made.owned) ownedControls_.push_back(std::move(made.owned));
    }
    // The pools are put into the context before any control receives it, so a control may read
    // them as soon as SetViewContext is called.
    if (BattlePoolManager* pools = BattlePoolManager::getInstance()) {
        viewContext_->pools = pools;
        pools->SetViewContext(viewContext_);
    }
    for (IBattleControl* control : _battleControlList)
        if (auto* user = dynamic_cast<BattleViewContextUser*>(control)) user->SetViewContext(viewContext_);
}

// Runs before every load, the first and each restart. The status is set last, so an observer told
// of None finds the counters already cleared.
void BattleManager::ResetData() {
    LogUtil::Log("ResetData!!!");
    IsMissionComplete = false;
    BonusLevelSilverCount = 0;
    GoldRebornCount = 0;
    AdsRebornCount = 0;
    continueWaitsForSteps_ = false;
    ConsumeStep = 0;
    RemainStep = 0;
    _gameOverStar = 0;
    _gameOverScore = 0;
    resetActivityCounts();
    ChessBoardCenter = MatchVec2(0.0f, 0.0f);
    setStatus(EBattleStatus::BattleStatus_None);
}

// LevelStart keeps OnUpdate from ticking the engine while the opening is shown; RunGame or
// StartGameAfterLevelStart moves on to Running.
void BattleManager::StartGame() {
    LogUtil::Log("StartGame!!!");
    setStatus(EBattleStatus::BattleStatus_LevelStart);
    GameDirector& director = GameDirector::getInstance();
    director.gameStart();
    EnableTouch(true);
    if (BattleEventHooks* hooks = services().hooks) {
        const bool endless = BattleData.LevelType == ELevelType::EndlessMode;
        // An endless level always scores, with multiplier 1. Any other level scores only while it
        // is the highest unlocked one: with 12 as the highest, playing level 12 scores and
        // replaying level 8 does not, though both pass their own hardness multiplier.
        const bool scoring = endless || CurrentLevelId == hooks->HighestUnlockedLevel();
        const std::int32_t multiplier = endless ? 1 : LevelTypeMultiplier();
        hooks->IntoBattle(BattleData, scoring, multiplier);
    }
    DoLevelStartRecord();
    // Read after gameStart and before the controls start, so a control can use RemainStep in its
    // GameStart.
    RemainStep = director.getRemainStep();
    for (IBattleControl* control : _battleControlList) control->GameStart();
}

// A board that fits one screen goes to Running at once and the callback runs before this returns.
// A larger one is toured by the camera first, and both wait for the tour's end.
void BattleManager::StartGameAfterLevelStart(const std::function<void()>& callback) {
    LogUtil::Log("StartGameAfterLevelStart!!!");
    if (!IsMultiplyChessboard()) {
        setStatus(EBattleStatus::BattleStatus_Running);
        if (callback) callback();
        return;
    }
    const std::weak_ptr<const void> alive = alive_;
    MoveCamera([this, alive, callback] {
        if (alive.expired()) return;
        setStatus(EBattleStatus::BattleStatus_Running);
        if (callback) callback();
    });
}

// Unlike ResumeGame this has no check for LevelStart, so it can end the opening.
void BattleManager::RunGame() {
    setStatus(EBattleStatus::BattleStatus_Running);
}

// LevelStart is left alone, so a pause asked for during the opening does not change the status,
// though it is still counted in pauseSerial_.
void BattleManager::PauseGame() {
    LogUtil::Log("PauseGame!!!");
    ++pauseSerial_;  // asked for, whether or not the status changes
    if (BattleStatus == EBattleStatus::BattleStatus_LevelStart ||
        BattleStatus == EBattleStatus::BattleStatus_Pause)
        return;
    setStatus(EBattleStatus::BattleStatus_Pause);
}

// The status from before the pause is not remembered: the battle goes to Running whatever it was.
// LevelStart is excluded so that a resume cannot set the engine ticking before the opening is
// over.
void BattleManager::ResumeGame() {
    LogUtil::Log("ResumeGame!!!");
    if (BattleStatus == EBattleStatus::BattleStatus_LevelStart ||
        BattleStatus == EBattleStatus::BattleStatus_Running)
        return;
    setStatus(EBattleStatus::BattleStatus_Running);
}

// The controls are told first, while the old level and its views still exist. The view registry is
// emptied before DespawnAll takes the views back, so no id leads to a pooled copy, and ResetData
// comes before the load that needs the zeroed board centre. The status ends as None: the engine
// stands still until the level is started again.
void BattleManager::RestartGame() {
    for (IBattleControl* control : _battleControlList) control->GameRestart();
    GameDirector::getInstance().exitGame();
    clearElementObjects();
    HideSelectedTag();
    if (BattlePoolManager* pools = BattlePoolManager::getInstance()) pools->DespawnAll();
    ResetData();
    const Result<> loaded = LoadLevelIntoEngine();
    if (!loaded) LogUtil::LogError(loaded.error());
    DrawElement();
    InitCameraPos();
    InitMaskBackgroundInfo();
}

void BattleManager::QuitGame() {
    LogUtil::Log("QuitGame--BattleManager");
    if (getInstance() != this) {
        // Left already: emptying the bus now would take the next battle's receivers off it.
        LogUtil::LogWarning("QuitGame: this battle has been left already");
        return;
    }
    // The bus is emptied before anything is taken down, so messages sent by the steps below find
    // none of the receivers registered until now.
    MsgDispatch::getInstance().clearMsgReceive();
    GameDirector::getInstance().exitGame();
    clearElementObjects();
    DeregisterTouchEvent();
    ClearAllLockedPieces();
    EnableTouch(false);
    // The list is walked by copy: releasing the controller itself first must not end the walk.
    const std::vector<IBattleControl*> controls = _battleControlList;
    for (IBattleControl* control : controls) control->Release();
}

void BattleManager::DoRelease() {
    alive_.reset();  // a fade or a timed return still pending does nothing now
    _cameraMoveSeq.kill();
    // Dividing by the offset restores the cameras' former size: at an offset of 1.25 a size of 7.5
    // goes back to 6. The offset then returns to 1, so a second pass would not shrink them again.
    if (_cameraOrthographicSizeOffset != 1.0f) {
        for (plat::Camera* camera : {_battleCamera.get(), _particleShadowCamera.get()}) {
            if (camera != nullptr)
                camera->setOrthographicSize(camera->orthographicSize() / _cameraOrthographicSizeOffset);
        }
        _cameraOrthographicSizeOffset = 1.0f;
    }
    // The background was moved under the main camera and the clipping node under the canvas:
    // neither goes with the battle scene's objects, so both go here; the shadow camera is hidden.
    if (plat::Camera* shadow = _particleShadowCamera.get()) shadow->node().setActive(false);
    if (plat::Node* parent = _backGroundParent.get()) parent->destroy();
    if (plat::Node* clip = _clippingNode.get()) clip->destroy();
    _backGroundParent = {};
    _clippingNode = {};
    _stencilNode = {};
    _stencilImage = {};
    afterFade_.clear();
    removeFrameCallback();
    viewContext_->battle = nullptr;  // last: the views still reach the battle while it releases
}

// A continue takes one of two paths. With addStep of 1 or more the engine gets its moves here.
// With 0 it stays lost, and continueWaitsForSteps_ is raised if the engine's reborn condition
// holds; then TakeContinueSteps or SettleContinue has to settle it. The gold and advert counts are
// raised separately, by the caller's flags.
void BattleManager::Reborn(std::int32_t rebornType, std::int32_t addStep, bool changeRebornCount,
                           bool changeAdsRebornCount) {
    if (changeRebornCount) ++GoldRebornCount;
    if (changeAdsRebornCount) ++AdsRebornCount;
    setStatus(EBattleStatus::BattleStatus_Running);
    GameDirector& director = GameDirector::getInstance();
    if (addStep >= 1) {
        continueWaitsForSteps_ = false;
        if (!director.increaseStepToContinue(addStep))
            LogUtil::LogWarning("Reborn: the engine allows no continue now");
    } else {
        // The engine resumes with the first moves of the continue's boosters (TakeContinueSteps).
        continueWaitsForSteps_ = director.isLevelLoaded() && director.checkHaveRebornCondition();
    }
    // The step messages go out only when this call brought moves; BATTLE_REBORN is sent for every
    // continue.
    if (addStep >= 1) {
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_ADD);
    }
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_REBORN);
    if (BattleRecords* records = services().records)
        records->RecordReborn(CurrentLevelId, rebornType, addStep);
    LogUtil::Log("Reborn,RebornCount = " + std::to_string(GoldRebornCount + AdsRebornCount));
}

bool BattleManager::TakeContinueSteps(std::int32_t steps) {
    if (!continueWaitsForSteps_ || steps < 1) return false;
    // Lowered before the engine is asked, so one continue is used at most once. If a first booster
    // brings 3 moves and the engine accepts, the call returns true; a second booster bringing 2
    // gets false, and SettleContinue finds nothing waiting.
    continueWaitsForSteps_ = false;
    if (!GameDirector::getInstance().increaseStepToContinue(steps)) {
        LogUtil::LogWarning("Reborn: the engine allows no continue now");
        return false;
    }
    return true;
}

void BattleManager::SettleContinue() {
    if (!continueWaitsForSteps_) return;
    // Cleared before GameDefeat, so a call that comes back here during the defeat returns at once
    // and the level is not lost twice.
    continueWaitsForSteps_ = false;
    LogUtil::Log("Reborn: no moves came with the continue");
    MsgGameOverControl::GameDefeat();
}

void BattleManager::OnMissonComplete() {
    LogUtil::Log("MissonComplete!!!");
    EnableTouch(false);
    // Set before MISSION_COMPLETE is sent, so receivers see it, and SetIsSkipBalance accepts calls
    // from here on.
    IsMissionComplete = true;
    const std::int32_t score = GameDirector::getInstance().getCurrentScore();
    LogUtil::Log("MissonComplete,MissionCompleteScore = " + std::to_string(score));
    if (BattlePages* pages = services().pages) pages->ReturnToPage("Page_Battle");
    MessageDispatcher::SendMessage(DispatcherName::MISSION_COMPLETE);
}

void BattleManager::BattleGameOver() {
    LogUtil::Log("GameOver!!!");
    BattleKeys::AddBattleOverTimes();
    for (IBattleControl* control : _battleControlList) control->GameOver();
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_GAME_OVER);
}

// Runs the rest of the level inside this one call by looping the engine until it reports its game
// over. The OnUpdate frames in between are not needed, and the loop count is kept for
// LastSkipBalanceLoops.
void BattleManager::SetIsSkipBalance() {
    if (IsSkipBattleEndAnimation) return;
    if (!IsMissionComplete) {
        LogUtil::LogWarning("SetIsSkipBalance refused: the targets are not met, the level is still in play");
        return;
    }
    GameDirector& director = GameDirector::getInstance();
    LogUtil::Log("设置（任务完成后）是否跳过步数转换动画 " +
                 std::to_string(static_cast<int>(director.MatchState())));
    if (GameManager* game = GameManager::instance(); game != nullptr && game->Audio() != nullptr)
        game->Audio()->StopAudio(EAudioType::Effect);
    // Raised before the loop, so a repeated call, even one made from a message sent during the
    // loop, returns at the first line.
    IsSkipBattleEndAnimation = true;
    // Limits what the engine sends during the fast-forward to these two message types, so
    // thousands of loops do not set off the usual views and sounds. Msg_GameOver has to stay in
    // the list for the battle to learn that it ended.
    director.setMsgDispatchLimit({MsgDispatchType::Msg_PiecesMatch, MsgDispatchType::Msg_GameOver});
    std::int32_t count = 0;
    // The cap ends the loop if the engine never reaches its game over. At the initial step of
    // 0.016 s, 50000 loops cover 800 seconds of play.
    while (director.MatchState() != GameState::GameState_GameOver && count < kSkipBalanceMaxLoops) {
        director.matchGameLoop(lastDeltaTime_);
        ++count;
    }
    skipBalanceLoops_ = count;
    LogUtil::Log("count = " + std::to_string(count) + "  GameDirector.getInstance().MatchState  " +
                 std::to_string(static_cast<int>(director.MatchState())));
}

void BattleManager::EnableUIClick(bool enable) {
    if (BattlePages* pages = services().pages) pages->BlockInput(!enable);
}

void BattleManager::EnableTouchAndClick(bool enable) {
    LogUtil::Log("EnableTouchAndClick--" + std::string(enable ? "True" : "False"));
    EnableTouch(enable);
    EnableUIClick(enable);
}

void BattleManager::OnUpdate(float dTime) {
    if (!afterFade_.empty()) {
        // The list is swapped out before it is run, so a step that queues another one does not
        // change the vector being walked; the new step waits for the next frame.
        std::vector<std::function<void()>> due;
        due.swap(afterFade_);
        for (const std::function<void()>& step : due) step();
    }
    returnGoneNeutralViews();
    // The queued steps and the return of neutral views come before this check because they must
    // also happen while the battle is paused or over, as when the end-of-level cover is missing.
    if (BattleStatus != EBattleStatus::BattleStatus_Running) return;
    DetectSelectedSpriteInfo(dTime);
    if (dTime > 0.0f) lastDeltaTime_ = dTime;  // the fast-forward needs time that moves
    GameDirector::getInstance().matchGameLoop(dTime);
}

IBattleElementControl* BattleManager::GetElementControl(ItemTypeEnum kind) const {
    const auto found = _elementControls.find(kind);
    return found == _elementControls.end() ? nullptr : found->second;
}

// ---- Board objects ----

void BattleManager::FindInitialGameObjects() {
    plat::Services* platform = AppPlatform::Current();
    if (platform == nullptr) return;
    plat::SceneManager& scenes = platform->scenes();
    // The active scene is searched first, so an object there wins over one of the same name in the
    // kept scene.
    auto find = [&scenes](std::string_view name) -> plat::Node* {
        if (plat::Node* node = scenes.activeScene().findByName(name)) return node;
        return scenes.keptScene().findByName(name);
    };
    findBoardObjects();
    if (plat::Node* root = find("ElementRoot")) ElementRootObject = plat::Ref<plat::Node>(*root);
    if (plat::Node* board = find("ChessBoard")) ChessBoardObject = plat::Ref<plat::Node>(*board);
    if (plat::Node* cover = find("Background_Cover")) {
        if (auto* renderer = cover->getComponent<plat::SpriteRenderer>())
            CoverBackground = plat::Ref<plat::SpriteRenderer>(*renderer);
        // Hidden even when it has no sprite renderer. In that case CoverBackground stays none and
        // DoBoardAlphaAnimation takes its path without a cover.
        cover->setActive(false);
    }
}

void BattleManager::DoBoardAlphaAnimation(std::int32_t sortingOrder, std::function<void()> callback) {
    plat::SpriteRenderer* cover = CoverBackground.get();
    if (cover == nullptr) {
        if (callback) afterFade_.push_back(std::move(callback));
        return;
    }
    cover->node().setActive(true);
    cover->setSortingOrder(sortingOrder);
    plat::Color color = cover->color();
    // The fade runs from the current alpha to 1, and an earlier fade leaves it at 1. Without this
    // reset a second showing would appear at full strength at once.
    color.a = 0.0f;
    cover->setColor(color);
    const std::weak_ptr<const void> alive = alive_;
    plat::Tweens::of(cover->platform())
        .fade(*cover, 1.0f, 0.5)
        .onComplete([alive, callback = std::move(callback)] {
            if (!alive.expired() && callback) callback();
        });
}

void BattleManager::ShowPieceBoard(bool show) {
    if (plat::Node* board = ChessBoardObject.get()) board->setActive(show);
}

// ---- Particles ----

namespace {

// Returns the copy to its pool only if it is still in the use the timer was set for, and tells the
// caller whether it did. If the timer noted spawn order 41 and the copy has since been returned
// and spawned again as 57, the numbers differ and the new use is left alone.
bool despawnParticleUse(ParticleEntity& effect, std::uint64_t use) {
    // The delayed call is the copy's own tween: it does not run once the copy is freed. Spawn
    // orders are unique across battles, so a later use of the copy, or the pools of another
    // battle (or none, once these are released), never match.
    BattlePoolManager* owner = BattlePoolManager::getInstance();
    if (owner == nullptr || owner->SpawnOrder(effect) != use) return false;
    owner->DespawnComponent(&effect, false);
    return true;
}

}  // namespace

ParticleEntity* BattleManager::PlayParticle(BattleObjectType particleType, plat::Vec3 position,
                                            std::int32_t sortingOrder, std::function<void()> onComplete,
                                            bool isAutoDespawn, float despawnTime, bool multiplication) {
    if (particleType == 0) return nullptr;
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    ParticleEntity* effect =
        pools != nullptr ? pools->SpawnComponent<ParticleEntity>(particleType, true) : nullptr;
    if (effect == nullptr) {
        LogUtil::LogError("播放粒子特效失败,particleType = " + std::to_string(particleType));
        return nullptr;
    }
    // Placed and sorted before it plays, so the first particles already appear in the right spot
    // and layer.
    effect->node().transform().setPosition(position);
    const std::int32_t layer =
        sortingOrder == -1 ? BattleHelper::GetOrderInLayer(particleType) : sortingOrder;
    effect->SetSortingOrder(BattleHelper::GetFormatSortingOrder(layer, multiplication));
    effect->PlayParticleSystem();
    // onComplete is used on this path only; the timed return below drops it. A looping effect with
    // isAutoDespawn set is not returned by either path, since despawnTime is not looked at. With
    // neither option the caller has to return the effect.
    if (isAutoDespawn) {
        DespawnParticleOnComplete(effect, std::move(onComplete));
    } else if (despawnTime > 0.0f) {
        const std::uint64_t use = pools->SpawnOrder(*effect);
        plat::Tweens::of(effect->platform())
            .delayedCall(
                *effect, despawnTime, [effect, use] { despawnParticleUse(*effect, use); },
                plat::TimeBase::Scaled);
    }
    return effect;
}

// Expects an effect that is in use, since its spawn order is read now and compared when the timer
// ends. For a looping effect, or without pools, it returns early and onComplete never runs.
void BattleManager::DespawnParticleOnComplete(ParticleEntity* effect, std::function<void()> onComplete) {
    if (effect == nullptr) {
        LogUtil::LogError("回收特效失败，特效物体为空！");
        return;
    }
    if (effect->IsLoop()) return;
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (pools == nullptr) return;
    const std::uint64_t use = pools->SpawnOrder(*effect);
    plat::Tweens::of(effect->platform())
        .delayedCall(
            *effect, effect->MaxDuration(),
            [effect, use, onComplete = std::move(onComplete)] {
                // onComplete follows only a return made by this very call. If the effect was
                // returned earlier by someone else, the callback is dropped with it.
                if (despawnParticleUse(*effect, use) && onComplete) onComplete();
            },
            plat::TimeBase::Scaled);
}

}  // namespace m3
