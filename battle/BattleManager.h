#pragma once

#include "battle/BattleControlTable.h"
#include "battle/BattleObjectType.h"
#include "battle/BattleSingletonControlBase.h"
#include "battle/BattleUIData.h"
#include "battle/BattleViewContext.h"
#include "battle/EnterBattleData.h"

#include "net/api/Activity_CollectionBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/BlockPool.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/PiecesType.h"
#include "engine/core/Result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

class BattleEventHooks;
class BattlePages;
class BattlePieceBase;
class BattleRecords;
class BattleViewObserver;
class ElementPieceBase;
class MatchBGMask;
class MatchItem;
class NeutralPieceView;
class NormalPieceBase;
class ParticleEntity;
class Pieces;
class BlockBase;
class ItemBase;
class PieceSprite;
class PlaneSprite;
namespace plat {
class Camera;
class Component;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace plat

// A cell (x = column, y = row).
struct CellPos {
    std::int32_t x = -1;
    std::int32_t y = -1;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// SwapPosData: the last swap the engine accepted, from Item1 to Item2.
struct SwapPosData {
    CellPos Item1;
    CellPos Item2;
};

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
// The developer panel's switches the battle reads; the panel owns the record (none is stored).
struct BattleDeveloperSwitches {
    bool IsHideBattleTile = false;
};

struct BattleServices {
    BattlePages* pages = nullptr;
    BattleEventHooks* hooks = nullptr;
    BattleRecords* records = nullptr;
    BattleViewObserver* observer = nullptr;
    const BattleDeveloperSwitches* switches = nullptr;  // none: every switch off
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
    // A continue of no moves leaves the engine lost until its boosters bring some: the first
    // moves given here take the engine out of its loss (true); false when no continue waits.
    bool TakeContinueSteps(std::int32_t steps);
    // After a continue's boosters: when none brought a move, the level is lost again.
    void SettleContinue();
    void OnMissonComplete();
    // The controller's game-over step (its own name: GameOver is every control's life-cycle call):
    // One more ended battle stored, GameOver to every control, then "BATTLE_GAME_OVER". The caller
    // sets the status first.
    void BattleGameOver();
    // Fast-forwards the bonus phase to the engine's game over; refused (logged) before the targets
    // are met, as it would mute a level in play.
    void SetIsSkipBalance();
    void EnableTouch(bool enable);  // the touch service's switch too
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
    template <class T>
    T* GetElementObject(std::uint64_t objectId) const {  // none for a view of another type
        return dynamic_cast<T*>(GetElementObject(objectId));
    }
    bool IsRegisteredView(const plat::Component* view) const;
    std::size_t ElementObjectCount() const { return _battlePieceCaches.size(); }
    std::vector<std::uint64_t> ElementObjectIds() const;  // in the order they were registered

    // ---- Board views ----
    void DrawElement();  // every control's ReadyToDrawElement first, in control order
    BattlePieceBase* CreatePieces(Pieces* piece);    // its view, or a neutral one
    BattlePieceBase* CreateElement(ItemBase* item);  // none for a spawner
    BattlePieceBase* CreateBlock(BlockBase* block);  // a piece or an item
    BattlePieceBase* UpdatePiece(Pieces* piece);     // the old view looked up by the piece's id
    BattlePieceBase* UpdatePiece(BattlePieceBase* oldView, Pieces* piece);
    // The view kind of a piece: its effect first, then its kind; 0 when it has none.
    static BattleObjectType PieceViewType(const Pieces& piece);
    std::size_t NeutralViewCount() const;  // in use now
    bool NoteMissingSprite(const std::string& name) { return missingSpritesLogged_.insert(name).second; }
    void ReturnNeutralView(NeutralPieceView& view);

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
    ParticleEntity* PlayParticle(plat::Vec3 position, BattleObjectType particleType,
                                 std::function<void()> onComplete, bool isAutoDespawn, float despawnTime,
                                 bool multiplication);  // in the type's own layer
    void PlaySingleNoticeParticle(std::int32_t column, std::int32_t row);
    void PlayNoticeParticle(const std::vector<CellPos>& cells);
    void PlayNoticeParticle(const std::vector<Pieces*>& pieces);
    const std::vector<std::shared_ptr<const plat::Sprite>>& ColorSprites();  // loaded once
    const std::vector<std::shared_ptr<const plat::Sprite>>& LineSprites();

