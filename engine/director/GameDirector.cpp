/*
 * Runs one match level from load to exit. It builds the board model and an ordered list of
 * controls, passes the list each frame, and moves a state machine from matching through waiting
 * for a swap, timed delays and the bonus phase to game over. While matching, a frame updates the
 * awake controls, latches the goal, and once every control reports itself complete climbs a fixed
 * ladder of follow-ups that either sends the board back to matching or ends the turn. The controls
 * share the board model and call back through the director, which forwards to whichever control is
 * present. Calls that may post messages hold an EngineCall, so that an exit asked for by a
 * receiver waits until the outermost call has returned. A level must be loaded before it is
 * started, and after release the battle screen's queries answer with empty values.
 */
#include "engine/director/GameDirector.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/board/TaskControl.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/director/OverSizeChessboardControl.h"
#include "engine/director/PiecesOperateControl.h"
#include "engine/director/StepClearControl.h"
#include "engine/director/TileControl.h"
#include "engine/director/TimeControl.h"
#include "engine/elements/BearBottomIceControl.h"
#include "engine/elements/BearInHoneyControl.h"
#include "engine/elements/BlackCandyControl.h"
#include "engine/elements/CatControl.h"
#include "engine/elements/ChocolateControl.h"
#include "engine/elements/CollectionCreatorControl.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/elements/DogFoodControl.h"
#include "engine/elements/DrillControl.h"
#include "engine/elements/EggControl.h"
#include "engine/elements/GiftPiecesControl.h"
#include "engine/elements/IceCrusherControl.h"
#include "engine/elements/ItemControl.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/elements/JellyBombControl.h"
#include "engine/elements/JellyCakeControl.h"
#include "engine/elements/LampControl.h"
#include "engine/elements/MagicBoxControl.h"
#include "engine/elements/MailBoxControl.h"
#include "engine/elements/MarshmallowControl.h"
#include "engine/elements/MushroomControl.h"
#include "engine/elements/RocketShellControl.h"
#include "engine/hints/AutoPlayAiControl.h"
#include "engine/hints/MoveLineTipsControl.h"
#include "engine/hints/PropHintControl.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/level/CollectPiecesControl.h"
#include "engine/level/CommonScoreControl.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/level/MissionControl.h"
#include "engine/level/ProfitItemControl.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/match/FishControl.h"
#include "engine/match/MatchControl.h"
#include "engine/refill/DropControl.h"
#include "engine/refill/DropControlV2.h"
#include "engine/skills/SkillManager.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace m3 {

namespace {

// Stands for "no control" in the element list's control column.
struct NoControl;

// What makes an element's control at a level's start.
enum class ControlStartEnum { Never, Placed, PlacedOrGift };

// The kinds that make a control at a level's start, by the control's place in the order.
struct ControlStart {
    MyElement element;
    // Kinds that share a number share one control. createControlWithExistedElement treats a run of
    // equal numbers as one group, so the list has to stay sorted by this field.
    std::int32_t order;
    ControlStartEnum start;
};

// Each row of the element list expands to +1 or +0 behind the leading 0. Rows marked Placed, Never
// and PlacedOrGift give 0 + 1 + 0 + 1 = 2. The test must stay the same as the one that fills the
// table below, or the array would have too few slots or keep blank ones.
constexpr std::size_t kControlStartCount = 0
#define M3_ELEMENT(name, code, footprint, tracked, make, Item, Control, order, start) \
    +(ControlStartEnum::start != ControlStartEnum::Never ? 1 : 0)
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    ;

// The table is worked out during compilation, so a mismatch that wrote past the end of the array
// would stop the build instead of failing in play.
constexpr std::array<ControlStart, kControlStartCount> kControlStarts = [] {
    std::array<ControlStart, kControlStartCount> list{};
    std::size_t n = 0;
#define M3_ELEMENT(name, code, footprint, tracked, make, Item, Control, order, start) \
    if (ControlStartEnum::start != ControlStartEnum::Never) {                         \
        list[n++] = {MyElement::name, order, ControlStartEnum::start};                \
    }
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    // By order, kinds of one control in code order (an insertion sort: stable, and constexpr).
    for (std::size_t i = 1; i < list.size(); ++i) {
        // The strict comparison leaves equal orders where they are. Orders 3a, 1, 3b, 2 become 1,
        // 3a, 3b, 2 after the second entry is placed and 1, 2, 3a, 3b at the end, so 3a still
        // stands before 3b.
        for (std::size_t j = i; j > 0 && list[j - 1].order > list[j].order; --j) {
            std::swap(list[j - 1], list[j]);
        }
    }
    return list;
}();

// Room for a frame's records, made once per level so that a steady frame does not grow them.
constexpr std::size_t kReservedFrameRecords = 128;
// The pause before resolving the board after it moved to the next section.
constexpr float kSectionMoveWait = 0.01f;

// Handed to the context together with the pointer, so the deletion is compiled here, where the
// headers of the owned controls are included, and the context need not know them.
void deleteDirector(GameDirector* director) {
    delete director;
}

}  // namespace

// ==== Life of a level ====

GameDirector& GameDirector::getInstance() {
    // The director belongs to the current engine context, so two contexts have two directors. It
    // is made at the first request and found again by later ones; once the context no longer names
    // a director, the next request builds a fresh one with new controls.
    EngineContext& context = EngineContext::current();
    if (GameDirector* director = context.director()) {
        return *director;
    }
    // Installed before the controls are built, so that anything they ask of getInstance finds
    // this director instead of building a second one.
    auto* director = new GameDirector(context);
    context.setDirector(EngineContext::DirectorPtr(director, &deleteDirector));
    director->buildControls();
    return *director;
}

// drillStrikes_ points either at this empty list or at the list inside the drill control, so a
// reader never has to test it for null.
GameDirector::GameDirector(EngineContext& context) : context_(context) {
    drillStrikes_ = &noDrillStrikes_;
}

// A receiver may end the level from inside any post; tearing the controls down under the call
// that posted would leave it running on freed objects, so the exit waits for the call to return.
class GameDirector::EngineCall {
public:
    // Engine calls nest, so the depth is counted. operateWithAI makes it 1 and the trySwapPieces
    // it calls makes it 2; an exit asked for at depth 2 stays pending through the inner return and
    // is carried out when the outer call brings the depth back to 0.
    explicit EngineCall(GameDirector& director) : director_(director) { ++director_.engineCallDepth_; }
    ~EngineCall() {
        // The pending flag is looked at only when the depth reaches 0, since the left side of the
        // test is evaluated first. The exchange clears it in the same step, so one request
        // releases the level once.
        if (--director_.engineCallDepth_ == 0 && std::exchange(director_.exitPending_, false)) {
            director_.releaseLevel();
        }
    }
    // A copy would lower the depth a second time for a single raise, and the level could then be
    // released under a call that is still running.
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

private:
    GameDirector& director_;
};

// Defined here rather than in the class because destroying the owning pointers needs the complete
// types of the controls, which the includes above supply.
GameDirector::~GameDirector() = default;

// The list owns the new control and the returned pointer is borrowed: it holds until the control
// is replaced or the level released. Growth of the list moves the owning pointers but not the
// controls, so the address stays good while others are appended.
template <class T>
T* GameDirector::appendNewControl() {
    auto control = std::make_unique<T>(*_level);
    T* raw = control.get();
    controlerList.push_back(std::move(control));
    controlListChanged();
    return raw;
}

// The board model is made first because each control takes a reference to it. Controls of single
// elements are not made here but in loadLevelData, when it is known what the level holds, and so
// they stand behind these in the list.
void GameDirector::buildControls() {
    context_.objectCache();
    _level = std::make_unique<MatchDataPool>(context_);
    controlerList.clear();
    controlListChanged();

    // Built first, then appended to the list in the order the hooks run.
    _levelDataLoader = std::make_unique<LevelDataLoader>(*_level);
    auto matchControl = std::make_unique<MatchControl>(*_level);
    matchControl->setHost(this);
    auto itemControl = std::make_unique<ItemControl>(*_level);
    auto itemFenceControl = std::make_unique<ItemFenceControl>(*_level);
    _stepClearControl = std::make_unique<StepClearControl>(*_level);
    _scoreControler = std::make_unique<CommonScoreControl>(*_level);
    auto skillManager = std::make_unique<SkillManager>(*_level);
    // The hint keeps company with the match control it is given here, so that control has to exist
    // first even though it enters the list further down.
    _swapTipsControl = std::make_unique<SwapTipsControl>(*_level, *matchControl);
    _moveLineTipsControl = std::make_unique<MoveLineTipsControl>(*_level);
    _timeControl = std::make_unique<TimeControl>(*_level);
    auto piecesOperateControl = std::make_unique<PiecesOperateControl>(*_level);
    auto collectPiecesControl = std::make_unique<CollectPiecesControl>(*_level);
    MissionControlHost* missionHost = this;
    auto missionControl = std::make_unique<MissionControl>(*_level, missionHost);
    auto taskControl = std::make_unique<TaskControl>(*_level);
    auto tileControl = std::make_unique<TileControl>(*_level);

    // The borrowed pointers are taken before the owners move into the list below. After a
    // std::move the local owner is null, and get() would store null in the field.
    _matchControler = matchControl.get();
    _itemControler = itemControl.get();
    _itemFenceControler = itemFenceControl.get();
    _skillControler = skillManager.get();
    _piecesOperateControl = piecesOperateControl.get();
    _collectPiecesControl = collectPiecesControl.get();
    // The collect control starts matches through this callback. The lambda holds a plain pointer
    // to the match control; both live in the same list until releaseLevel, and none of the
    // replaceControl forms swaps the match control, so the pointer does not go stale in between.
    collectPiecesControl->setMatchStart(
        [match = matchControl.get()](Pieces& pieces, const MatchInfoDef& info) {
            match->piecesIntoMatchStart(pieces, info);
        });
    _missionControl = missionControl.get();
    _taskControl = taskControl.get();
    _tileControler = tileControl.get();

    // This order is the order in which updates and the other hooks run within a frame: tasks,
    // tiles, player input, matching, fences, dropping, items, collecting, then gifts, magic boxes,
    // rocket shells, skills and missions. Moving a line changes which control sees another's work
    // in the same frame and which sees it a frame later.
    controlerList.push_back(std::move(taskControl));
    controlerList.push_back(std::move(tileControl));
    controlerList.push_back(std::move(piecesOperateControl));
    controlerList.push_back(std::move(matchControl));
    controlerList.push_back(std::move(itemFenceControl));
    // Both drop models reach the director through this interface, so either can take the one slot
    // in the list. The value 1 picks DropControl and any other value picks DropControlV2.
    DropControlHost* dropHost = this;
    if (context_.config().Cof_DropModel == 1) {
        controlerList.push_back(std::make_unique<DropControl>(*_level, dropHost));
    } else {
        controlerList.push_back(std::make_unique<DropControlV2>(*_level, dropHost));
    }
    controlerList.push_back(std::move(itemControl));
    controlerList.push_back(std::move(collectPiecesControl));
    _giftPiecesControl = appendNewControl<GiftPiecesControl>();
    // Controls made at build time are given the match control and the director here; those of
    // single elements get the same two in makeElementControl.
    appendNewControl<MagicBoxControl>()->setMatchServices(_matchControler, this);
    appendNewControl<RocketShellControl>()->setMatchServices(_matchControler, this);
    controlerList.push_back(std::move(skillManager));
    controlerList.push_back(std::move(missionControl));
    // The plain push_back calls above do not mark the list as changed. This one call covers the
    // last of them; without it the cached awake list and asking order could still describe a
    // shorter list.
    controlListChanged();

    // These two stay outside the list, so no frame update or completion question reaches them. The
    // director calls them directly when a hint is asked for or a turn opens.
    _propHintControl = std::make_unique<PropHintControl>(*_level);
    _profitItemControl = std::make_unique<ProfitItemControl>(*_level);
    _profitItemControl->setHost(this);
}

