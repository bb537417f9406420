#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/board/MissionLimitTypeEnum.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/MsgBase.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"
#include "engine/core/Result.h"
#include "engine/director/GameState.h"
#include "engine/elements/BlackCandyControl.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/level/MissionControlHost.h"
#include "engine/level/ProfitItemControl.h"
#include "engine/level/ProfitItemControlHost.h"
#include "engine/match/MatchControlHost.h"
#include "engine/refill/DropControlHost.h"
#include "engine/skills/SkillTypeEnum.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace m3 {

class AutoPlayAiControl;
class BaseControl;
class BearBottomIceControl;
class BearInHoneyControl;
class BlackCandyControl;
class CatControl;
class ChocolateControl;
class CollectPiecesControl;
class CollectionCreatorControl;
class CupHolderControl;
class CustomMarkControl;
class DogFoodControl;
class DrillControl;
class EggControl;
class EngineContext;
class GiftPiecesControl;
class IceCrusherControl;
class ItemBase;
class ItemControl;
class ItemCurtainControl;
class ItemFenceControl;
class JellyBombControl;
class JellyCakeControl;
class LampControl;
class LevelDataLoader;
class MailBoxControl;
class MarshmallowControl;
class MatchControl;
class MatchDataPool;
class MatchChain;
class MatchItem;
class MatchSwap;
class MissionControl;
class MoveLineTipsControl;
class MushroomControl;
struct OperateInfoStr;
class OverSizeChessboardControl;
class Pieces;
class PiecesOperateControl;
class ProfitItemControl;
class PropHintControl;
class ScoreControl;
class SkillManager;
class StepClearControl;
class SwapTipsControl;
class TaskControl;
class TileControl;
class TimeControl;

