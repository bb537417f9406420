#include "battle/BattleManager.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattlePages.h"
#include "battle/BattleRecords.h"

#include "data/ConfigUtil.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <string>
#include <utility>

namespace m3 {
namespace {

BattleServices& services() {
    static BattleServices held;
    return held;
}

constexpr const char* kFrameCallbackKey = "BattleManager.OnUpdate";

}  // namespace

void BattleManager::SetServices(BattleServices battleServices) {
    services() = battleServices;
}

BattleManager::BattleManager() {
    if (GameManager* game = GameManager::instance()) {
        game->AddHandleUpdate(plat::Delegate<>::bindUnowned(this, kFrameCallbackKey, [this] {
            const GameManager* frameSource = GameManager::instance();
            if (frameSource != nullptr)
                OnUpdate(static_cast<float>(frameSource->platform().time().deltaTime()));
        }));
        frameCallbackAdded_ = true;
    }
}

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
        if (callback) callback(loaded);
        return;
    }
    if (_battleControlList.empty()) LoadControl(table);
    if (callback) callback(Result<>());
}

Result<> BattleManager::LoadLevelIntoEngine() {
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(CurrentLevelId);
    const std::string key = BattleHelper::GetLevelIdStr(CurrentLevelId);
    if (level == nullptr) return makeError("BattleManager--InitData: no level text for " + key);
    GameDirector& director = GameDirector::getInstance();
    const Result<> loaded =
        director.loadLevelData(level->LevelJsonStr, ChessBoardCenter.X(), ChessBoardCenter.Y());
    if (!loaded) return makeError("BattleManager--InitData: " + key + ": " + loaded.error());
    if (const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(CurrentLevelId);
        row != nullptr && !row->FishExceptPos.empty()) {
        director.increasePosNeverBeFishTarget(BattleHelper::ParseFishExceptPos(row->FishExceptPos));
    }
    return {};
}

void BattleManager::LoadControl(const std::vector<BattleControlFactory>& table) {
    LogUtil::Log("LoadControl!!!");
    for (const BattleControlFactory& factory : table) {
        BattleControlMade made = factory.make ? factory.make() : BattleControlMade{};
        if (made.control == nullptr) {
            LogUtil::LogError(std::string("错误的类型:") + factory.name);
            continue;
        }
        if (auto* element = dynamic_cast<IBattleElementControl*>(made.control)) {
            if (!_elementControls.emplace(element->ItemType(), element).second) {
                LogUtil::LogError(std::string("LoadControl: a second control for one item kind, ") +
                                  factory.name);
            }
        }
        _battleControlList.push_back(made.control);
        if (made.owned) ownedControls_.push_back(std::move(made.owned));
    }
}

void BattleManager::ResetData() {
    LogUtil::Log("ResetData!!!");
    IsMissionComplete = false;
    GoldRebornCount = 0;
    AdsRebornCount = 0;
    ConsumeStep = 0;
    RemainStep = 0;
    _gameOverStar = 0;
    _gameOverScore = 0;
    ChessBoardCenter = MatchVec2(0.0f, 0.0f);
    BattleStatus = EBattleStatus::BattleStatus_None;
}

void BattleManager::StartGame() {
    LogUtil::Log("StartGame!!!");
    BattleStatus = EBattleStatus::BattleStatus_LevelStart;
    GameDirector& director = GameDirector::getInstance();
    director.gameStart();
    EnableTouch(true);
    if (BattleEventHooks* hooks = services().hooks) {
        const bool endless = BattleData.LevelType == ELevelType::EndlessMode;
        const bool scoring = endless || CurrentLevelId == hooks->HighestUnlockedLevel();
        std::int32_t multiplier = 1;
        if (!endless) {
            if (const ConfigLevel* row = ConfigUtil::ConfigLevelData().Find(CurrentLevelId)) {
                multiplier = row->HardLevel == static_cast<std::int32_t>(ELevelType::SuperHard)   ? 5
                             : row->HardLevel == static_cast<std::int32_t>(ELevelType::Difficult) ? 3
                                                                                                  : 1;
            }
        }
        hooks->IntoBattle(BattleData, scoring, multiplier);
    }
    if (BattleRecords* records = services().records) records->RecordLevelStart(CurrentLevelId);
    RemainStep = director.getRemainStep();
    for (IBattleControl* control : _battleControlList) control->GameStart();
}

void BattleManager::StartGameAfterLevelStart(const std::function<void()>& callback) {
    LogUtil::Log("StartGameAfterLevelStart!!!");
    BattleStatus = EBattleStatus::BattleStatus_Running;
    if (callback) callback();
}