// Loads a level in stages: reset, read, make the element controls, give them their data, fill the
// board, place the items, then clear the flags of the turn. Any stage that fails returns its error
// at once with levelLoaded_ still false and the state at None, so gameStart and the frame loop do
// nothing until a later load succeeds.
Result<> GameDirector::loadLevelData(std::string_view dataString, float centerPos_x, float centerPos_y) {
    const EngineCall call(*this);
    setMatchState(GameState::GameState_None);
    levelLoaded_ = false;
    levelLost_ = false;
    context_.uuidCreator().clearUUID();
    _level->CenterPos = MatchVec2(centerPos_x, centerPos_y);

    // The loader reads into a staging board and commits only a level that passed its checks.
    if (Result<> loaded = _levelDataLoader->loadLevelFromDataString(dataString); !loaded) {
        return loaded;
    }
    _level->CenterPos = MatchVec2(centerPos_x, centerPos_y);
    _level->preHandleDataAfterLevelDataLoaded();
    createControlWithExistedElement();
    // The hook loops go by index and read the size again each round. A control appended by a hook
    // is then visited as well, and no iterator is left pointing into moved storage.
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        controlerList[i]->initData();
    }
    if (Result<> started = _level->initGameStart(); !started) {
        return started;
    }
    _level->scoreRecordList.reserve(kReservedFrameRecords);
    _level->missionRecordList.reserve(kReservedFrameRecords);
    // One slot for each cell, so a shuffle need not grow the list: 9 columns by 9 rows reserve 81.
    // Negative sizes are raised to 0 before the cast, because a cast of -1 to an unsigned size
    // would ask for an enormous block.
    shuffleList_.reserve(static_cast<std::size_t>(std::max(0, _level->boardGlobals().TotalNumColumns)) *
                         static_cast<std::size_t>(std::max(0, _level->boardGlobals().TotalNumRows)));
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        controlerList[i]->readyBeforeInitChessBoard();
    }
    // The ready hooks frame the filling of the board: the first round runs while there are no
    // pieces yet, the second once pieces and starting items are in place. A control that needs to
    // look at pieces belongs in the second.
    if (Result<> filled = _matchControler->initPieces(); !filled) {
        return filled;
    }
    _itemControler->setItemsBeforeStart();
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        controlerList[i]->readyAfterInitChessBoard();
    }

    // The flags down to flagHandleElementFunctionOnce belong to a turn and are cleared again by
    // completeCurrentTurn. The three after them belong to the level and are cleared here, so a
    // second load does not inherit a won goal or a bonus phase in progress.
    hadSkillRestore = false;
    haveConsumeStepThisTurn = false;
    hadHandleTransBoard = false;
    hadHandleFlyJump = false;
    hadSkillHandle = false;
    flagHandleElementFunctionOnce = 0;
    sectionForShowTime = 0;
    allMissionHadComplete = false;
    missionImpossible = false;
    // The hints outlive a level: nothing of the last board may be remembered.
    _swapTipsControl->clearDataIntoMatch();
    _moveLineTipsControl->initData();
    // The registry was replaced with the new level's: no sleep of the last one holds.
    for (std::unique_ptr<BaseControl>& control : controlerList) {
        control->wake();
    }
    // Set last, after every stage that can fail, so a true value means the board is filled and the
    // controls are ready.
    levelLoaded_ = true;
    return {};
}

void GameDirector::gameStart() {
    const EngineCall call(*this);
    // Starting needs a loaded level and the idle state, so a repeated call during play changes
    // nothing.
    if (!levelLoaded_ || m_MatchState != GameState::GameState_None) {
        return;
    }
    // Play opens in Matching rather than WaitSwap. The freshly filled board first settles like any
    // other, and handleAfterMatchComplete then opens the first turn, after a shuffle if no swap is
    // possible.
    setMatchState(GameState::GameState_Matching);
}

// Run once a frame from matchGameLoop only: built into it.
[[gnu::always_inline]] inline void GameDirector::updateAwakeControls(float dTime) {
    // The awake list is good only for the two counts it was built under, the elements recorded and
    // the wakes of the context. If either has moved, a sleeping control may have work again, so
    // the list is built anew before anyone is updated.
    const std::uint64_t recorded = _level->elementsRecorded();
    if (awakeRecorded_ != recorded || awakeWakes_ != context_.controlWakes()) [[unlikely]] {
        rebuildAwakeControls(recorded);
    }
#ifndef NDEBUG
    assert(awakeListSize_ == controlerList.size());
    std::size_t k = 0;
    // Walks the whole list beside the awake list: each control must either be the next awake entry
    // or be asleep with nothing to do. With awake entries 0, 2 and 5, the controls 1, 3 and 4 must
    // pass the sleep test.
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        if (k < awakeCount() && awakeControls_[k] == i) {
            assert(awakePointers_[k] == controlerList[i].get());
            ++k;
        } else {
            // Left out: asleep, and its update would change nothing (a missed wake shows here).
            assert(controlerList[i]->sleepsThrough(recorded) && controlerList[i]->isUpdateIdle());
        }
    }
    assert(k == awakeCount());  // each listed control once, in list order
#endif
    // By index: a control may be appended during the pass (a skill creating an element), so
    // the list is read again after each update; an element filed or a control woken by an
    // earlier control of this pass wakes the later ones. While neither happens the awake list
    // names every control to visit; once either does, the rest of the list is walked whole.
    // Every such change (an element filed, a wake, a change of controlerList) moves the
    // context's wake count on, so one compare after each update tells. A control found asleep
    // is dropped from the awake list: it sleeps until that count moves, which rebuilds it.
    // The awake lists and awakeWakes_ are written only by this pass and its rebuild, so they
    // hold through the updates: read again from the fields, they keep no registers of the loop.
    BaseControl* const* const end = awakeEnd_;
    // Mostly every listed control is still awake: the list stays as it is until one is not.
    for (BaseControl* const* at = awakePointers_.data(); at != end; ++at) {
        BaseControl& control = **at;
        if (control.sleepsThrough(recorded)) {
            // The entries before this position are awake and already updated, so the dropping pass
            // takes over from here and finishes the frame.
            updateAwakeDroppingFrom(static_cast<std::size_t>(at - awakePointers_.data()), recorded, dTime);
            return;
        }
        control.update(dTime);
        // A control replaced during the update (a receiver may) leaves awakePointers_ stale.
        if (context_.controlWakes() != awakeWakes_) {
            // Marks the awake list for rebuilding next frame whatever the counts say then, since
            // the entries after this one may no longer be the right ones.
            awakeRecorded_ = kAwakeStale;
            const auto k = static_cast<std::size_t>(at - awakePointers_.data());
            // Goes on behind the control just updated, by its place in controlerList and not in
            // the awake list. If the awake entries are 0, 2 and 5 and control 2 woke another, the
            // walk resumes at 3, so a newly woken 3 or 4 still gets its update this frame and 2
            // does not get a second one.
            updateListControlsFrom(awakeControls_[k] + 1, dTime);
            return;
        }
        // Unmoved, so the list is the one the awake list was built from: none is left after it.
        assert(awakeRecorded_ == recorded && _level->elementsRecorded() == recorded &&
               controlerList.size() == awakeListSize_);
    }
}

// Updates the rest of the awake list while closing the gaps left by sleepers. With awake entries
// 0, 2, 5 and 7 and first at position 2, a sleeping 5 is passed over, 7 moves into its slot, and
// the list ends as 0, 2, 7. Entries before first are left alone because the caller has already
// updated them.
void GameDirector::updateAwakeDroppingFrom(std::size_t first, std::uint64_t recorded, float dTime) {
    std::uint32_t* awake = awakeControls_.data();
    const std::size_t listed = awakeCount();
    BaseControl** awakeControls = awakePointers_.data();
    const std::uint64_t wakes = awakeWakes_;
    std::size_t kept = first;
    for (std::size_t k = first; k < listed; ++k) {
        BaseControl& control = *awakeControls[k];
        if (control.sleepsThrough(recorded)) {
            assert(control.isUpdateIdle());
            continue;
        }
        // kept never runs ahead of k, so an entry is copied only into a slot that has already been
        // read. The copy comes before the update because the wake branch below reads the slot at
        // kept - 1.
        if (kept != k) {
            awake[kept] = awake[k];
            awakeControls[kept] = awakeControls[k];
        }
        ++kept;
        control.update(dTime);
        if (context_.controlWakes() != wakes) {
            // The list is half closed up at this point and its end has not moved. That does no
            // harm, as the stale mark forces a rebuild before the list is walked again.
            awakeRecorded_ = kAwakeStale;
            updateListControlsFrom(awake[kept - 1] + 1, dTime);
            return;
        }
        assert(awakeRecorded_ == recorded && _level->elementsRecorded() == recorded &&
               controlerList.size() == awakeListSize_);
    }
    // The end moves back only after a full pass. The dropped controls stay out until the wake
    // count moves or more elements are recorded.
    awakeEnd_ = awakeControls + kept;
}

// Run once a frame from matchGameLoop only: built into it.
[[gnu::always_inline]] inline void GameDirector::latchMissionsMet() {
    // With the first target still open the goal is not met (checkMissionComplete's first
    // test), told without the calls. The level stays for the frame (exitGame waits for it).
    assert(_level);
    const MatchDataPool& level = *_level;
    const auto& targets = level.missionTargetList;
    const auto& progress = level.missionProgressList;
    // The shortcut reads a single pair: with a first target of 20 and a progress of 12 the goal is
    // plainly open. It applies only if both lists start with the same mission, and not to coin
    // levels or levels without targets, whose goals checkAllMissionComplete works out from the
    // steps or the score.
    if (!allMissionHadComplete && !level.CoinLevel && !targets.empty() && !progress.empty() &&
        progress.begin()->first == targets.begin()->first &&
        progress.begin()->second < targets.begin()->second) [[likely]] {
        assert(!level.checkMissionComplete());
        return;
    }
    checkAllMissionComplete();
}

// Also run once a frame from matchGameLoop: built into it.
[[gnu::always_inline]] inline bool GameDirector::settles() {
    // The head's answers only read, so their order does not show; a control appended or
    // replaced during the tail's answers clears the order for the next frame. A stale order
    // names no refuser, so checkMatchCompleteAfter rebuilds it before any control is asked.
#ifndef NDEBUG
    if (completeOrderValid_) {
        // completeHead_ holds the cheap controls first, then the costly ones, and completeRefuser_
        // is an index into it. At most one of the two refuser pointers may therefore be set, and
        // both are null when the index equals the size.
        const std::size_t r = completeRefuser_;
        assert(cheapRefuser_ == (r < completeCheap_ ? completeHead_[r] : nullptr));
        assert(costlyRefuser_ ==
               (r >= completeCheap_ && r < completeHead_.size() ? completeHead_[r] : nullptr));
    } else {
        assert(cheapRefuser_ == nullptr && costlyRefuser_ == nullptr);
    }
    // The head's answer in list order, its end found afresh (the order may be stale).
    bool inListOrder = true;
    // Debug builds ask the head a second time in plain list order. The answer must agree with the
    // reordered questioning, which holds as long as the head's handleComplete calls change
    // nothing.
    for (std::size_t i = 0; i < controlerList.size() && inListOrder &&
                            controlerList[i]->completeTest() != BaseControl::CompleteTest::HasEffects;
         ++i) {
        inListOrder = controlerList[i]->handleComplete();
    }
#else
    const bool inListOrder = false;  // read by the debug checks only
#endif
    // The one that refused last mostly refuses again: that frame ends here.
    std::size_t asked = kNoneAsked;
    if (BaseControl* const cheap = cheapRefuser_) {
        if (!cheap->handleComplete()) {
            assert(!inListOrder);
            return false;
        }
        asked = completeRefuser_;  // a cheap refuser that now accepts has been asked; a costly one has not
    } else if (BaseControl* const costly = costlyRefuser_;
               costly != nullptr && costly->refusesCompleteAtOnce()) {
        // A true answer from refusesCompleteAtOnce has to mean that handleComplete would refuse
        // too. A false one decides nothing, so the control is still asked in full on the way
        // through checkMatchCompleteAfter.
        assert(!inListOrder && !costly->handleComplete());
        return false;
    }
    return checkMatchCompleteAfter(asked, inListOrder);
}

// One frame: timers first, then the work of the current state, then the posting of what was
// recorded, and the freeing of deleted objects last. The EngineCall keeps _level and the controls
// in place to the end of the function, even when a receiver asks to leave halfway through.
void GameDirector::matchGameLoop(float dTime) {
    if (m_MatchState == GameState::GameState_None) {
        return;
    }
    const EngineCall call(*this);
    _level->_chessBoard.openCellLogFrame();  // the grid lists the cells written this frame and the last

    // Records made between frames (input calls) are not this frame's: drop them unposted.
    if (!_level->scoreRecordList.empty() || !_level->missionRecordList.empty() ||
        !_level->statisticList.empty()) [[unlikely]] {
        dropUnpostedRecords();
    }

    // Both are made as exactly these classes (loadLevel): called without the virtual hop, the
    // tips only while a pass runs (its update does nothing else).
    _timeControl->TimeControl::update(dTime);
    if (_moveLineTipsControl->getMoveLineTipsStatus() == MoveLineTipsStatus::MoveLineTipsStatus_Running) {
        _moveLineTipsControl->MoveLineTipsControl::update(dTime);
    }
    // The clock of a timed level runs in every state but None, also while the board is still
    // matching. Running out does not stop anything by itself: it is acted on while waiting for a
    // swap or at the end of a turn.
    if (_level->MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time && _level->RemainTime > 0.0f) {
        _level->decreaseRemainTime(dTime);
    }

    // Nearly every frame is a matching one: tested before the switch.
    if (m_MatchState == GameState::GameState_Matching) {
        // The goal is latched after the updates and before the settling test, so
        // handleAfterMatchComplete decides on the missions as this frame left them.
        updateAwakeControls(dTime);
        latchMissionsMet();
        if (settles()) {
            handleAfterMatchComplete();
        }
    } else {
        otherStateFrame(dTime);
    }

    // Both do nothing in most frames: tested here, without the calls.
    if (!_level->scoreRecordList.empty() || !_level->missionRecordList.empty() ||
        !_level->statisticList.empty()) [[unlikely]] {
        postRecordedFrame();
    }
    // Comes after the posting, so receivers are done with this frame's messages before any deleted
    // object is really freed.
    if (_level->hasDeletedObjects()) {
        _level->releaseDeletedObjects();
    }
}

