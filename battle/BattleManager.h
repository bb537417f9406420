#pragma once

#include "battle/BattleControlTable.h"
#include "battle/BattleObjectType.h"
#include "battle/BattleSingletonControlBase.h"
#include "battle/BattleUIData.h"
#include "battle/EnterBattleData.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace m3 {

class BattleEventHooks;
class BattlePages;
class BattlePieceBase;
class BattleRecords;
class BattleViewObserver;
class ParticleEntity;
namespace plat {
class Component;
class Node;
class SpriteRenderer;
}  // namespace plat

// EBattleStatus: where a battle is; the engine is ticked only in Running.
enum class EBattleStatus : std::int32_t {
    BattleStatus_None = 0,
    BattleStatus_LevelStart = 1,
    BattleStatus_Running = 2,
    BattleStatus_Pause = 3,
    BattleStatus_WaitForReborn = 4,
    BattleStatus_GameOver = 5,
};

// The services a battle reports to; each is borrowed and may be none (nothing is reported).
struct BattleServices {
    BattlePages* pages = nullptr;
    BattleEventHooks* hooks = nullptr;
    BattleRecords* records = nullptr;
    BattleViewObserver* observer = nullptr;
};

// BattleManager: the controller of one level on screen. It hands the level to the engine, builds
// the battle's controls (itself first), ticks the engine once per frame while Running, and ends,
// restarts or continues the level for the pages. One instance exists while a battle is up
// (CreateInstance .. QuitGame). Main thread; an engine context must be installed throughout.
class BattleManager : public BattleSingletonControlBase<BattleManager> {
public:
    using InitCallback = std::function<void(const Result<>& loaded)>;
    static constexpr std::int32_t kSkipBalanceMaxLoops = 50000;

    static void SetServices(BattleServices services);  // before the battle; kept across battles
    static bool IsInBattle() { return getInstance() != nullptr; }

    // ---- Life of a battle ----
    // Loads the level and builds the controls; calls back when the board is ready, or with an error
    // naming the level when its text cannot be had or the engine refuses it (then nothing is loaded).
    void InitData(const EnterBattleData& data, InitCallback callback);
    // The same with a control table of one's own (tests); a factory that makes nothing is skipped.
    void InitData(const EnterBattleData& data, InitCallback callback,
                  const std::vector<BattleControlFactory>& table);
    void LoadBattleUIData(BattleUIData data) { CurrentBattleUIData = std::move(data); }
    void StartGame();
    void StartGameAfterLevelStart(const std::function<void()>& callback);
    void RunGame();
    void PauseGame();   // not in LevelStart or Pause
    void ResumeGame();  // not in LevelStart or Running
    void SetBattleStatus(EBattleStatus status);
    void RestartGame();
    void QuitGame();
    void Reborn(std::int32_t rebornType, std::int32_t addStep, bool changeRebornCount,
                bool changeAdsRebornCount);
    void OnMissonComplete();
    // The controller's game-over step (its own name: GameOver is every control's life-cycle call):
    // One more ended battle stored, GameOver to every control, then "BATTLE_GAME_OVER". The caller
    // sets the status first.
    void BattleGameOver();
    // Fast-forwards the bonus phase to the engine's game over; refused (logged) before the targets
    // are met, as it would mute a level in play.
    void SetIsSkipBalance();
    void EnableTouch(bool enable) { touchEnabled_ = enable; }
    void EnableUIClick(bool enable);
    void EnableTouchAndClick(bool enable);

    // The per-frame drive: a fade's end without a cover, then one engine loop of dTime seconds
    // while Running.
    void OnUpdate(float dTime);

    // ---- Board objects ----
    // "ElementRoot" and "Background_Cover" (hidden) of the scenes, by name; absent ones stay none.
    void FindInitialGameObjects();
    // Shows the cover at sortingOrder (as given), fades it in over 0.5 s, then runs callback.
    // Without a cover there is nothing to fade: the callback runs at the next frame's drive, so
    // its caller's steps still come first. Once the battle is left the callback is dropped.
    void DoBoardAlphaAnimation(std::int32_t sortingOrder, std::function<void()> callback);
    void ShowPieceBoard(bool show);                   // the "ChessBoard" object, when there is one
    plat::Ref<plat::Node> ElementRootObject;          // parent of every piece and element view
    plat::Ref<plat::SpriteRenderer> CoverBackground;  // the end-of-level cover
    plat::Ref<plat::Node> ChessBoardObject;           // hidden at the end of a win