void BattleManager::RunGame() {
    BattleStatus = EBattleStatus::BattleStatus_Running;
}

void BattleManager::PauseGame() {
    LogUtil::Log("PauseGame!!!");
    if (BattleStatus == EBattleStatus::BattleStatus_LevelStart ||
        BattleStatus == EBattleStatus::BattleStatus_Pause)
        return;
    BattleStatus = EBattleStatus::BattleStatus_Pause;
}

void BattleManager::ResumeGame() {
    LogUtil::Log("ResumeGame!!!");
    if (BattleStatus == EBattleStatus::BattleStatus_LevelStart ||
        BattleStatus == EBattleStatus::BattleStatus_Running)
        return;
    BattleStatus = EBattleStatus::BattleStatus_Running;
}

void BattleManager::RestartGame() {
    for (IBattleControl* control : _battleControlList) control->GameRestart();
    GameDirector::getInstance().exitGame();
    ResetData();
    const Result<> loaded = LoadLevelIntoEngine();
    if (!loaded) LogUtil::LogError(loaded.error());
}

void BattleManager::QuitGame() {
    LogUtil::Log("QuitGame--BattleManager");
    if (getInstance() != this) {
        // Left already: emptying the bus now would take the next battle's receivers off it.
        LogUtil::LogWarning("QuitGame: this battle has been left already");
        return;
    }
    MsgDispatch::getInstance().clearMsgReceive();
    GameDirector::getInstance().exitGame();
    touchEnabled_ = false;
    // The list is walked by copy: releasing the controller itself first must not end the walk.
    const std::vector<IBattleControl*> controls = _battleControlList;
    for (IBattleControl* control : controls) control->Release();
}

void BattleManager::DoRelease() {
    removeFrameCallback();
}

void BattleManager::Reborn(std::int32_t rebornType, std::int32_t addStep, bool changeRebornCount,
                           bool changeAdsRebornCount) {
    if (changeRebornCount) ++GoldRebornCount;
    if (changeAdsRebornCount) ++AdsRebornCount;
    BattleStatus = EBattleStatus::BattleStatus_Running;
    if (addStep >= 1 && !GameDirector::getInstance().increaseStepToContinue(addStep))
        LogUtil::LogWarning("Reborn: the engine allows no continue now");
    if (addStep >= 1) {
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
        MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_ADD);
    }
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_REBORN);
    if (BattleRecords* records = services().records)
        records->RecordReborn(CurrentLevelId, rebornType, addStep);
    LogUtil::Log("Reborn,RebornCount = " + std::to_string(GoldRebornCount + AdsRebornCount));
}

void BattleManager::OnMissonComplete() {
    LogUtil::Log("MissonComplete!!!");
    EnableTouch(false);
    IsMissionComplete = true;
    const std::int32_t score = GameDirector::getInstance().getCurrentScore();
    LogUtil::Log("MissonComplete,MissionCompleteScore = " + std::to_string(score));
    if (BattlePages* pages = services().pages) pages->ReturnToPage("Page_Battle");
    MessageDispatcher::SendMessage(DispatcherName::MISSION_COMPLETE);
}

void BattleManager::BattleGameOver() {
    LogUtil::Log("GameOver!!!");
    for (IBattleControl* control : _battleControlList) control->GameOver();
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_GAME_OVER);
}

void BattleManager::SetIsSkipBalance() {
    if (IsSkipBattleEndAnimation) return;
    if (!IsMissionComplete) {
        LogUtil::LogWarning("SetIsSkipBalance refused: the targets are not met, the level is still in play");
        return;
    }
    GameDirector& director = GameDirector::getInstance();
    LogUtil::Log("设置（任务完成后）是否跳过步数转换动画 " +
                 std::to_string(static_cast<int>(director.MatchState())));
    IsSkipBattleEndAnimation = true;
    director.setMsgDispatchLimit({MsgDispatchType::Msg_PiecesMatch, MsgDispatchType::Msg_GameOver});
    std::int32_t count = 0;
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
    if (BattleStatus != EBattleStatus::BattleStatus_Running) return;
    if (dTime > 0.0f) lastDeltaTime_ = dTime;  // the fast-forward needs time that moves
    GameDirector::getInstance().matchGameLoop(dTime);
}

IBattleElementControl* BattleManager::GetElementControl(ItemTypeEnum kind) const {
    const auto found = _elementControls.find(kind);
    return found == _elementControls.end() ? nullptr : found->second;
}

}  // namespace m3