    // ---- Idle effects of special pieces ----
    // The view of the engine's piece at the cell when it is a normal piece view, else none.
    NormalPieceBase* GetNormalPieces(std::int32_t column, std::int32_t row) const;
    // The colour frames on the view's "Sprite" at 20 fps, looping from frame 0.
    void PlayColorIdleEffect(BattlePieceBase* view);
    // The line frames on "sprite_pieces/sprite_line" at 30 fps; upright for a vertical line,
    // turned by -90 degrees otherwise.
    void PlayLineIdleEffect(BattlePieceBase* view, const Pieces* piece);
    void PlayFishIdleEffect(BattlePieceBase* view);  // "pieces_fish_breath_Anim" on the view

    // ---- End-of-level records and activity counts ----
    static constexpr std::int32_t kCollectNone = 0;  // the collection event's item kinds
    static constexpr std::int32_t kCollectFish = 1;
    static constexpr std::int32_t kCollectRedChess = 2;
    static constexpr std::int32_t kEndWon = 88;  // end types of the level's end record
    static constexpr std::int32_t kEndLost = 89;
    static constexpr std::int32_t kEndGivenUp = 90;
    std::int32_t CollectItemType = kCollectNone;
    void DoLevelStartRecord();
    void DoGameOverRecord(std::int32_t endType, std::int32_t star, std::int32_t score, bool isFirstVictory);
    void DoGameOverRecord(std::int32_t endType, bool isFirstVictory);  // the cached star and score
    void CacheGameOverData(std::int32_t star, std::int32_t score);
    bool CheckIsInCollection() const;
    // A collected item where it was earned: counted while the event may count, its counter shown.
    void CheckCollectActivityItemAnimation(const Pieces* piece, std::int32_t score, bool isStepToEffect);
    void CheckCollectActivityItemAnimation(PiecesType piecesType, PiecesEffectType effectType,
                                           plat::Vec3 position, std::int32_t score, bool isStepToEffect);
    std::int32_t GetCollectItemCount(bool isGameOver) const;
    // The event's award row that the payout so far would complete; none without the event's answer.
    std::optional<ActivityCollectionAwardConfigData> GetCollectionProgress() const;
    std::int32_t CollectItemCountRaw() const { return _collectItemCount; }
    bool CollectIsAddScore() const { return _collectIsAddScore; }
    void SetBonusLevelSilverCount(std::int32_t count);
    void AddBonusLevelSilverCount(std::int32_t count);
    std::int32_t GetBonusLevelSilverCount() const { return BonusLevelSilverCount; }
    void AddAnHourPKItemCount(std::int32_t count);
    std::int32_t GetAnHourPKItemCount(bool isGameOver) const;
    void CheckAnHourPKActivityItemAnimation(plat::Vec3 position);
    // 5 for a super-hard level, 3 for a difficult one, else 1 (its config row's hardness).
    std::int32_t LevelTypeMultiplier() const;
    // The win-streak plane: made on first use under the battle camera, then given the props.
    void PlayContinuousPlaneIntoAni(const std::vector<std::string>& propList);
    void PlayContinuousPlaneOutAni(const std::vector<Pieces*>& piecesList);
    PlaneSprite* Plane() const;