    // ---- Views by engine object id ----
    void AddElementObject(std::uint64_t objectId, BattlePieceBase* view);
    void RemoveElementObject(const plat::Component* view);  // searched by instance
    BattlePieceBase* GetElementObject(std::uint64_t objectId) const;
    bool IsRegisteredView(const plat::Component* view) const;
    std::size_t ElementObjectCount() const { return _battlePieceCaches.size(); }

    // ---- Particles ----
    // A pooled particle at position in the layer sortingOrder (-1: the type's own layer), x 20
    // when multiplication; played; returned when it completes (isAutoDespawn, then
    // onComplete) or after despawnTime seconds when that is above 0. Type 0 plays nothing.
    ParticleEntity* PlayParticle(BattleObjectType particleType, plat::Vec3 position,
                                 std::int32_t sortingOrder, std::function<void()> onComplete,
                                 bool isAutoDespawn, float despawnTime, bool multiplication);
    // Back to its pool after its longest system's duration, then onComplete; a looping effect is
    // never returned. The return is dropped once the effect or the pools are gone.
    void DespawnParticleOnComplete(ParticleEntity* effect, std::function<void()> onComplete);

    // ---- What the battle shows, to the observer of its services ----
    static void ReportSpawn(BattleObjectType type, bool spawned);
    static void ReportSound(std::string_view audioName);
    static void ReportVibrate(std::int32_t strength);
    static BattleServices& Services();

    // ---- Queries ----
    const std::vector<IBattleControl*>& GetBattleControlList() const { return _battleControlList; }
    IBattleElementControl* GetElementControl(ItemTypeEnum kind) const;
    std::size_t GetElementControlCount() const { return _elementControls.size(); }
    bool IsTouchEnabled() const { return touchEnabled_; }
    std::int32_t LastSkipBalanceLoops() const { return skipBalanceLoops_; }

    // ---- Fields the pages and handlers read and write ----
    std::int32_t CurrentLevelId = 0;
    EBattleStatus BattleStatus = EBattleStatus::BattleStatus_None;
    MatchVec2 ChessBoardCenter{0.0f, 0.0f};
    std::int32_t GoldRebornCount = 0;
    std::int32_t AdsRebornCount = 0;
    BattleUIData CurrentBattleUIData;
    bool IsMissionComplete = false;
    std::int32_t SkillTurnCount = 0;
    bool IsSkipBattleEndAnimation = false;
    bool HasPlayRebornRewardAds = false;
    EnterBattleData BattleData;
    std::int32_t ConsumeStep = 0;
    std::int32_t RemainStep = 0;

protected:
    void OnReceiveMsg(MsgDispatchType, const MsgBase&) override {}
    void DoRelease() override;

private:
    friend class BattleSingletonControlBase<BattleManager>;
    BattleManager();

    void ResetData();
    void setStatus(EBattleStatus status);
    void afterPoolsLoaded(const InitCallback& callback);
    Result<> LoadLevelIntoEngine();  // the level text into the engine, then the never-a-fish cells
    void LoadControl(const std::vector<BattleControlFactory>& table);
    void removeFrameCallback();

    std::vector<IBattleControl*> _battleControlList;                  // registration order, itself first
    std::vector<std::unique_ptr<IBattleControl>> ownedControls_;      // the controls no class keeps
    std::map<ItemTypeEnum, IBattleElementControl*> _elementControls;  // by the item kind each serves
    bool touchEnabled_ = false;
    bool frameCallbackAdded_ = false;
    float lastDeltaTime_ = 0.016f;  // the last frame's time, for the fast-forward
    std::int32_t skipBalanceLoops_ = 0;
    std::int32_t _gameOverStar = 0;
    std::int32_t _gameOverScore = 0;
    std::map<std::uint64_t, plat::Ref<BattlePieceBase>> _battlePieceCaches;  // the view registry
    std::vector<std::function<void()>> afterFade_;  // fades without a cover, run by the next frame
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);  // held weakly by delayed steps
};

}  // namespace m3