// Steps the states other than None and Matching, which the caller deals with. A state entered here
// gets its first own frame on the next call, because the switch has already chosen its branch.
void GameDirector::otherStateFrame(float dTime) {
    switch (m_MatchState) {
        case GameState::GameState_WaitSwap:
            _piecesOperateControl->update(dTime);
            // A swap that just started matching resolves first; its turn's end decides.
            if (m_MatchState == GameState::GameState_WaitSwap &&
                _level->MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time &&
                _level->checkLimitOver() && _piecesOperateControl->handleComplete()) {
                // A game over by time also waits until the operate control has nothing unfinished.
                // handleGameOver then runs in the following frame.
                setMatchState(GameState::GameState_GameOver);
            }
            break;
        case GameState::GameState_DelayToNext:
            // Counts the delay down to the state it was started for. A delay of 0.5 with frames of
            // 0.25 reaches 0 in the second frame and changes the state there; the updates of the
            // new state begin with the third.
            stateKeepTime -= dTime;
            if (stateKeepTime <= 0.0f) {
                stateKeepTime = 0.0f;
                // Copied and cleared before the state changes. The change posts a message, and if
                // a delay were started from inside that post, clearing the field afterwards would
                // wipe out its target.
                const GameState next = m_MatchNextState;
                m_MatchNextState = GameState::GameState_None;
                setMatchState(next);
                // The handler is taken out before it is called, so one that starts a new delay
                // keeps the handler it stores. It runs after the state change and so finds the new
                // state in force.
                const IntoNextStateHandler handler = std::exchange(_intoNextStateHandler, nullptr);
                if (handler != nullptr) {
                    (this->*handler)();
                }
            }
            break;
        case GameState::GameState_AllComplete:
            stateKeepTime -= dTime;
            if (stateKeepTime <= 0.0f) {
                stateKeepTime = 0.0f;
                intoShowTime();
            }
            break;
        case GameState::GameState_ClearingStep: updateClearingStep(dTime); break;
        case GameState::GameState_GameOver: handleGameOver(); break;
        default: break;
    }
}

// Lists the controls that are not asleep, in list order, each with its index and its pointer. The
// pointer saves a lookup in the usual pass; the index tells where to go on in controlerList when a
// wake cuts the pass short.
void GameDirector::rebuildAwakeControls(std::uint64_t recorded) {
    const std::size_t count = controlerList.size();
    // The two arrays only ever grow, and awakeEnd_ marks how much of them is in use. Resizing may
    // move the storage, which is why the data pointers are taken below and the end is set afresh
    // afterwards.
    if (awakePointers_.size() < count) {  // the list grew: room for every control
        awakeControls_.resize(count);
        awakePointers_.resize(count);
    }
    const std::unique_ptr<BaseControl>* const list = controlerList.data();
    std::uint32_t* const index = awakeControls_.data();
    BaseControl** const pointer = awakePointers_.data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BaseControl* const control = list[i].get();
        if (!control->sleepsThrough(recorded)) {
            index[kept] = static_cast<std::uint32_t>(i);
            pointer[kept] = control;
            ++kept;
        }
    }
    awakeEnd_ = pointer + kept;
    // The stamps that updateAwakeControls compares. They must be written together with the list,
    // or the next frame would trust a list built for another board.
    awakeRecorded_ = recorded;
    awakeWakes_ = context_.controlWakes();
    awakeListSize_ = controlerList.size();
}

// The slow pass, used once a frame's awake list can no longer be trusted. It tests each remaining
// control for sleep just before its turn, so a wake by an earlier control reaches the later ones
// in the same frame.
void GameDirector::updateListControlsFrom(std::size_t next, float dTime) {
    std::uint64_t recorded = _level->elementsRecorded();
    for (std::size_t i = next; i < controlerList.size(); ++i) {
        BaseControl& control = *controlerList[i];
        if (control.sleepsThrough(recorded)) {
            assert(control.isUpdateIdle());
            continue;
        }
        control.update(dTime);
        // Read again after each update: an element filed by this control can decide whether the
        // next one still sleeps.
        recorded = _level->elementsRecorded();
    }
}

// Has to follow every change to controlerList. The awake list and the asking order hold plain
// pointers to the controls, so a replaced or freed control would otherwise still be called. Moving
// the wake count on also tells an update pass already under way to stop using its list.
void GameDirector::controlListChanged() {
    awakeRecorded_ = kAwakeStale;
    completeOrderValid_ = false;
    cheapRefuser_ = nullptr;
    costlyRefuser_ = nullptr;
    board_revision::noteControlWake();
}

// The pointer is null before buildControls has made the control and again after releaseLevel.
void GameDirector::giftPiecesWaiting() {
    if (_giftPiecesControl != nullptr) {
        _giftPiecesControl->wake();
    }
}

// Spends the steps left after a win, one clearing call per gap. With 3 steps left and each call
// using one, there are three calls; the gap is set again after the first two and left out after
// the third, where there is nothing more to wait for.
void GameDirector::updateClearingStep(float dTime) {
    const MatchConfig& config = context_.config();
    _stepClearControl->update(dTime);
    if (_level->RemainStep > 0) {
        stateKeepTime -= dTime;
        if (stateKeepTime <= 0.0f) {
            stateKeepTime = 0.0f;
            _stepClearControl->clearingOneTimesStep();
            if (_level->RemainStep > 0) {
                stateKeepTime = config.Cof_StepToEffectGapTime;
            }
        }
    }
    // Tested in the same frame as the last clearing call, but the step control must also report
    // itself complete. The board then goes back to Matching to resolve what was set off, and as
    // sectionForShowTime is 2 by now, the next settling leads to game over.
    if (_level->RemainStep <= 0 && _stepClearControl->handleComplete()) {
        _matchControler->setAutoMatchTimeGap(config.Cof_Time_StepToEffectOverWait);
        setMatchState(GameState::GameState_Matching);
    }
}

// Works out the stars from the top threshold down. With thresholds of 1000, 2000 and 3000, a score
// of 2500 gives 2 stars. A win with 600 gives 1 star, reports 600 as notGetOneStarScore and raises
// the score to 1000, which is also what finalScore shows. A loss leaves the stars as the message
// was made.
void GameDirector::handleGameOver() {
    MsgGameOver msg;
    if (allMissionHadComplete) {
        msg.victory = true;
        if (_level->CurrentScore >= _level->ThreeStarScore) {
            msg.getStar = 3;
        } else if (_level->CurrentScore >= _level->TwoStarScore) {
            msg.getStar = 2;
        } else {
            msg.getStar = 1;
            // A won level always shows at least one star's score; the real one is reported.
            if (_level->CurrentScore < _level->OneStarScore) {
                msg.notGetOneStarScore = _level->CurrentScore;
                _level->CurrentScore = _level->OneStarScore;
            }
        }
        msg.remainStepCompleteMission = _level->RemainStepCompleteMission;
    }
    msg.finalScore = _level->CurrentScore;
    msg.useStep = _level->MoveStep;
    // Set before the message goes out, so a receiver that asks already gets the outcome.
    levelLost_ = !msg.victory;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    // None idles the frame loop and is the state the continue calls insist on. While the game over
    // message is being delivered the state is still GameOver, so a continue asked for inside that
    // delivery is refused.
    setMatchState(GameState::GameState_None);
}

void GameDirector::dropUnpostedRecords() {
    _level->scoreRecordList.clear();
    // The mission records go back to the cache for reuse.
    for (std::unique_ptr<RecordMission>& record : _level->missionRecordList) {
        context_.objectCache().recordMissionDeSpawn(std::move(record));
    }
    // Each record was moved out in the loop, so what is thrown away here are empty pointers.
    _level->missionRecordList.clear();
    _level->statisticList.clear();
}

// Posts scores, then missions, then statistics, each only if something was recorded. The messages
// carry pointers to the board model's own lists, and those are emptied right after the post, so a
// receiver has to copy what it wants to keep.
void GameDirector::postRecordedFrame() {
    MsgDispatch& bus = context_.msgDispatch();
    if (!_level->scoreRecordList.empty()) {
        MsgScoreUpdate msg;
        msg.currentScore = _level->CurrentScore;
        msg.recordList = &_level->scoreRecordList;
        bus.postMsg(msg.MsgType, msg);
        _level->scoreRecordList.clear();
    }
    if (!_level->missionRecordList.empty()) {
        ObjectCache& cache = context_.objectCache();
        // This message lives in the cache and is used again by later frames. Reset follows the
        // post so that it does not go on pointing at a list that has been emptied.
        MsgMissionUpdate& msg = cache.MsgMissionUpdate_;
        msg.recordList = &_level->missionRecordList;
        bus.postMsg(msg.MsgType, msg);
        msg.Reset();
        for (std::unique_ptr<RecordMission>& record : _level->missionRecordList) {
            cache.recordMissionDeSpawn(std::move(record));
        }
        _level->missionRecordList.clear();
    }
    if (!_level->statisticList.empty()) {
        MsgStatisticUpdate msg;
        msg.statisticList = &_level->statisticList;
        bus.postMsg(msg.MsgType, msg);
        _level->statisticList.clear();
    }
}

void GameDirector::exitGame() {
    // A director already forgotten must not tear down its successor's level.
    if (context_.director() != this) {
        return;
    }
    // Asked from inside an engine call, so the request is only noted; the end of the outermost
    // EngineCall carries it out.
    if (engineCallDepth_ > 0) {
        exitPending_ = true;
        return;
    }
    releaseLevel();
}

// Callers make sure that no engine call is running: exitGame tests the depth and EngineCall waits
// for it to reach 0. Here the order matters more than the single lines, because the controls refer
// to the board model and some refer to each other.
void GameDirector::releaseLevel() {
    // Every control lets go of its data while the board model still stands (they hold it by
    // reference), then the controls go, and the board model last.
    if (_level) {
        _level->deleteData();
    }
    for (std::unique_ptr<BaseControl>& control : controlerList) {
        control->deleteData();
        control.reset();
    }
    controlerList.clear();
    controlListChanged();
    _autoPlayAiControl.reset();  // refers to the match control and the hint
    _swapTipsControl.reset();    // refers to the match control
    _moveLineTipsControl.reset();
    _propHintControl.reset();
    _timeControl.reset();
    _profitItemControl.reset();
    _scoreControler.reset();
    _stepClearControl.reset();
    _intoNextStateHandler = nullptr;
    // The pointers from here on were borrowed from the list and now lead to freed controls. Later
    // calls test them for null to learn that the level has been left, so a new borrowed field
    // needs its line here as well.
    _giftPiecesControl = nullptr;
    _matchControler = nullptr;
    _missionControl = nullptr;
    _itemControler = nullptr;
    _tileControler = nullptr;
    _itemFenceControler = nullptr;
    _taskControl = nullptr;
    _skillControler = nullptr;
    elementControl<MarshmallowControl>() = nullptr;
    elementControl<ItemCurtainControl>() = nullptr;
    elementControl<BlackCandyControl>() = nullptr;
    elementControl<EggControl>() = nullptr;
    elementControl<BearInHoneyControl>() = nullptr;
    elementControl<JellyBombControl>() = nullptr;
    elementControl<JellyCakeControl>() = nullptr;
    elementControl<BearBottomIceControl>() = nullptr;
    _overSizeChessboardControl = nullptr;
    _piecesOperateControl = nullptr;
    _collectPiecesControl = nullptr;
    elementControl<ChocolateControl>() = nullptr;
    elementControl<MushroomControl>() = nullptr;
    elementControl<LampControl>() = nullptr;
    elementControl<CatControl>() = nullptr;
    elementControl<MailBoxControl>() = nullptr;
    elementControl<DogFoodControl>() = nullptr;
    elementControl<CollectionCreatorControl>() = nullptr;
    elementControl<DrillControl>() = nullptr;
    // It may have pointed into the drill control that has just been freed, so it goes back to the
    // director's own empty list.
    drillStrikes_ = &noDrillStrikes_;
    elementControl<CupHolderControl>() = nullptr;
    elementControl<IceCrusherControl>() = nullptr;
    _customMarkControl = nullptr;
    _levelDataLoader.reset();
    _level.reset();
    // Forgotten: the frame loop of this director does nothing from here on.
    m_MatchState = GameState::GameState_None;
    levelLoaded_ = false;

    // The context is dealt with last. The limit on messages is lifted so that it does not carry
    // over to the next level, and from retireDirector on a further exitGame on this director stops
    // at its first test.
    context_.msgDispatch().clearMsgDispatchLimit();
    context_.retireDirector();
    context_.forgetObjectCache();
}

// ==== State machine ====

void GameDirector::setMatchState(GameState state) {
    // Entering the current state again is no event: no message goes out, and neither the profit
    // items nor the hints are touched.
    if (state == m_MatchState) {
        return;
    }
    MsgGameStateChange msg;
    msg.lastState = m_MatchState;
    msg.nowState = state;
    // The field changes before the post, so receivers that query the director see the new state.
    // What follows the post goes by the argument and not by the field, which a receiver may have
    // moved on meanwhile.
    m_MatchState = state;
    context_.msgDispatch().postMsg(msg.MsgType, msg);

    if (state == GameState::GameState_WaitSwap) {
        // Opening a turn puts waiting profit items to use. One that changes pieces comes back
        // through profitChangeToEffectPieces and starts a delay, so after asking for WaitSwap the
        // state may already be DelayToNext.
        _profitItemControl->handleProfitItemPutIn();
    } else if (state == GameState::GameState_Matching) {
        _swapTipsControl->clearDataIntoMatch();
    }
}