    // ---- Board layout, camera and tiles ----
    void LoadBoardInfo();
    void CheckCameraOrthographicSize();
    void SetChessboardLeftBottomPos();
    float GetSingleChessboardPixel() const { return 100.0f / _cameraOrthographicSizeOffset; }
    void DrawTile();
    void CheckHideTile();  // the tile layer follows the panel's hide-tile switch
    void InitCameraPos();
    void InitMaskBackgroundInfo();
    bool IsMultiplyChessboard() const;
    void MoveCamera(std::function<void()> callback);  // the opening tour
    void MoveCamera(const std::vector<CellPos>& cells, std::function<void()> callback);
    void MoveCamera(std::int32_t column, std::int32_t row);  // the refocus
    float GetCameraMoveTime(plat::Vec3 from, plat::Vec3 to) const;
    float GetCameraMoveTime(plat::Vec3 to) const;
    void DoCameraMoveSpeedUpCheck();
    void SetBgMaskColor(float r, float g, float b, float a);
    // The corner index of the bottom-left corner of (column, row): bits 1 upper left, 2 upper
    // right, 4 lower left, 8 lower right; the test is asked lower left, upper left, upper right,
    // lower right.
    using CellTest = std::function<bool(std::int32_t column, std::int32_t row, std::int32_t extra)>;
    static std::int32_t GetBlockIndex(std::int32_t column, std::int32_t row, std::int32_t extra,
                                      const CellTest& exists);
    // Joined areas: slots [row][column], owned by the caller.
    using BlockArray = std::vector<std::vector<PieceSprite*>>;
    void GenerateBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                       const std::string& spriteNamePrefix, std::int32_t sortingOrder, BlockArray* array,
                       std::int32_t extra, plat::Node* parent);
    void GenerateNewBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                          const std::string& spriteNamePrefix, std::int32_t sortingOrder, BlockArray* array,
                          std::int32_t extra, plat::Node* parent);
    void RemoveBlock(std::int32_t column, std::int32_t row, const CellTest& handleExist,
                     const std::string& spriteNamePrefix, std::int32_t sortingOrder, BlockArray* array);
    std::int32_t GetCurrentChessBoardTiles() const;
    void SetClipInfo(const std::vector<CellPos>& cells, std::int32_t sortingOrder);
    void ShowClipNode(bool show);
    bool IsShowClipNode(std::int32_t column, std::int32_t row) const;
    bool IsShowClipNode(const std::vector<CellPos>& cells, std::int32_t column, std::int32_t row) const;
    plat::Vec2 ChessBoardLeftBottomPos() const { return _chessBoardLeftBottomPos; }
    float CameraOrthographicSizeOffset() const { return _cameraOrthographicSizeOffset; }
    CellPos CameraCurrentCoordinate() const { return _cameraCurrentCoordinate; }
    bool IsCameraMoving() const;
    float CameraMoveTimeScale() const;
    plat::Camera* BattleCamera() const;
    plat::SpriteRenderer* MaskBackground() const;
    MatchBGMask* BgMask() const;
    std::vector<plat::Node*> StencilImages() const;  // the stencil node's children, in order
    // Where a cell's centre lies on the screen now (pixels), the inverse of the touch mapping.
    plat::Vec2 CellScreenPosition(std::int32_t column, std::int32_t row) const;
    std::int32_t ClippingNodeSortingOrder = 0;