// GameDirector: the entry object of the match-3 engine. The battle screen (or the headless
// runner) gets it with getInstance, loads a level, starts it and advances it once per frame
// with the frame time in seconds; the player's swaps come in through trySwapPieces. Everything
// the engine does is reported at once through the engine message bus of its context.
//
// The director owns the board model, the level loader and every per-turn control, and runs the
// turn state machine (GameState): wait for a swap -> resolve the board -> the after-matching
// chain (element functions, skills, a shuffle when no swap is left) -> the next swap wait, or
// the goal path (pause, all complete, bonus phase) or a game over, whose result is posted on
// the next frame. Every state change posts Msg_GameStateChange; writing the current state
// posts nothing.
//
// One director per engine context: getInstance answers the calling thread's context's director,
// building it on first use; exitGame forgets it. Deterministic: the same level text,
// configuration, seeds, dTime sequence and inputs give the same messages.
//
// Use:
//     GameDirector& director = GameDirector::getInstance();  // an EngineContext::Scope is active
//     if (!director.loadLevelData(levelText)) { ... error() names what is wrong ... }
//     director.gameStart();
//     while (...) { director.matchGameLoop(dTime); ... director.trySwapPieces(c0, r0, c1, r1); }
//     director.exitGame();
class GameDirector final : private MatchControlHost,
                           private DropControlHost,
                           private MissionControlHost,
                           private ProfitItemControlHost {
public:
    // The only handler the director stores is its own intoMissionAllComplete.
    using IntoNextStateHandler = void (GameDirector::*)();

    ~GameDirector() override;
    GameDirector(const GameDirector&) = delete;
    GameDirector& operator=(const GameDirector&) = delete;

    // ==== [SECTION] Life of a level ====

    // The director of the calling thread's engine context, built (with its board model and
    // controls) on first use. An EngineContext::Scope must be active.
    static GameDirector& getInstance();

    // Reads a level file into the board model and prepares the first board; the state is
    // GameState_None afterwards. A bad file is refused before anything is written (the loader
    // stages and checks it); a level whose first board cannot be built fails too. Either way the
    // error names what is wrong and the director stays unloaded (gameStart then does nothing).
    // centerPos is the presentation's world position of the board centre.
    Result<> loadLevelData(std::string_view dataString, float centerPos_x = 0.0f, float centerPos_y = 0.0f);
    bool isLevelLoaded() const { return levelLoaded_; }
    // Enters GameState_Matching, so the first frames resolve the starting board. Nothing when
    // no level is loaded or the state is not GameState_None.
    void gameStart();
    // Advances the engine by one frame of dTime seconds. Nothing at all in GameState_None.
    void matchGameLoop(float dTime);
    // Ends the level: releases the board and every control, empties the bus's limit list
    // (receivers stay registered) and forgets the director and the level's object cache. The
    // next getInstance builds a new director. This one is kept (in GameState_None, without a
    // board) until the context ends or the next exitGame: matchGameLoop then does nothing, the
    // battle-screen queries and input (and checkAllMissionComplete) answer none, false or 0, and
    // a second exitGame does nothing.
    // Called from a message receiver while the director is at work (a load, a frame, a swap or
    // a tap), it takes effect when that call returns; the call finishes first and may still post.
    void exitGame();

    // ==== [SECTION] State machine ====

    GameState MatchState() const { return m_MatchState; }
    // Changes the state: posts Msg_GameStateChange (previous, new) unless it is the current one;
    // entering GameState_WaitSwap applies the waiting profit items, entering GameState_Matching
    // drops the current swap hint.
    void setMatchState(GameState state);
    // Pauses in GameState_DelayToNext for delayTime seconds, then enters nextState and runs the
    // handler (if any).
    void intoDelayToNextState(GameState nextState, float delayTime, IntoNextStateHandler handler);
    // Called by the swap input when an accepted swap or double tap starts matching: spends a
    // step unless forceSwap, then GameState_WaitSwap becomes GameState_Matching.
    void operatePiecesStrikeMatch(bool forceSwap);
    // Spends one step: the board model counts it, then every list control's happenConsumeStep.
    void consumeStep();

    // The steps of the turn's end, run by the director itself (public for the controls and tests).
    void handleAfterMatchRunning();
    bool checkMatchComplete();  // every list control at rest; the asking stops at the first false
    bool
    triggerAfterHandleComplete();  // every list control's afterHandleComplete; true if any started something
    bool checkHandleElementFunction();  // element functions at rest; true when one paused the board
    bool checkHandleSkill();            // skills act, then restore, once per turn each; true on a pause
    bool checkExistCouldSwaps();        // the match control finds a possible swap
    bool tryChessBoardShuffle();        // shuffles (pause, Msg_Shuffle) or ends the level as impossible
    void completeCurrentTurn();
    bool checkCompleteMissionPossible();  // false (and game over, impossible) when the goal can't be reached
    bool checkStepOrTimeUseUp();          // true (and game over) when the step or time budget is spent
    void intoNextTurn();                  // GameState_WaitSwap and Msg_IntoNextTurn
    void intoMissionAllComplete();
    void intoShowTime();
    // Whether the level goal is met; once true it stays true for the level.
    bool checkAllMissionComplete() override;

    // ==== [SECTION] Controls ====

    void createControlWithExistedElement();
    // Creates and appends the element control for the kind unless it exists; other kinds do nothing.
    void createControlWithElement(MyElement eleType);
    // Appends a control to the end of the per-turn list (controls created during play).
    void appendControl(std::unique_ptr<BaseControl> control);
    // Puts a control in the place of the director's own control of that role: the same list
    // position and the field the director calls it through; the old one is destroyed. False (and
    // the new one dropped) when the director has no control of that role. For tests and tools that
    // stand in an element control; call it between frames, never from inside a hook.
    bool replaceControl(std::unique_ptr<ItemControl> control);
    bool replaceControl(std::unique_ptr<JellyBombControl> control);
    bool replaceControl(std::unique_ptr<JellyCakeControl> control);
    bool replaceControl(std::unique_ptr<BearBottomIceControl> control);
    bool replaceControl(std::unique_ptr<EggControl> control);
    // The per-turn controls in the order they run.
    const std::vector<std::unique_ptr<BaseControl>>& getControlerList() const { return controlerList; }
    // The gravity drop model reports pieces at rest: collectables on holes may be taken.
    void updatePiecesMoveComplete();
    // The match control reports collected pieces: the skills count them (not once the goal is
    // met), then the curtain and drill controls.
    void completeMatchCollectPieces(Pieces& pieces) override;
    void completeMatchCollectPiecesWithChain(MatchChain& chain) override;

    MatchDataPool& getMatchDataPool() { return *_level; }
    const MatchDataPool& getMatchDataPool() const { return *_level; }
    MatchControl* getMatchControl() { return _matchControler; }
    MissionControl* getMissionControl() { return _missionControl; }
    ScoreControl* getScoreControl() { return _scoreControler.get(); }
    TimeControl* getTimeControl() { return _timeControl.get(); }
    TaskControl* getTaskControl() override { return _taskControl; }
    TileControl* getTileControl() { return _tileControler; }
    ItemControl* getItemControl() { return _itemControler; }
    ItemFenceControl* getItemFenceControl() { return _itemFenceControler; }
    PiecesOperateControl* getPiecesOperateControl() { return _piecesOperateControl; }
    CollectPiecesControl* getCollectPiecesControl() { return _collectPiecesControl; }
    StepClearControl* getStepClearControl() { return _stepClearControl.get(); }
    SkillManager* getSkillManager() { return _skillControler; }
    SwapTipsControl* getSwapTipsControl() { return _swapTipsControl.get(); }
    ProfitItemControl* getProfitItemControl() { return _profitItemControl.get(); }
    OverSizeChessboardControl* getOverSizeChessboardControl() { return _overSizeChessboardControl; }
    BearBottomIceControl* getBearBottomIceControl() { return elementControl<BearBottomIceControl>(); }
    EggControl* getEggControl() { return elementControl<EggControl>(); }
    JellyBombControl* getJellyBombControl() { return elementControl<JellyBombControl>(); }
    JellyCakeControl* getJellyCakeControl() { return elementControl<JellyCakeControl>(); }
    MailBoxControl* getMailBoxControl() { return elementControl<MailBoxControl>(); }
    DogFoodControl* getDogFoodControl() { return elementControl<DogFoodControl>(); }
    DrillControl* getDrillControl() { return elementControl<DrillControl>(); }
    CupHolderControl* getCupHolderControl() { return elementControl<CupHolderControl>(); }
    BlackCandyControl* getBlackCandyControl() { return elementControl<BlackCandyControl>(); }
    ChocolateControl* getChocolateControl() { return elementControl<ChocolateControl>(); }
    CatControl* getCatControl() { return elementControl<CatControl>(); }
    // The drill view's launch animation began: the waiting drill with that id strikes now.
    void drillStartStrike(std::uint64_t drillID);
    // Raises the target of a mission the level has by count (and the current section's target on
    // an oversize board); a mission the level lacks is left alone. Posts nothing.
    void addMissionTargetNum(MissionTypeEnum eleType, std::int32_t count);
    // Makes the custom-mark control on first use (appended to the list) and sets its rate: the
    // chance, 0 to 1, that a spent step owes one more mark.
    void setCustomMarkInfo(float createProbability);
    CustomMarkControl* getCustomMarkControl() { return _customMarkControl; }  // null without marks

    // ==== [SECTION] Level skills ====

    // Declares a step-charged skill (kinds 1-14): roundStep steps between firings, affectCount
    // elements or pieces per firing; kinds 2, 3 and 8 read their upgrade level, 11 its freeze
    // rounds and 14 its distance from the first text. An error (nothing declared) names a kind
    // this form does not take, a missing or non-numeric text, or a count the manager refuses.
    Result<> increaseSkill(SkillTypeEnum skillType, std::int32_t roundStep, std::int32_t affectCount,
                           const std::vector<std::string>& texts);
    // Declares a collect-charged skill (kinds 100-104) charged by collectPiecesCount pieces of
    // collectPiecesType; the level's skillStartCollectedPieces starts the count. texts is not read.
    Result<> increaseSkill(SkillTypeEnum skillType, PiecesType collectPiecesType,
                           std::int32_t collectPiecesCount, const std::vector<std::string>& texts);
    // The last declared collect-charged skill.
    SkillTypeEnum getSkillID() const { return skillID; }
    PiecesType getSkillCollectPiecesType() const { return skillCollectPiecesType; }
    std::int32_t getSkillCollectPiecesCount() const { return skillCollectPiecesCount; }
    std::int32_t getSkillPiecesCollectedCount() const;

    // ==== [SECTION] Battle screen: input and queries ====

    // The player's swap (no force): true when accepted and started.
    bool trySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                       std::int32_t toRow);
    // The player's double tap on a special piece: true when it was accepted.
    bool tryClickEffectPiecesMatch(std::int32_t column, std::int32_t row);
    bool isCurrrentSwapPiecesEnable() const;  // the swap mode lets the player swap now
    bool isCurrentSwapHandling() const;       // a swap is under way
    // The possible swaps the match control found at the last search (valid until the next one).
    const std::vector<MatchSwap>& getAllSwapEnableData() const;
    // Lets only the listed message kinds through the bus (an empty list lets all through).
    void setMsgDispatchLimit(const std::vector<MsgDispatchType>& msgDispatchLimit);

    bool isValidColumnRow(std::int32_t column, std::int32_t row) const;
    bool tilesExistAtColumnRow(std::int32_t column, std::int32_t row) const;   // false outside the board
    Pieces* piecesAtColumnRow(std::int32_t column, std::int32_t row) const;    // null outside the board
    MatchItem* itemsAtColumnRow(std::int32_t column, std::int32_t row) const;  // null outside the board
    Pieces* getPiecesWithID(std::uint64_t piecesID) const;
    std::int32_t getCurChessboardTileCount() const;

    MissionLimitTypeEnum getMissionLimitType() const;
    std::int32_t getRemainStep() const;
    std::int32_t getStepLimit() const;
    std::int32_t getMoveStep() const;
    float getRemainTime() const;
    std::int32_t getTimeLimit() const;
    std::int32_t getCurrentScore() const;
    std::int32_t getOneStarScore() const;
    std::int32_t getTwoStarScore() const;
    std::int32_t getThreeStarScore() const;
    const OrderedMap<MissionTypeEnum, std::int32_t>& getMissionTarget() const;    // the board model's own
    const OrderedMap<MissionTypeEnum, std::int32_t>& getMissionProgress() const;  // the board model's own
    bool checkHaveRebornCondition() const { return !missionImpossible; }          // a continue is allowed

    // ==== [SECTION] Turn flags (read by tests and the presentation) ====

    bool isAllMissionHadComplete() const { return allMissionHadComplete; }
    bool isMissionImpossible() const { return missionImpossible; }
    bool isHaveConsumeStepThisTurn() const { return haveConsumeStepThisTurn; }
    std::int32_t getSectionForShowTime() const { return sectionForShowTime; }
    float getStateKeepTime() const { return stateKeepTime; }
    void setStateKeepTime(float seconds) { stateKeepTime = seconds; }  // the camera refocus holds the turn

    // ==== [SECTION] Battle screen: operations ====
    // Cell operations answer none, false, Ele_None or (-1, -1) for a cell off the board or on a
    // hole; the board-changing ones act only in GameState_WaitSwap.

    using EffectCountList = std::vector<std::pair<PiecesEffectType, std::int32_t>>;  // (effect, count)
    using ElementCountMap = OrderedMap<MyElement, std::int32_t>;
    using MissionCountMap = OrderedMap<MissionTypeEnum, std::int32_t>;

    // ---- Cells and the board ----
    MatchVec2 pointForColumnRow(std::int32_t column, std::int32_t row) const;  // geometry: any cell
    MatchVec2 getCenterPos() const;
    ItemBase* getFixedElement(MyElement eleType, std::int32_t column, std::int32_t row) const;
    bool isExistFixedElement(MyElement eleType, std::int32_t column, std::int32_t row,
                             std::int32_t minLevel) const;
    bool isExistFixedElementWholeChessboard(MyElement eleType) const;
    MyElement getTopOrderElementTypeAtColumnRow(std::int32_t column, std::int32_t row) const;
    ItemBase* getClickRespondItemAtColumnRow(std::int32_t column, std::int32_t row) const;
    Pieces* getClickRespondPiecesAtColumnRow(std::int32_t column, std::int32_t row) const;
    CoordinateInt getMoveDiretionAtTile(std::int32_t column, std::int32_t row) const;
    bool isMatchZoneColumnRow(std::int32_t column, std::int32_t row) const;  // earlier sections count
    bool isOverSizeChessboard() const;
    std::vector<CoordinateInt> getOverSizeChessboardFocusData() const;
    void getTransBoardList(std::vector<ItemBase*>& transBoardList) const;  // emptied, then filled
    std::vector<BlackCandyControl::TwinBlackCandy> getTwinBlackCandyList() const;
    const std::vector<CupHolderControl::CupHolderGroup>* getAllCupHolders() const;  // null: no control
    bool isMoveWithMultiDirection();

    // ---- Counters ----
    // False with no progress table or a mission short of its target; else whether the score
    // is below the one-star score.
    bool checkCompleteButOneStarScore() const;

    // ---- Swap queries ----
    bool isExistSwapEnablePieces(std::int32_t column, std::int32_t row);
    bool checkPiecesCouldSwap(const Pieces* pieces);  // false while swaps are locked or the goal is met
    bool isPiecesCouldDoubleClickMatch(std::int32_t column, std::int32_t row) const;
    void getSwapMatchInfoMsg();  // the swap hint's chains are posted
    void startMoveLineTips();
    std::vector<MatchChain*>* getMatchChainOfSwap(MatchSwap& swap);  // null without a level

    // ---- Props (no step is spent; true when accepted) ----
    bool useHammerItem(std::int32_t column, std::int32_t row);
    bool useCrossMatchItem(std::int32_t column, std::int32_t row);
    bool useBombPropAtColumnRow(std::int32_t column, std::int32_t row);
    bool useHorPropAtRow(std::int32_t row);
    bool useVerPropAtColumn(std::int32_t column, bool upward);
    bool checkUseHammerEnable(std::int32_t column, std::int32_t row) const;
    bool checkUseCrossMatchEnable(std::int32_t column, std::int32_t row) const;
    bool checkBombPropEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool checkUseHorPropEnableAtRow(std::int32_t row) const;
    bool checkUseVerPropEnableAtColumn(std::int32_t column) const;
    // The cell's piece when the hammer may strike it and no item there needs an effect.
    Pieces* checkHammerItemMatchPieces(std::int32_t column, std::int32_t row) const;
    // The cells chosen (they go off once the board resolves); none outside the swap wait.
    std::optional<std::vector<CoordinateInt>> useRandomMatchProp();
    // A failed shuffle posts only Msg_ChessBoardWillChange and stays in the swap wait.
    void useShuffleItem();
    bool useForceSwapItem(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                          std::int32_t toRow);
    void useDoubleFishProp();  // each fish effect launches one extra fish from now on

    // ---- Boosters ----
    std::int32_t getCouldChangeToEffectPiecesCount() const;  // 0 outside the swap wait
    bool randomChangeToEffectPieces(const EffectCountList& tempList,
                                    const std::vector<CoordinateInt>& disableRandomEffectPiecesList);
    bool fixedPosChangeToEffectPieces(const EffectCountList& tempList,
                                      const std::vector<CoordinateInt>& fixedPosList);
    void increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList);
    void increaseStep(std::int32_t step);  // both saturate instead of overflowing
    void increaseTime(std::int32_t time);

    // ---- Continue after a loss ----
    // Only right after a lost level that was not impossible, and only by a positive amount: the
    // steps (seconds) grow and play waits for a swap again; the rest of the level stays as it was.
    bool increaseStepToContinue(std::int32_t step);
    bool increaseTimeToContinue(std::int32_t time);
    // The same guard; the profit items take effect at once (a special piece is placed at the next
    // swap wait), then play waits for a swap again.
    bool reborn(const ProfitItemList& profitItemList);
    // Profit items now or after putInWaitRound swap waits; none once the level has been left.
    void useProfitItem(const ProfitItemList& tempList, bool takeEffectDirectly, bool putInWaitRound);
    bool isContinueAllowed() const { return levelLost_ && !missionImpossible && _level != nullptr; }

    // ---- Level settings ----
    void resetStarScore(std::int32_t star1, std::int32_t star2, std::int32_t star3);
    void resetStepLimit(std::int32_t step);  // the step limit and the remaining steps
    void setStepFixedChangeToFly();
    void setStepFixedChangeToLine();
    void setStepChangeFirstPiecesType(PiecesType type);
    void setSwapEnableInMatching(bool enable);  // a configuration value: stays for later levels

    // ---- Calls from the board views ----
    void completeCurtainDestroy(std::uint64_t curtainId);

    // ---- Previews of a level file (the running level is not touched) ----
    Result<> loadElementTypeWithData(std::string_view dataString, ElementCountMap& elementTypeList) const;
    Result<MissionCountMap> loadMissionWithData(std::string_view dataString) const;

    // ---- Offered for tools and tests ----
    void setChessBoardSeed(std::uint64_t seed, bool fixedSeed);
    void setMoveAiSeed(std::uint64_t seed);
    std::optional<MatchSwap> randomSwapOnce();
    std::optional<MatchSwap> randomSwapOnceAI();
    std::optional<MatchSwap> fixedMatchSwap(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                            std::int32_t rowB) const;
    // A time that is not a finite number is ignored: the timed states would never end.
    void setCurrentStateTime(float time);
    void increaseCurrentStateTime(float time);
    void increaseAllCompleteTime(float time);
    bool checkHandleElementWhenCompleteMissionOrBeforeChangeFocus();

    // ==== [SECTION] Hints and automatic play ====

    // With how many single-cell booster uses the open missions could be finished (1 to 4), or 0.
    // Draws from the board stream when a colour or balloon mission is open.
    std::int32_t findPosToCompleteMission();
    // While the player may swap: plays the auto-play chooser's move (a double tap or a swap) and
    // answers it when the board took it; none when no swap may be made now, there is no possible
    // swap or the move was refused.
    std::optional<OperateInfoStr> operateWithAI();
    // The move operateWithAI would play now, not played (a player that moves by touch plays it).
    std::optional<OperateInfoStr> commendOperateWithAI();
    MoveLineTipsControl* getMoveLineTipsControl() { return _moveLineTipsControl.get(); }
    PropHintControl* getPropHintControl() { return _propHintControl.get(); }