void GameDirector::intoDelayToNextState(GameState nextState, float delayTime, IntoNextStateHandler handler) {
    // Target and handler are stored before the state message goes out, the time after it. If a
    // delay is already running, setMatchState does nothing and the new target, handler and time
    // replace the old ones.
    m_MatchNextState = nextState;
    _intoNextStateHandler = handler;
    setMatchState(GameState::GameState_DelayToNext);
    stateKeepTime = delayTime;
}

// A forced swap costs no step. The state is changed only from WaitSwap; a swap that strikes while
// the board is already matching just joins the matching in progress.
void GameDirector::operatePiecesStrikeMatch(bool forceSwap) {
    if (!forceSwap) {
        consumeStep();
    }
    if (m_MatchState == GameState::GameState_WaitSwap) {
        setMatchState(GameState::GameState_Matching);
    }
}

void GameDirector::consumeStep() {
    _level->consumeStep();
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        controlerList[i]->happenConsumeStep();
    }
    // Opens the follow-ups that are due once per spent step, namely the transport boards, the fly
    // jump and the chameleon change. A turn without a spent step, such as one with a forced swap
    // alone, passes them over.
    haveConsumeStepThisTurn = true;
}

// The same decision as at the end of a matching frame, for use outside the loop and without
// updating the controls.
void GameDirector::handleAfterMatchRunning() {
    checkAllMissionComplete();
    if (!checkMatchComplete()) {
        return;
    }
    handleAfterMatchComplete();
}

// The ladder climbed each time the board has settled. The first rung that starts something
// returns, usually through a delay back to Matching, and when the board has settled again the
// climb begins anew at the top. Rungs meant for once a turn therefore carry their own flags, and
// the turn ends only after a climb in which nothing was left to do.
void GameDirector::handleAfterMatchComplete() {
    if (triggerAfterHandleComplete()) {
        return;
    }
    if (checkHandleElementFunction()) {
        return;
    }

    const bool movingOn =
        _overSizeChessboardControl != nullptr && _overSizeChessboardControl->isWillChangeFocus();
    // Before the view leaves a section or the level is won, the honey gets its chance to strike.
    // If it does, the ladder stops and the move or the win waits for the next settling.
    if (movingOn || allMissionHadComplete) {
        if (elementControl<BearInHoneyControl>() != nullptr &&
            elementControl<BearInHoneyControl>()->strikeHoneyAutoMatch()) {
            return;
        }
        if (movingOn) {
            intoDelayToNextState(GameState::GameState_Matching, kSectionMoveWait, nullptr);
            _overSizeChessboardControl->checkMoveChessboardFocus();
            return;
        }
    }

    if (checkHandleSkill()) {
        return;
    }
    // A won level needs no further swap, so a board without one is shuffled only while the goal is
    // open. The result of the shuffle is not needed here: success has started a delay and failure
    // has set game over.
    if (!allMissionHadComplete && !checkExistCouldSwaps()) {
        tryChessBoardShuffle();
        return;
    }
    // In the bonus phase a settled board does not end a turn but moves the phase on to its next
    // section.
    if (sectionForShowTime != 0) {
        intoShowTime();
        return;
    }
    completeCurrentTurn();
    if (allMissionHadComplete) {
        // The longer of the two waits counts. If the time control asks for 1.5 and the configured
        // pause is 0.5, the all-complete state is entered after 1.5.
        const float wait = std::max(_timeControl->getTimeWithDelayCompleteMission(),
                                    context_.config().Cof_Time_DelayIntoAllComplete);
        intoDelayToNextState(GameState::GameState_AllComplete, wait, &GameDirector::intoMissionAllComplete);
    } else if (checkCompleteMissionPossible() && !checkStepOrTimeUseUp()) {
        // Both tests set game over themselves when they fail, so there is no other branch. The
        // possibility of the mission is asked first, and missionImpossible is therefore set even
        // if the steps ran out in the same turn.
        intoNextTurn();
    }
}

bool GameDirector::checkMatchComplete() {
    return settles();
}

// Finishes the questioning begun in settles. asked is the position of a control that has already
// accepted in this frame and is not asked again. With a head of A, B, C, D and asked at 1, the
// walk asks A, passes over B and asks C; if C refuses, its position 2 is remembered for the next
// frame.
bool GameDirector::checkMatchCompleteAfter(std::size_t asked, [[maybe_unused]] bool inListOrder) {
    if (!completeOrderValid_) {
        assert(asked == kNoneAsked);  // a stale order names no refuser
        rebuildCompleteOrder();
    }
    // The head is written only by rebuildCompleteOrder (here), so it holds through the answers.
    BaseControl* const* const headEnd = completeHead_.data() + completeHead_.size();
    // With nothing to pass over, the mark is the end of the head, which the walk never compares as
    // an entry.
    BaseControl* const* const skipped = asked == kNoneAsked ? headEnd : completeHead_.data() + asked;
    BaseControl* const* at = completeHead_.data();
    while (at != headEnd && (at == skipped || (*at)->handleComplete())) {
        ++at;
    }
    const bool headComplete = at == headEnd;
    // Also called when no one refused: the position then equals the size of the head, and both
    // refuser pointers become null.
    noteRefuser(static_cast<std::size_t>(at - completeHead_.data()));
    assert(headComplete == inListOrder);
    if (!headComplete) {
        return false;
    }
    // The tail is asked only after the whole head has accepted, strictly in list order and
    // stopping at the first refusal, because these answers may do work. The size is read each
    // round since such an answer may append a control.
    for (std::size_t i = completeHeadEnd_; i < controlerList.size(); ++i) {
        if (!controlerList[i]->handleComplete()) {
            return false;
        }
    }
    return true;
}

// Splits the list at the first control whose answer has effects. For kinds ReadOnly, Costly,
// ReadOnly, HasEffects, ReadOnly the head is 0, 2, 1 with completeCheap_ at 2, and the tail starts
// at 3. The last control stays in the tail although it only reads, because the one before it may
// change what it would answer.
void GameDirector::rebuildCompleteOrder() {
    using CompleteTest = BaseControl::CompleteTest;
    completeHead_.clear();
    std::size_t end = 0;
    while (end < controlerList.size() && controlerList[end]->completeTest() != CompleteTest::HasEffects) {
        ++end;
    }
    for (const CompleteTest test : {CompleteTest::ReadOnly, CompleteTest::ReadOnlyCostly}) {
        for (std::size_t i = 0; i < end; ++i) {
            if (controlerList[i]->completeTest() == test) {
                completeHead_.push_back(controlerList[i].get());
            }
        }
        if (test == CompleteTest::ReadOnly) {
            completeCheap_ = completeHead_.size();
        }
    }
    noteRefuser(completeHead_.size());
    completeHeadEnd_ = end;
    completeOrderValid_ = true;
}

// Turns a head position into the pointer that settles tries first. With two cheap controls in a
// head of three, positions 0 and 1 set the cheap pointer, 2 sets the costly one and 3 sets
// neither.
void GameDirector::noteRefuser(std::size_t refuser) {
    completeRefuser_ = refuser;
    cheapRefuser_ = refuser < completeCheap_ ? completeHead_[refuser] : nullptr;
    costlyRefuser_ =
        refuser >= completeCheap_ && refuser < completeHead_.size() ? completeHead_[refuser] : nullptr;
}

bool GameDirector::triggerAfterHandleComplete() {
    bool startedSomething = false;
    for (std::size_t i = 0; i < controlerList.size(); ++i) {
        // Every control is asked, even after one has answered true.
        if (controlerList[i]->afterHandleComplete()) {
            startedSomething = true;
        }
    }
    return startedSomething;
}

// Tries the element follow-ups in a fixed order and returns true as soon as something has started.
// The first three start no delay here, so the state stays as it is and the controls' own answers
// hold the board. The others go through a delay back to Matching.
bool GameDirector::checkHandleElementFunction() {
    const MatchConfig& config = context_.config();
    if (!config.Cof_IceBearCollectImmediately && elementControl<BearBottomIceControl>() != nullptr &&
        elementControl<BearBottomIceControl>()->checkBearBottomIceCollect()) {
        return true;
    }
    if (!config.Cof_JellyBombTriggerImmediately && elementControl<JellyCakeControl>() != nullptr &&
        elementControl<JellyCakeControl>()->checkJellyCakeTrigger()) {
        return true;
    }
    if (!config.Cof_JellyBombTriggerImmediately && elementControl<JellyBombControl>() != nullptr &&
        elementControl<JellyBombControl>()->checkJellyBombTrigger()) {
        return true;
    }
    if (haveConsumeStepThisTurn) {
        // The flag is set before the check, so the work is offered once a turn whether or not it
        // happens. If the transport boards move on the first climb, the second passes them over
        // and tries the fly jump, and a later one goes beyond both.
        if (!hadHandleTransBoard) {
            hadHandleTransBoard = true;
            if (_itemControler->checkTransBoard()) {
                intoDelayToNextState(GameState::GameState_Matching, config.Cof_TransBoardWaitTime, nullptr);
                return true;
            }
        }
        if (!hadHandleFlyJump) {
            hadHandleFlyJump = true;
            if (_itemControler->checkFlyJump()) {
                intoDelayToNextState(GameState::GameState_Matching, config.Cof_FlyJumpWaitTime, nullptr);
                return true;
            }
        }
    }
    // No flag guards this rung: it is tried on each climb and lets the ladder pass only when no
    // egg broods.
    if (!config.Cof_EggBroodImmediately && elementControl<EggControl>() != nullptr &&
        elementControl<EggControl>()->checkEggBrood()) {
        intoDelayToNextState(GameState::GameState_Matching, config.Cof_EggBroodWaitTime, nullptr);
        return true;
    }

    float wait = 0.0f;
    bool happened = false;
    // The chameleon change has its one chance on the first climb of a turn to get this far. The
    // flag is set even when no step was spent.
    if (flagHandleElementFunctionOnce == 0) {
        flagHandleElementFunctionOnce = 1;
        if (haveConsumeStepThisTurn && _matchControler->picesChameleon()) {
            happened = true;
            wait = std::max(config.Cof_Time_PiecesChangeColor, 0.0f);
        }
    }
    // This one is asked on each climb and may fall together with the chameleon change. They run
    // side by side, so the delay is the longer and not the sum: 0.3 and 0.5 wait 0.5.
    if (_itemControler->checkFlyBreakDown()) {
        happened = true;
        wait = std::max(wait, config.Cof_Time_FlyBreakDown);
    }
    if (!happened) {
        return false;
    }
    intoDelayToNextState(GameState::GameState_Matching, wait, nullptr);
    return true;
}

// Skills act first and restore in a later climb, each once a turn. Setting the flag before the
// call keeps a skill that acted from acting again when the board settles after its delay.
bool GameDirector::checkHandleSkill() {
    if (!hadSkillHandle) {
        hadSkillHandle = true;
        float needTime = 0.0f;
        if (_skillControler->skillHandle(needTime)) {
            // With no steps left this may be the last thing before game over, so the skill's time
            // gets an extra pause: 0.8 with a configured 0.5 makes 1.3.
            if (_level->RemainStep < 1) {
                needTime += context_.config().Cof_Time_Skill_DelayWaitGameOver;
            }
            intoDelayToNextState(GameState::GameState_Matching, needTime, nullptr);
            return true;
        }
    }
    if (!hadSkillRestore) {
        hadSkillRestore = true;
        float needTime = 0.0f;
        if (_skillControler->skillRestore(needTime)) {
            intoDelayToNextState(GameState::GameState_Matching, needTime, nullptr);
            return true;
        }
    }
    return false;
}

bool GameDirector::checkExistCouldSwaps() {
    // The possible swaps are worked out anew before the question, as the matches since the last
    // turn have changed the board.
    _matchControler->detectPossibleSwaps();
    return _matchControler->isExistCouldSwaps();
}

// If no arrangement can be found, the level is over as impossible. On success the list in the
// message is the director's own field, so it stays filled until a later shuffle writes it.
bool GameDirector::tryChessBoardShuffle() {
    if (!_matchControler->shuffle(shuffleList_)) {
        missionImpossible = true;
        setMatchState(GameState::GameState_GameOver);
        return false;
    }
    // The delay starts before the message goes out, so receivers already find the board closed to
    // props, which need WaitSwap.
    intoDelayToNextState(GameState::GameState_Matching, context_.config().Cof_ShuffleWaitTime, nullptr);
    MsgShuffle msg;
    msg.shuffleList = &shuffleList_;
    msg.useItem = false;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    return true;
}

void GameDirector::completeCurrentTurn() {
    // Both values belong to the turn that is ending and are read before the preparation and the
    // reset below begin the next one.
    const std::int32_t combo = _matchControler->MatchBonus();
    const bool skillStruck = _level->SkillStrikedThisRound;
    _matchControler->prepareIntoNextTurn();

    _level->SkillStrikedThisRound = false;
    flagHandleElementFunctionOnce = 0;
    haveConsumeStepThisTurn = false;
    hadHandleTransBoard = false;
    hadHandleFlyJump = false;
    hadSkillHandle = false;
    hadSkillRestore = false;
    // Worked out once for the coming turn, so a fence destroyed during that turn does not change
    // this flag.
    _level->ExistFenceThisRound = _level->getElementCount(MyElement::Ele_Fence) > 0;

    // The combo message is left out for a turn in which a skill struck.
    if (!skillStruck) {
        MsgEncourageMatchCombo msg;
        msg.maxBonus = combo;
        context_.msgDispatch().postMsg(msg.MsgType, msg);
    }
}