    // ---- Touch to move ----
    void RegisterTouchEvent();
    void DeregisterTouchEvent();
    void OnTouchBegin(plat::Vec2 position, float distance);
    void OnTouchMoved(plat::Vec2 position, float distance);
    void OnTouchEnd(plat::Vec2 position, float distance);
    CellPos GetTouchPosColumnRow(float touchX, float touchY) const;
    bool IsInBoard(std::int32_t column, std::int32_t row) const;
    static bool CheckIsTwoPosAdjacent(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                      std::int32_t rowB);
    void ShowSelectedTag(std::int32_t column, std::int32_t row);
    void HideSelectedTag();
    bool IsTagSelected() const { return _selectedColumn != -1 && _selectedRow != -1; }
    void DetectSelectedSpriteInfo(float deltaTime);
    bool TrySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                       std::int32_t toRow);
    bool CanTouchPieceAt(std::int32_t column, std::int32_t row) const;
    bool CanSwapOrSingleClickPieceAt(std::int32_t column, std::int32_t row) const;
    bool CanDoubleClickPieceAt(std::int32_t column, std::int32_t row) const;
    using CellList = std::shared_ptr<const std::vector<CellPos>>;  // the tutorial's own list
    void LockSwapOrSingleClickPieces(CellList cells) { _lockedSwapOrSingleClickPieces = std::move(cells); }
    void LockDoubleClickPieces(CellList cells) { _lockedDoubleClickPieces = std::move(cells); }
    void LockTouchablePieces(CellList cells) { _lockedTouchArea = std::move(cells); }
    void ClearAllLockedPieces();
    void ClickElement(ItemBase* item);
    CellPos SelectedCell() const { return {_selectedColumn, _selectedRow}; }
    CellPos TouchBeginCell() const { return {_touchBeginColumn, _touchBeginRow}; }
    float AutoHideSelectedTime() const { return _autoHideSelectedTime; }
    plat::Node* SelectedTagObject() const;
    std::uint64_t SelectedPiecesId = 0;
    SwapPosData LastSwapPos;

    // ---- What the battle shows, to the observer of its services ----
    static void ReportSpawn(BattleObjectType type, bool spawned);
    static void ReportSound(std::string_view audioName);
    static void ReportVibrate(std::int32_t strength);
    static BattleServices& Services();

    // ---- Queries ----
    // What this battle hands its views and element controls; its pools once they are loaded.
    BattleViewContextPtr ViewContext() const { return viewContext_; }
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
    bool HasPlayAddStarAds = false;  // the win page's star advert was watched for this victory
    EnterBattleData BattleData;
    std::int32_t ConsumeStep = 0;
    std::int32_t RemainStep = 0;
    // Coins matched in a bonus level (other levels count none); from the level's start.
    void AddBonusLevelSilverCount();
    std::int32_t BonusLevelSilverCount = 0;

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

    std::shared_ptr<BattleViewContext> viewContext_;
    std::vector<IBattleControl*> _battleControlList;                  // registration order, itself first
    std::vector<std::unique_ptr<IBattleControl>> ownedControls_;      // the controls no class keeps
    std::map<ItemTypeEnum, IBattleElementControl*> _elementControls;  // by the item kind each serves
    bool touchEnabled_ = false;
    bool frameCallbackAdded_ = false;
    bool continueWaitsForSteps_ = false;
    float lastDeltaTime_ = 0.016f;  // the last frame's time, for the fast-forward
    std::int32_t skipBalanceLoops_ = 0;
    std::int32_t _gameOverStar = 0;
    std::int32_t _gameOverScore = 0;
    double _gameStarTime = 0.0;  // real seconds since start-up when the level started
    std::int32_t _collectActivityCyling = 0;
    std::int32_t _collectItemCount = 0;
    bool _collectIsAddScore = false;
    std::int32_t _anHourPKCount = 0;
    plat::Ref<PlaneSprite> _planeSprite;
    void resetActivityCounts();
    // The view registry, in the order views were registered (so a search by view finds the same
    // entry on every run), with an index by id.
    struct CacheEntry {
        std::uint64_t id = 0;
        plat::Ref<BattlePieceBase> view;
    };
    // Nodes from the block pool: a view registers each time a piece drops in.
    using CacheList = std::list<CacheEntry, plat::PoolAllocator<CacheEntry>>;
    CacheList _battlePieceCaches;
    std::unordered_map<std::uint64_t, CacheList::iterator, std::hash<std::uint64_t>,
                       std::equal_to<std::uint64_t>,
                       plat::PoolAllocator<std::pair<const std::uint64_t, CacheList::iterator>>>
        cacheIndex_;
    void clearElementObjects();

    // Neutral views: made on demand, kept for reuse; the kinds logged once each.
    NeutralPieceView* spawnNeutral(BlockBase& block, bool isElement, const std::string& kind);
    void returnGoneNeutralViews();
    std::vector<plat::Ref<NeutralPieceView>> neutralViews_;
    std::set<std::string> neutralKindsLogged_;
    std::set<std::string> missingSpritesLogged_;  // sprite names logged as missing, once each

    std::vector<std::shared_ptr<const plat::Sprite>> _colorSprites;
    std::vector<std::shared_ptr<const plat::Sprite>> _lineSprites;

    // Board layout
    float _canvasScaleFactor = 1.0f;
    float _cameraOrthographicSizeOffset = 1.0f;
    plat::Vec2 _chessBoardLeftBottomPos;
    std::int32_t _tilePixelWidth = 0;
    std::int32_t _tilePixelHeight = 0;
    plat::Ref<plat::Camera> _battleCamera;
    plat::Ref<plat::Camera> _particleShadowCamera;
    plat::Ref<plat::Node> _backGroundParent;
    plat::Ref<plat::SpriteRenderer> _background;
    plat::Ref<plat::SpriteRenderer> _maskBackground;
    plat::Ref<MatchBGMask> _bgMask;
    plat::Ref<plat::SpriteRenderer> _maskSprite_Front;
    plat::Ref<plat::Node> _tileRoot;
    CellPos _cameraCurrentCoordinate{4, 4};
    plat::SequenceHandle _cameraMoveSeq;  // the tour running now (weak), or none
    std::uint64_t cameraTourSerial_ = 0;  // which tour is the stored one
    std::uint64_t pauseSerial_ = 0;       // grows with every pause asked for
    void findBoardObjects();
    std::string BattleBackgroundName() const;
    plat::Ref<plat::Node> _clippingNode;
    plat::Ref<plat::Node> _stencilNode;
    plat::Ref<plat::Node> _stencilImage;
    plat::Vec3 cellPoint(std::int32_t column, std::int32_t row, float z) const;

    // Touch
    std::int32_t _selectedColumn = -1;
    std::int32_t _selectedRow = -1;
    std::int32_t _touchBeginColumn = -1;
    std::int32_t _touchBeginRow = -1;
    std::int32_t _countTouchEndedInBoxSelectedPos = 0;
    float _autoHideSelectedTime = 0.0f;
    plat::Ref<plat::Node> _selectedTagObject;
    CellList _lockedSwapOrSingleClickPieces;
    CellList _lockedDoubleClickPieces;
    CellList _lockedTouchArea;
    bool touchRegistered_ = false;
    std::vector<std::function<void()>> afterFade_;  // fades without a cover, run by the next frame
    std::shared_ptr<const void> alive_ = std::make_shared<char>(0);  // held weakly by delayed steps
};

}  // namespace m3