private:
    // Accepts a prop aimed by check: posts Msg_ChessBoardWillChange, pauses for wait, then aims.
    template <class Check, class Aim>
    bool useProp(Check check, float wait, Aim aim);
    bool continueAfterLoss();

    std::vector<Pieces*> propShuffleList_;  // the shuffle booster's pieces, reused
    bool levelLost_ = false;                // the last game over was a loss: a continue may follow

private:
    // ---- What the match control, the drop model and the mission control ask of the director ----
    void completeNormalPiecesCollectMissionWithChain(MatchChain& chain) override;
    void increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) override;
    void tryCollectMarkWithChainMatch(MatchChain& chain) override;
    void normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                             const std::vector<ItemBase*>& matchItems) override;
    void completeFixedTypeMission(MissionTypeEnum missionType, std::int32_t column,
                                  std::int32_t row) override;
    void swapEffectGetScore(EffectSwapEnum effectSwapType, const Pieces* piecesA,
                            const Pieces* piecesB) override;
    bool checkPiecesTypeInMission(PiecesType type) override;
    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           std::span<const CoordinateInt> directions) override;
    void handleDrillMatchDelay(float dTime) override;
    void jellyCakeBombOver(ItemJellyCake* jellyCake) override;
    void jellyBombBombOver(ItemJellyBomb* jellyBomb) override;
    void singlePiecesMatchGetScore(const MatchInfoDef& matchInfo, const Pieces& pieces) override;
    void itemMatchGetScore(const MatchInfoDef& matchInfo, const ItemBase& item, std::int32_t column,
                           std::int32_t row, std::int32_t matchDecreaseLevel) override;
    void completeNormalPiecesCollectMission(Pieces& pieces, MatchWayEnum matchWay) override;
    void completeItemMatchMission(ItemBase& item, std::int32_t column, std::int32_t row,
                                  std::int32_t decreaseLevel) override;
    void tryAddMarkOnPieces(Pieces& pieces) override;
    void checkCollect() override;
    void checkMailBoxClose() override;
    void checkDogFoodDispear() override;
    void tryCollectMarkWithFixedPieces(Pieces& pieces, CustomMarkCollectTypeEnum type) override;
    void profitUseDoubleFish() override;
    void profitIncreaseStep(std::int32_t step) override;
    bool profitChangeToEffectPieces(std::vector<std::pair<PiecesEffectType, std::int32_t>>& effects) override;

    explicit GameDirector(EngineContext& context);
    void buildControls();  // the construction steps; run once the context holds the director
    template <class T>
    T* appendNewControl();  // constructs T with the board model and appends it to the list
    template <class T>
    bool replaceListControl(T*& field, std::unique_ptr<T> control);
    // Marks engine work on the stack; the outermost one runs an exit a receiver asked for.
    class EngineCall;
    void releaseLevel();  // what exitGame does once no engine work is on the stack
    // Posts the score, mission and statistic records of a frame that made some (the frame loop
    // tests for them).
    [[gnu::noinline]] void postRecordedFrame();
    [[gnu::noinline]] void dropUnpostedRecords();  // the records input calls made between frames
    void handleGameOver();
    [[gnu::noinline]] void handleAfterMatchComplete();  // the turn's end once the board is at rest
    void updateClearingStep(float dTime);

    EngineContext& context_;
    std::int32_t engineCallDepth_ = 0;
    bool exitPending_ = false;

    // ---- Fields ----
    std::vector<std::unique_ptr<BaseControl>> controlerList;  // owns the list controls
    std::unique_ptr<MatchDataPool> _level;
    std::unique_ptr<LevelDataLoader> _levelDataLoader;
    MatchControl* _matchControler = nullptr;          // in the list
    MissionControl* _missionControl = nullptr;        // in the list
    ItemControl* _itemControler = nullptr;            // in the list
    TileControl* _tileControler = nullptr;            // in the list
    ItemFenceControl* _itemFenceControler = nullptr;  // in the list
    std::unique_ptr<StepClearControl> _stepClearControl;
    TaskControl* _taskControl = nullptr;            // in the list
    SkillManager* _skillControler = nullptr;        // in the list
    std::unique_ptr<ScoreControl> _scoreControler;  // a CommonScoreControl
    std::unique_ptr<PropHintControl> _propHintControl;
    std::unique_ptr<SwapTipsControl> _swapTipsControl;
    std::unique_ptr<MoveLineTipsControl> _moveLineTipsControl;
    std::unique_ptr<TimeControl> _timeControl;
    OverSizeChessboardControl* _overSizeChessboardControl = nullptr;
    PiecesOperateControl* _piecesOperateControl = nullptr;  // in the list
    CollectPiecesControl* _collectPiecesControl = nullptr;  // in the list
    std::unique_ptr<ProfitItemControl> _profitItemControl;
    const DrillStrikes noDrillStrikes_;  // the strikes named while there is no drill control
    CustomMarkControl* _customMarkControl = nullptr;
    // The element controls (MyElement.def names the one each kind needs), each made at most once
    // and appended to the list; null until made.
    std::tuple<JellyBombControl*, JellyCakeControl*, BearBottomIceControl*, ChocolateControl*,
               MushroomControl*, LampControl*, MarshmallowControl*, BlackCandyControl*, EggControl*,
               BearInHoneyControl*, CatControl*, MailBoxControl*, DogFoodControl*, ItemCurtainControl*,
               CollectionCreatorControl*, DrillControl*, CupHolderControl*, IceCrusherControl*>
        elementControls_{};
    template <class T>
    T*& elementControl() {
        return std::get<T*>(elementControls_);
    }
    template <class T>
    T* elementControl() const {
        return std::get<T*>(elementControls_);
    }
    // Makes the kind's control unless it is made (NoControl: none); see createControlWithElement.
    template <class T>
    void makeElementControl();
    float stateKeepTime = 0.0f;  // seconds: the countdown of the timed states
    bool haveConsumeStepThisTurn = false;
    bool hadHandleTransBoard = false;
    bool hadHandleFlyJump = false;
    bool hadSkillHandle = false;
    bool hadSkillRestore = false;
    std::int32_t flagHandleElementFunctionOnce = 0;
    std::int32_t sectionForShowTime = 0;  // 0 not entered, 1 special pieces fired, 2 steps converted
    bool allMissionHadComplete = false;
    bool missionImpossible = false;
    SkillTypeEnum skillID = SkillTypeEnum::SkillType_None;
    PiecesType skillCollectPiecesType = PiecesType::PiecesType_None;
    std::int32_t skillCollectPiecesCount = 0;
    GameState m_MatchState = GameState::GameState_None;
    GameState m_MatchNextState = GameState::GameState_None;
    IntoNextStateHandler _intoNextStateHandler = nullptr;

    bool levelLoaded_ = false;
    std::vector<Pieces*> shuffleList_;  // the automatic shuffle's pieces, reused

    std::unique_ptr<AutoPlayAiControl> _autoPlayAiControl;  // made on the first operateWithAI

    // The matching state's pass visits only these (indices into controlerList, ascending).
    // Valid while the registry count and the context's wake count are those it was built with
    // (awakeRecorded_, awakeWakes_): every control left out slept through that count then, and
    // none can wake without moving one of the two (a control falling asleep leaves it a
    // superset). Any change to controlerList sets awakeRecorded_ to kAwakeStale, which no
    // registry count reaches, and moves the wake count on.
    void updateAwakeControls(float dTime);
    void latchMissionsMet();                              // the frame's checkAllMissionComplete
    bool settles();                                       // checkMatchComplete
    [[gnu::noinline]] void otherStateFrame(float dTime);  // a frame of any state but matching
    [[gnu::noinline]] void rebuildAwakeControls(std::uint64_t recorded);
    // The pass from the awake list's first control found asleep (at first), dropping each
    // found asleep from the list.
    [[gnu::noinline]] void updateAwakeDroppingFrom(std::size_t first, std::uint64_t recorded, float dTime);
    // The list's controls from next on, each unless asleep (once the awake list may be stale).
    [[gnu::noinline]] void updateListControlsFrom(std::size_t next, float dTime);
    void controlListChanged();
    void giftPiecesWaiting() override;                // wakes the gift control
    GiftPiecesControl* _giftPiecesControl = nullptr;  // in the list
    // The entries of awakePointers_ before awakeEnd_ (and as many of awakeControls_) name the
    // awake controls; both hold a place for every control of the list, so a rebuild writes them
    // without growing them (and only a rebuild moves them).
    std::vector<std::uint32_t> awakeControls_;
    std::vector<BaseControl*> awakePointers_;  // the same controls
    BaseControl** awakeEnd_ = nullptr;
    std::size_t awakeCount() const { return static_cast<std::size_t>(awakeEnd_ - awakePointers_.data()); }
    static constexpr std::uint64_t kAwakeStale = UINT64_MAX;
    std::uint64_t awakeRecorded_ = kAwakeStale;
    std::uint64_t awakeWakes_ = 0;
    std::size_t awakeListSize_ = 0;  // the debug check's: every change of the list rebuilds

    // The settle check's order: the controls at the head of controlerList whose answers only
    // read (completeHeadEnd_ of them) are asked in completeHead_'s order, the costly ones last;
    // the rest in list order. Any change to controlerList clears completeOrderValid_. The one
    // that refused last time (completeRefuser_, an index into completeHead_; none: its size) is
    // asked first, a costly one only for a refusal told at once: a board busy in one control is
    // mostly busy in it for many frames.
    void rebuildCompleteOrder();
    // The rest of the settle check once the last refuser was asked (asked: its place in
    // completeHead_, or kNoneAsked); inListOrder is the debug build's answer.
    [[gnu::noinline]] bool checkMatchCompleteAfter(std::size_t asked, bool inListOrder);
    void noteRefuser(std::size_t refuser);  // completeRefuser_ and the two below
    static constexpr std::size_t kNoneAsked = SIZE_MAX;
    std::vector<BaseControl*> completeHead_;
    std::size_t completeHeadEnd_ = 0;
    std::size_t completeCheap_ = 0;  // the head's first completeCheap_ are ReadOnly
    std::size_t completeRefuser_ = 0;
    // The refuser by its kind; both null while none refused or the order is stale.
    BaseControl* cheapRefuser_ = nullptr;
    BaseControl* costlyRefuser_ = nullptr;
    bool completeOrderValid_ = false;
};

}  // namespace m3