bool GameDirector::checkCompleteMissionPossible() {
    if (_level->checkMissionPossible()) {
        return true;
    }
    missionImpossible = true;
    setMatchState(GameState::GameState_GameOver);
    return false;
}

bool GameDirector::checkStepOrTimeUseUp() {
    if (!_level->checkLimitOver()) {
        return false;
    }
    // The game over message is not sent from here: handleGameOver runs in the next frame that
    // finds this state.
    setMatchState(GameState::GameState_GameOver);
    return true;
}

// The message follows the state change, so a receiver finds the swap state open unless a profit
// item has just started a delay.
void GameDirector::intoNextTurn() {
    setMatchState(GameState::GameState_WaitSwap);
    MsgBase msg(MsgDispatchType::Msg_IntoNextTurn);
    context_.msgDispatch().postMsg(msg.MsgType, msg);
}

void GameDirector::intoMissionAllComplete() {
    // Reached as the handler of a delay that has already entered this state, so normally this call
    // changes nothing. The time must be set here, because the finished delay left it at 0 and the
    // next frame would end the state at once.
    setMatchState(GameState::GameState_AllComplete);
    stateKeepTime = context_.config().Cof_ShowAllCompleteTime;
    // Kept before the bonus phase spends the remaining steps; handleGameOver reports this number.
    _level->RemainStepCompleteMission = _level->RemainStep;
    MsgBase msg(MsgDispatchType::Msg_AllComplete);
    context_.msgDispatch().postMsg(msg.MsgType, msg);
}

// The bonus phase in sections: 0 not begun, 1 automatic matches, 2 clearing of steps. A win with 5
// steps left strikes the pieces that match by themselves, settles, comes back at section 1, clears
// the steps, settles, and comes back at section 2 to end in game over. If nothing matches by
// itself, the first call goes straight on to the step test; with no steps left it ends there.
void GameDirector::intoShowTime() {
    const MatchConfig& config = context_.config();
    if (sectionForShowTime == 0) {
        if (config.Cof_MaxColorWhenComplete == 2) {
            // Refills of the bonus phase may use every colour.
            _level->colorProbabilityList.clear();
            for (const PiecesType type : _level->NormalPiecesTypeOrder) {
                // Balloons and the configured exclusions are passed over, not switched off, so one
                // that the level already enabled stays enabled.
                if (type == PiecesType::PiecesType_Balloon) {
                    continue;
                }
                const auto& excluded = config.Cof_ExcludePiecesType;
                if (std::find(excluded.begin(), excluded.end(), static_cast<int>(type)) != excluded.end()) {
                    continue;
                }
                _level->normalPiecesTypeEnable[type] = true;
            }
        }
        // With nothing to show the phase never begins, and sectionForShowTime stays 0.
        if (!_matchControler->checkNeedIntoShowTime()) {
            setMatchState(GameState::GameState_GameOver);
            return;
        }
        _matchControler->setIntoFinalMatching(true);
        sectionForShowTime = 1;
        if (_matchControler->startMatchCouldAutoMatchPieces(true)) {
            setMatchState(GameState::GameState_Matching);
            return;
        }
    }
    if (sectionForShowTime == 1 && _level->RemainStep >= 1) {
        setMatchState(GameState::GameState_ClearingStep);
        sectionForShowTime = 2;
        stateKeepTime = config.Cof_StepToEffectGapTime;
    } else {
        setMatchState(GameState::GameState_GameOver);
    }
}

// Says whether the goal is met and keeps a yes until the next load, so a target raised later does
// not reopen a won level. A coin level is met when its steps are used up, a level without targets
// at the one-star score, and any other by its missions.
bool GameDirector::checkAllMissionComplete() {
    if (!_level) {
        return false;  // the level has been left
    }
    if (allMissionHadComplete) {
        return true;
    }
    bool met = false;
    if (_level->CoinLevel) {
        met = _level->RemainStep < 1;
    } else if (_level->missionTargetList.empty()) {
        met = _level->CurrentScore >= _level->OneStarScore;
    } else {
        met = _level->checkMissionComplete();
    }
    allMissionHadComplete = met;
    return met;
}

// ==== Controls ====

template <class T>
void GameDirector::makeElementControl() {
    if constexpr (!std::is_same_v<T, NoControl>) {
        T*& field = elementControl<T>();
        // Several kinds may name the same control, and a level may ask for one again; the filled
        // field keeps it to a single control.
        if (field == nullptr) {
            field = appendNewControl<T>();
            field->setMatchServices(_matchControler, this);
        }
        // The cat control also needs the director as its host, and the drill control's strike list
        // replaces the empty stand-by list. Both lines run on each call and simply set the same
        // values again for a control already there.
        if constexpr (std::is_same_v<T, CatControl>) {
            field->setHost(this);
        } else if constexpr (std::is_same_v<T, DrillControl>) {
            drillStrikes_ = &field->drillMatchDelayList;
        }
    }
}

// Usable during play as well: increaseSkill calls it so that chocolate made by a skill finds its
// control. Rows with NoControl expand to a case that makes nothing.
void GameDirector::createControlWithElement(MyElement eleType) {
    // Each kind's control is made once and appended to the end of the list.
    switch (eleType) {
#define M3_ELEMENT(name, code, footprint, tracked, make, Item, Control, order, start) \
    case MyElement::name:                                                             \
        makeElementControl<Control>();                                                \
        break;
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
    }
}

void GameDirector::createControlWithExistedElement() {
    // A level's controls in their order; a control is made when any of its kinds starts it.
    std::size_t i = 0;
    while (i < kControlStarts.size()) {
        const ControlStart& first = kControlStarts[i];
        bool starts = false;
        // Gathers a run of equal orders. With orders 1, 1, 2 the first two rows form one group,
        // which starts if either kind is on the board or may come out of a gift. The first row
        // always matches itself, so each outer round moves on and the loop ends.
        for (; i < kControlStarts.size() && kControlStarts[i].order == first.order; ++i) {
            const ControlStart& kind = kControlStarts[i];
            starts = starts || _level->recordElementMap.contains(kind.element) ||
                     (kind.start == ControlStartEnum::PlacedOrGift &&
                      _level->getCreateElementPossibleInGiftPieces(kind.element));
        }
        if (starts) {
            // The first kind is enough for the whole group, since its kinds name the same control.
            createControlWithElement(first.element);
        }
    }
    // Made only for boards with focus points and placed behind the element controls. The null test
    // keeps a second load from adding another.
    if (!_level->focusPointWithOverSizeChessboard.empty() && _overSizeChessboardControl == nullptr) {
        _overSizeChessboardControl = appendNewControl<OverSizeChessboardControl>();
        _overSizeChessboardControl->setDirector(this);
    }
}

// A null control is ignored. The control goes to the end of the list as it is, so whatever
// services it needs must be set by the caller beforehand.
void GameDirector::appendControl(std::unique_ptr<BaseControl> control) {
    if (control) {
        controlerList.push_back(std::move(control));
        controlListChanged();
    }
}

// Puts the new control into the slot of the old one, so its place in the hook order is kept. It
// refuses when there is no control to replace, and the one passed in is then destroyed on return.
template <class T>
bool GameDirector::replaceListControl(T*& field, std::unique_ptr<T> control) {
    if (field == nullptr || !control) {
        return false;
    }
    for (std::unique_ptr<BaseControl>& slot : controlerList) {
        if (slot.get() == field) {
            // The field takes the pointer before the move, which leaves control empty. The
            // assignment after it frees the old control, so from there on no cached pointer to it
            // may be used, and the change is reported at once.
            field = control.get();
            slot = std::move(control);
            controlListChanged();
            return true;
        }
    }
    return false;
}

bool GameDirector::replaceControl(std::unique_ptr<ItemControl> control) {
    return replaceListControl(_itemControler, std::move(control));
}
bool GameDirector::replaceControl(std::unique_ptr<JellyBombControl> control) {
    return replaceListControl(elementControl<JellyBombControl>(), std::move(control));
}
bool GameDirector::replaceControl(std::unique_ptr<JellyCakeControl> control) {
    return replaceListControl(elementControl<JellyCakeControl>(), std::move(control));
}
bool GameDirector::replaceControl(std::unique_ptr<BearBottomIceControl> control) {
    // The services are set before the control takes its slot, as replaceListControl passes none
    // on.
    if (control) control->setMatchServices(_matchControler, this);
    return replaceListControl(elementControl<BearBottomIceControl>(), std::move(control));
}
bool GameDirector::replaceControl(std::unique_ptr<EggControl> control) {
    return replaceListControl(elementControl<EggControl>(), std::move(control));
}

void GameDirector::addMissionTargetNum(MissionTypeEnum eleType, std::int32_t count) {
    std::int32_t* target = _level ? _level->missionTargetList.tryGet(eleType) : nullptr;
    if (target == nullptr) {
        return;
    }
    // Added in 64 bits and then limited, so a target of 2147483640 raised by 10 stops at
    // 2147483647 instead of wrapping to a negative number. A mission that is not a target of the
    // level is left alone above.
    const std::int64_t raised = static_cast<std::int64_t>(*target) + count;
    *target = static_cast<std::int32_t>(std::clamp<std::int64_t>(raised, INT32_MIN, INT32_MAX));
    if (_overSizeChessboardControl != nullptr) {
        _overSizeChessboardControl->addMissionTargetNum(eleType, count);
    }
}

void GameDirector::setCustomMarkInfo(float createProbability) {
    if (!_level) {
        return;  // the level has been left
    }
    if (_customMarkControl == nullptr) {
        // Made at the first request, since most of the forwards below simply do nothing without
        // it. The lambda holds the director itself, which outlives the controls in its list.
        _customMarkControl = appendNewControl<CustomMarkControl>();
        _customMarkControl->setGoalCheck([this] { return checkAllMissionComplete(); });
    }
    _customMarkControl->setCustomMarkInfo(createProbability);
}

void GameDirector::updatePiecesMoveComplete() {
    if (_collectPiecesControl != nullptr) {
        _collectPiecesControl->checkCollect();
    }
}

void GameDirector::completeMatchCollectPieces(Pieces& pieces) {
    // Once the goal is met, collected pieces no longer charge the skills, while curtains and
    // drills still count them. The goal test may itself latch the win here, before the next frame
    // would.
    if (_skillControler != nullptr && !checkAllMissionComplete()) {
        _skillControler->completePiecesCollect(pieces);
    }
    if (elementControl<ItemCurtainControl>() != nullptr) {
        elementControl<ItemCurtainControl>()->completePiecesCollect(pieces);
    }
    if (elementControl<DrillControl>() != nullptr) {
        elementControl<DrillControl>()->completePiecesCollect(pieces);
    }
}

void GameDirector::completeMatchCollectPiecesWithChain(MatchChain& chain) {
    if (_skillControler != nullptr && !checkAllMissionComplete()) {
        _skillControler->completePiecesCollectWithChain(chain);
    }
    if (elementControl<ItemCurtainControl>() != nullptr) {
        elementControl<ItemCurtainControl>()->completePiecesCollectWithChain(chain);
    }
    if (elementControl<DrillControl>() != nullptr) {
        elementControl<DrillControl>()->completePiecesCollectWithChain(chain);
    }
}

void GameDirector::completeNormalPiecesCollectMissionWithChain(MatchChain& chain) {
    // Needs a standing level: the mission control is null after releaseLevel and is not tested
    // here. The same holds for the score forwards below.
    _missionControl->completeNormalPiecesCollectMissionWithChain(chain);
}

void GameDirector::increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) {
    _missionControl->increaseFixedTypeStatistic(type, number);
}

void GameDirector::tryCollectMarkWithChainMatch(MatchChain& chain) {
    if (_customMarkControl != nullptr) {
        _customMarkControl->tryCollectMarkWithChainMatch(chain);
    }
}

void GameDirector::normalMatchGetScore(std::int32_t matchBonus, MatchChain& chain,
                                       const std::vector<ItemBase*>& matchItems) {
    _scoreControler->normalMatchGetScore(matchBonus, chain, matchItems);
}

void GameDirector::completeFixedTypeMission(MissionTypeEnum missionType, std::int32_t column,
                                            std::int32_t row) {
    _missionControl->completeFixedTypeMission(missionType, column, row);
}

void GameDirector::swapEffectGetScore(EffectSwapEnum effectSwapType, const Pieces* piecesA,
                                      const Pieces* piecesB) {
    _scoreControler->swapEffectGetScore(effectSwapType, piecesA, piecesB);
}

bool GameDirector::checkPiecesTypeInMission(PiecesType type) {
    return _missionControl != nullptr && _missionControl->checkPiecesTypeInMission(type);
}

void GameDirector::singlePiecesMatchGetScore(const MatchInfoDef& matchInfo, const Pieces& pieces) {
    _scoreControler->singlePiecesMatchGetScore(matchInfo, pieces);
}

void GameDirector::itemMatchGetScore(const MatchInfoDef& matchInfo, const ItemBase& item, std::int32_t column,
                                     std::int32_t row, std::int32_t matchDecreaseLevel) {
    _scoreControler->itemMatchGetScore(matchInfo, item, column, row, matchDecreaseLevel);
}

void GameDirector::completeNormalPiecesCollectMission(Pieces& pieces, MatchWayEnum matchWay) {
    _missionControl->completeNormalPiecesCollectMission(pieces, nullptr, static_cast<std::int32_t>(matchWay));
}

void GameDirector::completeItemMatchMission(ItemBase& item, std::int32_t column, std::int32_t row,
                                            std::int32_t decreaseLevel) {
    _missionControl->completeItemMatchMission(item, column, row, decreaseLevel);
}

void GameDirector::tryAddMarkOnPieces(Pieces& pieces) {
    if (_customMarkControl != nullptr) {
        _customMarkControl->tryAddMarkOnPieces(&pieces);
    }
}

void GameDirector::tryCollectMarkWithFixedPieces(Pieces& pieces, CustomMarkCollectTypeEnum type) {
    if (_customMarkControl != nullptr) {
        _customMarkControl->tryCollectMarkWithFixedPieces(&pieces, type);
    }
}

void GameDirector::profitUseDoubleFish() {
    useDoubleFishProp();
}

void GameDirector::profitIncreaseStep(std::int32_t step) {
    increaseStep(step);
}

bool GameDirector::profitChangeToEffectPieces(
    std::vector<std::pair<PiecesEffectType, std::int32_t>>& effects) {
    // Pieces are changed only while a swap is awaited. When none could be changed the state stays
    // as it is and false tells the caller that the item had no effect.
    if (m_MatchState != GameState::GameState_WaitSwap) {
        return false;
    }
    const std::vector<Pieces*> changed = _matchControler->randomAddPiecesEffect(effects, nullptr);
    if (changed.empty()) {
        return false;
    }
    MsgRandomChangeToEffectPieces msg;
    // The list is local, so the pointer in the message is good only during the post.
    msg.effectPiecesList = &changed;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    intoDelayToNextState(GameState::GameState_Matching, context_.config().Cof_RandomChangeToEffectWaitTime,
                         nullptr);
    return true;
}

void GameDirector::checkCollect() {
    // Asked by the drop models only, which live in the list with the collect control (from
    // buildControls to releaseLevel): no null test on this per-frame call.
    assert(_collectPiecesControl != nullptr);
    _collectPiecesControl->checkCollect();
}

void GameDirector::checkMailBoxClose() {
    if (elementControl<MailBoxControl>() != nullptr) {
        elementControl<MailBoxControl>()->checkMailBoxClose();
    }
}

void GameDirector::checkDogFoodDispear() {
    if (elementControl<DogFoodControl>() != nullptr) {
        elementControl<DogFoodControl>()->checkDogFoodDispear();
    }
}

// ==== Battle screen: input and queries ====

// Each answers none, false or 0 on a director whose level has been left: the battle screen may
// still hold it.

bool GameDirector::trySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                 std::int32_t toRow) {
    // The last argument marks a forced swap; here it is false, while useForceSwapItem passes true.
    const EngineCall call(*this);
    return _piecesOperateControl != nullptr &&
           _piecesOperateControl->trySwapPieces(fromColumn, fromRow, toColumn, toRow, false);
}

bool GameDirector::tryClickEffectPiecesMatch(std::int32_t column, std::int32_t row) {
    const EngineCall call(*this);
    return _piecesOperateControl != nullptr && _piecesOperateControl->tryClickEffectPiecesMatch(column, row);
}

bool GameDirector::isCurrrentSwapPiecesEnable() const {
    return _piecesOperateControl != nullptr && _piecesOperateControl->isCurrrentSwapPiecesEnable();
}

bool GameDirector::isCurrentSwapHandling() const {
    return _piecesOperateControl != nullptr && _piecesOperateControl->isCurrentSwapHandling();
}

const std::vector<MatchSwap>& GameDirector::getAllSwapEnableData() const {
    // The function returns a reference, so the empty answer has to be an object that outlives the
    // call.
    static const std::vector<MatchSwap> kNoSwaps;
    return _matchControler != nullptr ? _matchControler->getAllSwapEnableData() : kNoSwaps;
}

void GameDirector::setMsgDispatchLimit(const std::vector<MsgDispatchType>& msgDispatchLimit) {
    context_.msgDispatch().setMsgDispatchLimit(msgDispatchLimit);
}

bool GameDirector::isValidColumnRow(std::int32_t column, std::int32_t row) const {
    return _level && _level->isValidColumnRow(column, row);
}

bool GameDirector::tilesExistAtColumnRow(std::int32_t column, std::int32_t row) const {
    return _level && _level->isExistTileAtColumnRow(column, row);
}

Pieces* GameDirector::piecesAtColumnRow(std::int32_t column, std::int32_t row) const {
    return _level && _level->isValidColumnRow(column, row) ? _level->getPiecesWithPos(column, row) : nullptr;
}

MatchItem* GameDirector::itemsAtColumnRow(std::int32_t column, std::int32_t row) const {
    // A hole's stack holds nothing the battle screen may act on.
    return _level && _level->isExistTileAtColumnRow(column, row) ? _level->getItemsAtColumnRow(column, row)
                                                                 : nullptr;
}

Pieces* GameDirector::getPiecesWithID(std::uint64_t piecesID) const {
    return _level ? _level->getPiecesWithID(piecesID) : nullptr;
}

std::int32_t GameDirector::getCurChessboardTileCount() const {
    return _tileControler != nullptr ? _tileControler->getCurChessBoardTileCount() : 0;
}

MissionLimitTypeEnum GameDirector::getMissionLimitType() const {
    return _level ? _level->MissionLimitType : MissionLimitTypeEnum::MissionLimit_None;
}
std::int32_t GameDirector::getRemainStep() const {
    return _level ? _level->RemainStep : 0;
}
std::int32_t GameDirector::getStepLimit() const {
    return _level ? _level->StepLimit : 0;
}
std::int32_t GameDirector::getMoveStep() const {
    return _level ? _level->MoveStep : 0;
}
float GameDirector::getRemainTime() const {
    return _level ? _level->RemainTime : 0.0f;
}
std::int32_t GameDirector::getTimeLimit() const {
    return _level ? _level->TimeLimit : 0;
}
std::int32_t GameDirector::getCurrentScore() const {
    return _level ? _level->CurrentScore : 0;
}
std::int32_t GameDirector::getOneStarScore() const {
    return _level ? _level->OneStarScore : 0;
}
std::int32_t GameDirector::getTwoStarScore() const {
    return _level ? _level->TwoStarScore : 0;
}
std::int32_t GameDirector::getThreeStarScore() const {
    return _level ? _level->ThreeStarScore : 0;
}

const OrderedMap<MissionTypeEnum, std::int32_t>& GameDirector::getMissionTarget() const {
    static const OrderedMap<MissionTypeEnum, std::int32_t> kNoMissions;
    return _level ? _level->missionTargetList : kNoMissions;
}

const OrderedMap<MissionTypeEnum, std::int32_t>& GameDirector::getMissionProgress() const {
    static const OrderedMap<MissionTypeEnum, std::int32_t> kNoMissions;
    return _level ? _level->missionProgressList : kNoMissions;
}

void GameDirector::tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                     std::span<const CoordinateInt> directions) {
    if (_itemFenceControler != nullptr)
        _itemFenceControler->tryMatchItemFence(matchInfo, column, row, directions);
}

void GameDirector::handleDrillMatchDelay(float dTime) {
    assert(drillStrikes_ == (elementControl<DrillControl>() != nullptr
                                 ? &elementControl<DrillControl>()->drillMatchDelayList
                                 : &noDrillStrikes_));
    // Its pass steps the running strikes only: with none it does nothing.
    if (elementControl<DrillControl>() != nullptr &&
        !elementControl<DrillControl>()->drillMatchDelayList.empty()) {
        elementControl<DrillControl>()->handleDrillMatchDelay(dTime);
    }
}

void GameDirector::jellyCakeBombOver(ItemJellyCake* jellyCake) {
    if (elementControl<JellyCakeControl>() != nullptr)
        elementControl<JellyCakeControl>()->jellyCakeBombOver(jellyCake);
}

void GameDirector::jellyBombBombOver(ItemJellyBomb* jellyBomb) {
    if (elementControl<JellyBombControl>() != nullptr)
        elementControl<JellyBombControl>()->jellyBombBombOver(jellyBomb);
}

void GameDirector::drillStartStrike(std::uint64_t drillID) {
    const EngineCall call(*this);
    if (elementControl<DrillControl>() != nullptr) elementControl<DrillControl>()->drillStartStrike(drillID);
}

// ==== Battle screen: operations ====

namespace {

// Sums of the presentation's values cannot overflow.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum of two 32-bit values always fits 64 bits, so it is exact before it is limited:
    // 2147483600 plus 100 gives 2147483700 and comes back as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The first text as a whole integer; none when it is missing or not a number.
std::optional<std::int32_t> firstNumber(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return std::nullopt;
    }
    const std::string& text = texts.front();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up. "12" gives 12, while "12a" stops at the a and gives none, as
    // do " 12" and "+12", because from_chars accepts neither leading spaces nor a plus sign. A
    // number too large for 32 bits is reported as an error and also gives none.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Names a skill in error texts by its number, so a kind with the value 7 reads "skill kind 7".
std::string skillName(SkillTypeEnum skillType) {
    return "skill kind " + std::to_string(static_cast<std::int32_t>(skillType));
}

}  // namespace

// ---- Cells and the board ----

MatchVec2 GameDirector::pointForColumnRow(std::int32_t column, std::int32_t row) const {
    return _level ? _level->pointForColumnRow(column, row) : MatchVec2();
}

MatchVec2 GameDirector::getCenterPos() const {
    return _level ? _level->CenterPos : MatchVec2();
}

ItemBase* GameDirector::getFixedElement(MyElement eleType, std::int32_t column, std::int32_t row) const {
    return _level ? _level->getFixedElement(eleType, column, row) : nullptr;
}

bool GameDirector::isExistFixedElement(MyElement eleType, std::int32_t column, std::int32_t row,
                                       std::int32_t minLevel) const {
    return _level && _level->isExistFixedElement(eleType, column, row, minLevel);
}

bool GameDirector::isExistFixedElementWholeChessboard(MyElement eleType) const {
    return _level && _level->getElementCount(eleType) > 0;
}

MyElement GameDirector::getTopOrderElementTypeAtColumnRow(std::int32_t column, std::int32_t row) const {
    return _level ? _level->getTopOrderElementTypeAtColumnRow(column, row) : MyElement::Ele_None;
}

ItemBase* GameDirector::getClickRespondItemAtColumnRow(std::int32_t column, std::int32_t row) const {
    // Holes and cells where no match is valid do not respond to a click. The tile test comes
    // first, so the later calls see only cells that exist.
    if (!_level || !_level->isExistTileAtColumnRow(column, row) ||
        !_level->isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    const MatchItem* items = _level->getItemsAtColumnRow(column, row);
    return items != nullptr ? items->getClickRespondItemAtColumnRow(column, row) : nullptr;
}

Pieces* GameDirector::getClickRespondPiecesAtColumnRow(std::int32_t column, std::int32_t row) const {
    if (!_level || !_level->isExistTileAtColumnRow(column, row) ||
        !_level->isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    Pieces* pieces = _level->getPiecesWithPos(column, row);
    return _level->isPiecesCouldSwap(pieces) ? pieces : nullptr;
}

CoordinateInt GameDirector::getMoveDiretionAtTile(std::int32_t column, std::int32_t row) const {
    if (!_level) {
        return CoordinateInt();
    }
    // A tile without a direction gives the default coordinate, the same answer as a level that has
    // been left.
    return _level->getMoveDiretionAtTile(column, row).value_or(CoordinateInt());
}

bool GameDirector::isMatchZoneColumnRow(std::int32_t column, std::int32_t row) const {
    return _level && _level->isMatchZoneColumnRow(column, row, true);
}

bool GameDirector::isOverSizeChessboard() const {
    return _level && !_level->focusPointWithOverSizeChessboard.empty();
}

std::vector<CoordinateInt> GameDirector::getOverSizeChessboardFocusData() const {
    return _level ? _level->focusPointWithOverSizeChessboard : std::vector<CoordinateInt>();
}

void GameDirector::getTransBoardList(std::vector<ItemBase*>& transBoardList) const {
    // Emptied before anything else, so the caller never keeps entries of an earlier call, even
    // when the level is gone.
    transBoardList.clear();
    if (!_level) {
        return;
    }
    if (const auto* list = _level->getElementList(MyElement::Ele_TransBoard)) {
        for (const BlockRef<BlockBase>& ref : *list) {
            // A reference whose block no longer exists gives null and is passed over. The cast
            // relies on the list of this kind holding items only.
            if (BlockBase* block = ref.get()) {
                transBoardList.push_back(static_cast<ItemBase*>(block));
            }
        }
    }
}

std::vector<BlackCandyControl::TwinBlackCandy> GameDirector::getTwinBlackCandyList() const {
    return elementControl<BlackCandyControl>() != nullptr
               ? elementControl<BlackCandyControl>()->getTwinBlackCandyList()
               : std::vector<BlackCandyControl::TwinBlackCandy>();
}

const std::vector<CupHolderControl::CupHolderGroup>* GameDirector::getAllCupHolders() const {
    // Points into the control itself, so the result must not be kept beyond the level. Null means
    // that the level has no cup holder control.
    return elementControl<CupHolderControl>() != nullptr
               ? &elementControl<CupHolderControl>()->getAllCupHolders()
               : nullptr;
}

bool GameDirector::isMoveWithMultiDirection() {
    return _moveLineTipsControl != nullptr && _moveLineTipsControl->getNeedMoveLineTips();
}

// ---- Counters ----

bool GameDirector::checkCompleteButOneStarScore() const {
    if (!_level || _level->missionProgressList.empty()) {
        return false;
    }
    // Compares the lists directly instead of asking the latch, so the query stays const. Targets
    // of 10 and 5 with a progress of 10 and 4 give false; a target without a progress entry also
    // counts as open. Only with all of them met does the score decide.
    for (const auto& [kind, target] : _level->missionTargetList) {
        const std::int32_t* progress = _level->missionProgressList.tryGet(kind);
        if (progress == nullptr || *progress < target) {
            return false;
        }
    }
    return _level->CurrentScore < _level->OneStarScore;
}

// ---- Swap queries ----

bool GameDirector::isExistSwapEnablePieces(std::int32_t column, std::int32_t row) {
    if (!_level || !_level->isExistTileAtColumnRow(column, row)) {
        return false;
    }
    return checkPiecesCouldSwap(_level->getPiecesWithPos(column, row));
}

bool GameDirector::checkPiecesCouldSwap(const Pieces* pieces) {
    // Not const, because the goal test may latch the win. Once the goal is met no piece is offered
    // for swapping any more.
    if (!_level || _level->isGlobalSwapLocked() || checkAllMissionComplete()) {
        return false;
    }
    return _level->isPiecesCouldSwap(pieces);
}

bool GameDirector::isPiecesCouldDoubleClickMatch(std::int32_t column, std::int32_t row) const {
    if (!_level || _matchControler == nullptr || !_level->isExistTileAtColumnRow(column, row)) {
        return false;
    }
    return _matchControler->isPiecesCouldDoubleClickMatch(_level->getPiecesWithPos(column, row));
}

void GameDirector::getSwapMatchInfoMsg() {
    const EngineCall call(*this);
    // Outside the wait the possible swaps are those of a board that has moved on since, and a
    // hint remembered now would outlive the turn (only entering the matching forgets it).
    if (_swapTipsControl != nullptr && m_MatchState == GameState::GameState_WaitSwap) {
        _swapTipsControl->handleMatchChainTips();
    }
}

void GameDirector::startMoveLineTips() {
    const EngineCall call(*this);
    if (_moveLineTipsControl != nullptr) {
        _moveLineTipsControl->startMoveLineTips();
    }
}

std::vector<MatchChain*>* GameDirector::getMatchChainOfSwap(MatchSwap& swap) {
    return _matchControler != nullptr ? &_matchControler->getMatchChainOfSwap(swap) : nullptr;
}

// ---- Props ----

template <class Check, class Aim>
bool GameDirector::useProp(Check check, float wait, Aim aim) {
    const EngineCall call(*this);
    // The prop's own check runs last, so it is asked only on a standing level that is waiting for
    // a swap.
    if (!_level || m_MatchState != GameState::GameState_WaitSwap || !check()) {
        return false;
    }
    MsgBase msg(MsgDispatchType::Msg_ChessBoardWillChange);
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    // A receiver may have left the level inside the post.
    if (exitPending_ || m_MatchState != GameState::GameState_WaitSwap) {
        return false;
    }
    // The board goes into its delay before the prop strikes, so the state is already closed when
    // the first piece is hit. Even if a receiver asks to leave during this state change, the
    // EngineCall above keeps the match control alive for the next line.
    intoDelayToNextState(GameState::GameState_Matching, wait, nullptr);
    aim(_matchControler->getEliminatePropUseControl());
    return true;
}

bool GameDirector::useHammerItem(std::int32_t column, std::int32_t row) {
    // The lambdas hold the arguments by reference, which is sound because useProp calls both
    // before it returns and keeps neither.
    return useProp([&] { return checkUseHammerEnable(column, row); },
                   context_.config().Cof_UsePropSingleMatchWaitTime,
                   [&](EliminatePropUseControl& props) { props.useHammerMatchAtColumnRow(column, row); });
}

bool GameDirector::useCrossMatchItem(std::int32_t column, std::int32_t row) {
    return useProp([&] { return checkUseCrossMatchEnable(column, row); },
                   context_.config().Cof_UsePropCrossMatchWaitTime,
                   [&](EliminatePropUseControl& props) { props.useCrossMatchAtColumnRow(column, row); });
}

bool GameDirector::useBombPropAtColumnRow(std::int32_t column, std::int32_t row) {
    return useProp([&] { return checkBombPropEnableAtColumnRow(column, row); },
                   context_.config().Cof_UsePropBombMatchWaitTime,
                   [&](EliminatePropUseControl& props) { props.useBombPropAtColumnRow(column, row); });
}

bool GameDirector::useHorPropAtRow(std::int32_t row) {
    return useProp([&] { return checkUseHorPropEnableAtRow(row); },
                   context_.config().Cof_UsePropHorMatchWaitTime,
                   [&](EliminatePropUseControl& props) { props.useHorPropAtRow(row); });
}

bool GameDirector::useVerPropAtColumn(std::int32_t column, bool upward) {
    return useProp([&] { return checkUseVerPropEnableAtColumn(column); },
                   context_.config().Cof_UsePropVerMatchWaitTime,
                   [&](EliminatePropUseControl& props) { props.useVerPropAtColumn(column, upward); });
}

// Answers for the cell alone. That the game is waiting for a swap is tested in useProp, so a yes
// here does not promise that the prop can be used now.
bool GameDirector::checkUseHammerEnable(std::int32_t column, std::int32_t row) const {
    return _matchControler != nullptr &&
           _matchControler->getEliminatePropUseControl().checkHammerEnableAtColumnRow(column, row);
}

bool GameDirector::checkUseCrossMatchEnable(std::int32_t column, std::int32_t row) const {
    return _matchControler != nullptr &&
           _matchControler->getEliminatePropUseControl().checkCrossMatchEnableAtColumnRow(column, row);
}

bool GameDirector::checkBombPropEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    return _matchControler != nullptr &&
           _matchControler->getEliminatePropUseControl().checkBombPropEnableAtColumnRow(column, row);
}

bool GameDirector::checkUseHorPropEnableAtRow(std::int32_t row) const {
    return _matchControler != nullptr &&
           _matchControler->getEliminatePropUseControl().checkHorPropEnalbeAtRow(row);
}

bool GameDirector::checkUseVerPropEnableAtColumn(std::int32_t column) const {
    return _matchControler != nullptr &&
           _matchControler->getEliminatePropUseControl().checkVerPropEnalbeAtColumn(column);
}

Pieces* GameDirector::checkHammerItemMatchPieces(std::int32_t column, std::int32_t row) const {
    if (!checkUseHammerEnable(column, row)) {
        return nullptr;
    }
    // _level needs no test of its own: the check above is true only with a match control, and that
    // stands as long as the board model does.
    const MatchItem* items = _level->getItemsAtColumnRow(column, row);
    if (items == nullptr || items->isHaveNeedEffectMatchItem()) {
        return nullptr;
    }
    return _level->getPiecesWithPos(column, row);
}

// Unlike the aimed props this one has no delay and goes into Matching at once. None means it was
// not used; otherwise the match control's prop part supplies the cells it returns.
std::optional<std::vector<CoordinateInt>> GameDirector::useRandomMatchProp() {
    const EngineCall call(*this);
    if (!_level || m_MatchState != GameState::GameState_WaitSwap) {
        return std::nullopt;
    }
    MsgBase msg(MsgDispatchType::Msg_ChessBoardWillChange);
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    if (exitPending_ || m_MatchState != GameState::GameState_WaitSwap) {
        return std::nullopt;
    }
    setMatchState(GameState::GameState_Matching);
    return _matchControler->getEliminatePropUseControl().useRandomMatchProp();
}

void GameDirector::useShuffleItem() {
    const EngineCall call(*this);
    if (!_level || m_MatchState != GameState::GameState_WaitSwap) {
        return;
    }
    MsgBase willChange(MsgDispatchType::Msg_ChessBoardWillChange);
    context_.msgDispatch().postMsg(willChange.MsgType, willChange);
    if (exitPending_ || m_MatchState != GameState::GameState_WaitSwap) {
        return;
    }
    // The prop writes to its own list, so a shuffle message of the director's automatic shuffle
    // does not share storage with this one.
    propShuffleList_.clear();
    // A failed shuffle leaves every piece on its own cell and play waiting for a swap.
    if (!_matchControler->shuffle(propShuffleList_)) {
        return;
    }
    intoDelayToNextState(GameState::GameState_Matching, context_.config().Cof_UseItemShuffleWaitTime,
                         nullptr);
    MsgShuffle msg;
    msg.shuffleList = &propShuffleList_;
    msg.useItem = true;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
}

bool GameDirector::useForceSwapItem(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                    std::int32_t toRow) {
    const EngineCall call(*this);
    return _piecesOperateControl != nullptr && m_MatchState == GameState::GameState_WaitSwap &&
           _piecesOperateControl->trySwapPieces(fromColumn, fromRow, toColumn, toRow, true);
}

void GameDirector::useDoubleFishProp() {
    if (_level) {
        _level->DoubleAmountFish = true;
    }
}

// ---- Boosters ----

std::int32_t GameDirector::getCouldChangeToEffectPiecesCount() const {
    // Pieces can be changed only during the wait for a swap, so outside it the count is 0, in line
    // with the refusal in randomChangeToEffectPieces.
    if (_matchControler == nullptr || m_MatchState != GameState::GameState_WaitSwap) {
        return 0;
    }
    return _matchControler->getCouldAddPiecesCount();
}

bool GameDirector::randomChangeToEffectPieces(
    const EffectCountList& tempList, const std::vector<CoordinateInt>& disableRandomEffectPiecesList) {
    const EngineCall call(*this);
    if (_matchControler == nullptr || m_MatchState != GameState::GameState_WaitSwap) {
        return false;
    }
    // Works on a copy, so whatever the match control does to the list, the caller's counts stay as
    // they were.
    EffectCountList effects = tempList;
    const std::vector<Pieces*> changed =
        _matchControler->randomAddPiecesEffect(effects, &disableRandomEffectPiecesList);
    if (changed.empty()) {
        return false;
    }
    MsgRandomChangeToEffectPieces msg;
    msg.effectPiecesList = &changed;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    // The pieces have been changed, so the answer is true, but a level about to be released needs
    // no delay.
    if (exitPending_) {
        return true;
    }
    intoDelayToNextState(GameState::GameState_Matching, context_.config().Cof_RandomChangeToEffectWaitTime,
                         nullptr);
    return true;
}

bool GameDirector::fixedPosChangeToEffectPieces(const EffectCountList& tempList,
                                                const std::vector<CoordinateInt>& fixedPosList) {
    const EngineCall call(*this);
    if (_matchControler == nullptr || m_MatchState != GameState::GameState_WaitSwap) {
        return false;
    }
    // Cells without a piece (off the board, holes, empty cells) are passed over.
    EffectCountList effects = tempList;
    const std::vector<Pieces*> changed = _matchControler->fixedPosAddPiecesEffect(effects, fixedPosList);
    if (changed.empty()) {
        return false;
    }
    MsgRandomChangeToEffectPieces msg;
    msg.effectPiecesList = &changed;
    context_.msgDispatch().postMsg(msg.MsgType, msg);
    if (exitPending_) {
        return true;
    }
    intoDelayToNextState(GameState::GameState_Matching, context_.config().Cof_RandomChangeToEffectWaitTime,
                         nullptr);
    return true;
}

void GameDirector::increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& posList) {
    if (_matchControler != nullptr) {
        _matchControler->getFishControl().increasePosNeverBeFishTarget(posList);
    }
}

void GameDirector::increaseStep(std::int32_t step) {
    // Adds steps without touching the state. After a loss the level stays closed; reopening it is
    // the work of increaseStepToContinue.
    if (_level) {
        _level->RemainStep = saturatingAdd(_level->RemainStep, step);
    }
}

void GameDirector::increaseTime(std::int32_t time) {
    if (_level) {
        _level->RemainTime += static_cast<float>(time);
    }
}

// ---- Continue after a loss ----

bool GameDirector::continueAfterLoss() {
    // The callers have already tested that a continue is allowed and the state is None. Play
    // resumes in WaitSwap, since the board had settled before the loss, and entering that state
    // also puts waiting profit items to use.
    levelLost_ = false;
    setMatchState(GameState::GameState_WaitSwap);
    return true;
}

bool GameDirector::increaseStepToContinue(std::int32_t step) {
    const EngineCall call(*this);
    // A continue that adds nothing would wait for a swap with nothing to spend.
    if (!isContinueAllowed() || m_MatchState != GameState::GameState_None || step <= 0) {
        return false;
    }
    _level->RemainStep = saturatingAdd(_level->RemainStep, step);
    return continueAfterLoss();
}

bool GameDirector::increaseTimeToContinue(std::int32_t time) {
    const EngineCall call(*this);
    // As with steps, a gift of no time is refused, because the clock would still stand at its end.
    // The test runs before RemainTime is changed, so a refusal leaves the level untouched.
    if (!isContinueAllowed() || m_MatchState != GameState::GameState_None || time <= 0) {
        return false;
    }
    _level->RemainTime += static_cast<float>(time);
    return continueAfterLoss();
}

bool GameDirector::reborn(const ProfitItemList& profitItemList) {
    const EngineCall call(*this);
    if (!isContinueAllowed() || m_MatchState != GameState::GameState_None) {
        return false;
    }
    // The items are handed over before the state changes, so that entering WaitSwap in
    // continueAfterLoss finds them.
    _profitItemControl->addProfitItem(profitItemList, true, false);
    return continueAfterLoss();
}

void GameDirector::useProfitItem(const ProfitItemList& tempList, bool takeEffectDirectly,
                                 bool putInWaitRound) {
    const EngineCall call(*this);
    if (_level && _profitItemControl) {
        _profitItemControl->addProfitItem(tempList, takeEffectDirectly, putInWaitRound);
    }
}

// ---- Level settings ----

void GameDirector::resetStarScore(std::int32_t star1, std::int32_t star2, std::int32_t star3) {
    if (_level) {
        // The values are taken as given. handleGameOver tests the third threshold first and then
        // the second, so they have to rise from star1 to star3 for the stars to come out right.
        _level->OneStarScore = star1;
        _level->TwoStarScore = star2;
        _level->ThreeStarScore = star3;
    }
}

void GameDirector::resetStepLimit(std::int32_t step) {
    if (_level) {
        // The remaining steps start again from the full limit: steps already made are not taken
        // off, and MoveStep keeps its count.
        _level->StepLimit = step;
        _level->RemainStep = step;
    }
}

void GameDirector::setStepFixedChangeToFly() {
    if (_stepClearControl) {
        _stepClearControl->FixedChangeWithFish = true;
    }
}

void GameDirector::setStepFixedChangeToLine() {
    if (_stepClearControl) {
        _stepClearControl->FixedChangeWithLine = true;
    }
}

void GameDirector::setStepChangeFirstPiecesType(PiecesType type) {
    if (_stepClearControl) {
        _stepClearControl->FirstSelectPiecesType = type;
    }
}

void GameDirector::setSwapEnableInMatching(bool enable) {
    // Written into the context's config and not into the level, so releaseLevel does not undo it.
    context_.config().Cof_SwapInMatching = enable ? 2 : 1;
}

// ---- Calls from the board views ----

void GameDirector::completeCurtainDestroy(std::uint64_t curtainId) {
    const EngineCall call(*this);
    if (elementControl<ItemCurtainControl>() != nullptr) {
        elementControl<ItemCurtainControl>()->completeCurtainDestroy(curtainId);
    }
}

// ---- Previews ----

Result<> GameDirector::loadElementTypeWithData(std::string_view dataString,
                                               ElementCountMap& elementTypeList) const {
    if (!_levelDataLoader) {
        return makeError("the level has been left");
    }
    // Read as a load reads it: a file without "eVersion" is of version 0.
    std::int32_t version = 0;
    return _levelDataLoader->loadElementTypeAndVersionWithData(dataString, elementTypeList, version);
}

Result<GameDirector::MissionCountMap> GameDirector::loadMissionWithData(std::string_view dataString) const {
    if (!_levelDataLoader) {
        return makeError("the level has been left");
    }
    // Filled locally, so the caller gets either the whole map or an error and never a half-read
    // one.
    MissionCountMap missions;
    if (Result<> loaded = _levelDataLoader->loadMissionWithData(dataString, missions); !loaded) {
        return makeError(loaded.error());
    }
    return missions;
}

// ---- Offered for tools and tests ----

void GameDirector::setChessBoardSeed(std::uint64_t seed, bool fixedSeed) {
    if (_level) {
        _level->setChessBoardSeed(seed);
        _level->setFixedSeed(fixedSeed);
    }
}

void GameDirector::setMoveAiSeed(std::uint64_t seed) {
    if (_level) {
        _level->setMoveAiSeed(seed);
    }
}

std::optional<MatchSwap> GameDirector::randomSwapOnce() {
    return _matchControler != nullptr ? _matchControler->randomSwapOnce() : std::nullopt;
}

std::optional<MatchSwap> GameDirector::randomSwapOnceAI() {
    return _matchControler != nullptr ? _matchControler->randomSwapOnceAI() : std::nullopt;
}

std::optional<MatchSwap> GameDirector::fixedMatchSwap(std::int32_t columnA, std::int32_t rowA,
                                                      std::int32_t columnB, std::int32_t rowB) const {
    return _matchControler != nullptr ? _matchControler->fixedMatchSwap(columnA, rowA, columnB, rowB)
                                      : std::nullopt;
}

void GameDirector::setCurrentStateTime(float time) {
    // A NaN would never count down to 0 or below, as each comparison with it is false, and the
    // delay would never end. Infinity would not end either, so both are ignored.
    if (std::isfinite(time)) {
        stateKeepTime = time;
    }
}

void GameDirector::increaseCurrentStateTime(float time) {
    // The sum is tested rather than the argument, so two finite values that overflow together are
    // refused too.
    if (std::isfinite(stateKeepTime + time)) {
        stateKeepTime += time;
    }
}

void GameDirector::increaseAllCompleteTime(float time) {
    // Lengthens the pause after a win only while it is showing. In other states stateKeepTime
    // times something else and is left alone.
    if (m_MatchState == GameState::GameState_AllComplete && std::isfinite(stateKeepTime + time)) {
        stateKeepTime += time;
    }
}

bool GameDirector::checkHandleElementWhenCompleteMissionOrBeforeChangeFocus() {
    const EngineCall call(*this);
    return elementControl<BearInHoneyControl>() != nullptr &&
           elementControl<BearInHoneyControl>()->strikeHoneyAutoMatch();
}

// ---- Hints and automatic play ----

std::int32_t GameDirector::findPosToCompleteMission() {
    return _propHintControl ? _propHintControl->findPosToCompleteMission() : 0;
}

std::optional<OperateInfoStr> GameDirector::commendOperateWithAI() {
    const EngineCall call(*this);
    if (!levelLoaded_ || !isCurrrentSwapPiecesEnable()) {
        return std::nullopt;
    }
    // Made at the first request and kept for the level. It refers to the controls passed here,
    // which exist because levelLoaded_ was just found true, and releaseLevel clears that flag
    // together with them.
    if (!_autoPlayAiControl) {
        _autoPlayAiControl = std::make_unique<AutoPlayAiControl>(*_level, *_missionControl, *_matchControler,
                                                                 *_swapTipsControl);
    }
    return _autoPlayAiControl->getCommendOperate();
}

std::optional<OperateInfoStr> GameDirector::operateWithAI() {
    const EngineCall call(*this);
    const std::optional<OperateInfoStr> operate = commendOperateWithAI();
    if (!operate) {
        return std::nullopt;  // no possible swap: nothing to play
    }
    // The advice is carried out either as a click on an effect piece or as a normal swap. The
    // operation is returned only if it was accepted, so a caller never shows a move that did not
    // happen.
    const bool taken =
        operate->douleClickMatch
            ? _piecesOperateControl->tryClickEffectPiecesMatch(operate->startColumn, operate->startRow)
            : trySwapPieces(operate->startColumn, operate->startRow, operate->endColumn, operate->endRow);
    return taken ? operate : std::nullopt;
}

// ---- Level skills ----

Result<> GameDirector::increaseSkill(SkillTypeEnum skillType, std::int32_t roundStep,
                                     std::int32_t affectCount, const std::vector<std::string>& texts) {
    using T = SkillTypeEnum;
    if (_skillControler == nullptr) {
        return makeError(skillName(skillType) + ": the level has been left");
    }
    SkillManager& skills = *_skillControler;
    // These kinds take one more number besides round and count. For them a missing or unreadable
    // first text is an error; for the others the text is not needed and param falls back to 0
    // unread.
    const bool needsNumber =
        skillType == T::SkillType_Upgrade_Snow || skillType == T::SkillType_Upgrade_IceBrick ||
        skillType == T::SkillType_Upgrade_Honey || skillType == T::SkillType_Freeze_Egg ||
        skillType == T::SkillType_Swap_Collection;
    const std::optional<std::int32_t> number = firstNumber(texts);
    if (needsNumber && !number) {
        return makeError(skillName(skillType) + ": its first text must be a whole number");
    }
    const std::int32_t param = number.value_or(0);
    SkillHandlerBase* added = nullptr;
    switch (skillType) {
        case T::SkillType_Create_Vine: added = skills.increaseSkillHandlerVine(roundStep, affectCount); break;
        case T::SkillType_Upgrade_Snow:
            added = skills.increaseSkillHandlerSnow(roundStep, affectCount, param);
            break;
        case T::SkillType_Upgrade_IceBrick:
            added = skills.increaseSkillHandlerIceBrick(roundStep, affectCount, param);
            break;
        case T::SkillType_Create_Chocolate:
            added = skills.increaseSkillHandlerChocolate(roundStep, affectCount);
            if (added != nullptr) {
                // A level without chocolate has no control for it yet, so it is made as soon as
                // the skill that brings chocolate is accepted. If the control exists already,
                // nothing is added.
                createControlWithElement(MyElement::Ele_Chocolate);
            }
            break;
        case T::SkillType_Create_ColourStone:
            added = skills.increaseSkillHandlerColourStone(roundStep, affectCount);
            break;
        case T::SkillType_Upgrade_Mushroom:
            added = skills.increaseSkillHandlerMushroom(roundStep, affectCount);
            break;
        case T::SkillType_Upgrade_HardStone:
            added = skills.increaseSkillHandlerHardStone(roundStep, affectCount);
            break;
        case T::SkillType_Upgrade_Honey:
            added = skills.increaseSkillHandlerHoney(roundStep, affectCount, param);
            break;
        case T::SkillType_Steal_Pieces:
            added = skills.increaseSkillHandlerStealPieces(roundStep, affectCount);
            break;
        case T::SkillType_Repair_Fence:
            added = skills.increaseSkillHandlerFence(roundStep, affectCount);
            break;
        case T::SkillType_Freeze_Egg:
            added = skills.increaseSkillHandlerEgg(roundStep, affectCount, param);
            break;
        case T::SkillType_Upgrade_Lamp:
            added = skills.increaseSkillHandlerLamp(roundStep, affectCount);
            break;
        case T::SkillType_WipeOff_Jam: added = skills.increaseSkillHandlerJam(roundStep); break;
        case T::SkillType_Swap_Collection:
            added = skills.increaseSkillHandlerSwapCollection(roundStep, affectCount, param);
            break;
        // Kinds that are charged by collecting pieces belong to the other overload and end here as
        // an error.
        default: return makeError(skillName(skillType) + " is not charged by steps");
    }
    // The skill manager refuses by returning null. The message then quotes the values given, and
    // mentions the number only for kinds that need one.
    if (added == nullptr) {
        return makeError(skillName(skillType) + ": refused, its step count (" + std::to_string(roundStep) +
                         ") must be above 0" +
                         (needsNumber ? " and its number (" + std::to_string(param) + ") in range" : ""));
    }
    return {};
}

Result<> GameDirector::increaseSkill(SkillTypeEnum skillType, PiecesType collectPiecesType,
                                     std::int32_t collectPiecesCount,
                                     const std::vector<std::string>& /*texts*/) {
    using T = SkillTypeEnum;
    if (_skillControler == nullptr) {
        return makeError(skillName(skillType) + ": the level has been left");
    }
    SkillManager& skills = *_skillControler;
    SkillHandlerBase* added = nullptr;
    switch (skillType) {
        case T::SkillType_Create_HorVerEffect:
            added = skills.increaseSkillHandlerCreateHorVerEffect(collectPiecesType, collectPiecesCount);
            break;
        case T::SkillType_Create_BombEffect:
            added = skills.increaseSkillHandlerCreateBombEffect(collectPiecesType, collectPiecesCount);
            break;
        case T::SkillType_Create_ColorEffect:
            added = skills.increaseSkillHandlerCreateColorEffect(collectPiecesType, collectPiecesCount);
            break;
        case T::SkillType_Create_BombLineEffect:
            added = skills.increaseSkillHandlerCreateBombLineEffect(collectPiecesType, collectPiecesCount);
            break;
        case T::SkillType_Create_FishEffect:
            added = skills.increaseSkillHandlerCreateFishEffect(collectPiecesType, collectPiecesCount);
            break;
        default: return makeError(skillName(skillType) + " is not charged by collected pieces");
    }
    if (added == nullptr) {
        return makeError(skillName(skillType) + ": refused, its collect count (" +
                         std::to_string(collectPiecesCount) + ") must be above 0");
    }
    // Remembered only after the manager has accepted the skill, so a refused one leaves the values
    // of the last accepted skill in place.
    skillID = skillType;
    skillCollectPiecesType = collectPiecesType;
    skillCollectPiecesCount = collectPiecesCount;
    // Progress brought into the level is applied once the handler exists to receive it; 0 means
    // there is none to set.
    if (_level->skillStartCollectedPieces > 0) {
        skills.setCollectProgress(_level->skillStartCollectedPieces);
    }
    return {};
}

std::int32_t GameDirector::getSkillPiecesCollectedCount() const {
    return _skillControler != nullptr ? _skillControler->getPiecesCollectCount() : 0;
}

}  // namespace m3
