#include "engine/match/MatchControl.h"

#include "engine/blocks/BlockMemory.h"
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemCat.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/match/BalloonMatchDelay.h"
#include "engine/match/EliminateChainRoundControl.h"
#include "engine/match/EliminateEffectRoundControl.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/match/FishControl.h"
#include "engine/match/MagicStoneMatchDelay.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <span>
#include <string>

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;

bool isLayeredPieces(const Pieces& pieces) {
    return pieces.PiecesType == PT::PiecesType_Liquorice || pieces.PiecesType == PT::PiecesType_Walnut ||
           pieces.PiecesType == PT::PiecesType_Shell || pieces.PiecesType == PT::PiecesType_JadeRock ||
           pieces.EffectType() == PE::PiecesEffect_Dice;
}

// Pieces whose hit leaves the bottom item of their cell alone.
bool sparesBottomItem(PT type) {
    return type == PT::PiecesType_Liquorice || type == PT::PiecesType_Walnut ||
           type == PT::PiecesType_Shell || type == PT::PiecesType_Coin || type == PT::PiecesType_JadeRock;
}

// Hits whose plain targets pass the hit on to their neighbours.
bool isEffectRoundMatchType(MT type) {
    switch (type) {
        case MT::MatchType_Horizontal:
        case MT::MatchType_Vertical:
        case MT::MatchType_Fish:
        case MT::MatchType_FishRound:
        case MT::MatchType_Bomb:
        case MT::MatchType_Color:
        case MT::MatchType_BombWithBomb:
        case MT::MatchType_Balloon:
        case MT::MatchType_MagicStone:
        case MT::MatchType_MagicBox: return true;
        default: return false;
    }
}

// Parts of the elements that cover several cells and take their hits on the main part.
bool isMultiLinkKind(MyElement kind) {
    switch (kind) {
        case MyElement::Ele_FruitDish:
        case MyElement::Ele_JellyBomb:
        case MyElement::Ele_SafeBox:
        case MyElement::Ele_Potion:
        case MyElement::Ele_CollectionCreator:
        case MyElement::Ele_Bowling:
        case MyElement::Ele_IceCrusher: return true;
        default: return false;
    }
}

// The fan a magic stone strikes, by its Direction, in striking order (column, row): two cells
// on each side across its direction, three one step ahead, one two steps ahead.
std::span<const CoordinateInt> magicStoneFan(DirectionTypeEnum direction) {
    static constexpr CoordinateInt kTop[] = {{-2, 0}, {-1, 0}, {1, 0}, {2, 0},
                                             {-1, 1}, {0, 1},  {1, 1}, {0, 2}};
    static constexpr CoordinateInt kRight[] = {{0, 2}, {0, 1}, {0, -1}, {0, -2},
                                               {1, 1}, {1, 0}, {1, -1}, {2, 0}};
    static constexpr CoordinateInt kDown[] = {{-2, 0},  {-1, 0}, {1, 0},  {2, 0},
                                              {-1, -1}, {0, -1}, {1, -1}, {0, -2}};
    static constexpr CoordinateInt kLeft[] = {{0, 2},  {0, 1},  {0, -1},  {0, -2},
                                              {-1, 1}, {-1, 0}, {-1, -1}, {-2, 0}};
    switch (direction) {
        case DirectionTypeEnum::Direction_Top: return kTop;
        case DirectionTypeEnum::Direction_Right: return kRight;
        case DirectionTypeEnum::Direction_Down: return kDown;
        case DirectionTypeEnum::Direction_Left: return kLeft;
        default: return {};
    }
}

// Erases the refs whose piece is gone, keeping the order (no allocation).
void dropGoneRefs(std::vector<PiecesRef>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const PiecesRef& ref) { return !ref; }),
               list.end());
}

}  // namespace

// ---- Construction ----

MatchControl::MatchControl(MatchDataPool& level_)
    : level(level_),
      matchDetector(level_, *this),
      fishControl(std::make_unique<FishControl>(level_)),
      eliminateChainRoundControl(std::make_unique<EliminateChainRoundControl>(level_, *this)),
      eliminateEffectRoundControl(std::make_unique<EliminateEffectRoundControl>(level_, *this)),
      eliminatePropUseControl(std::make_unique<EliminatePropUseControl>(level_, *this)) {
    spareCellLists_.reserve(kSpareLists);
    spareFishFlights_.reserve(kSpareLists);
    spareColorTargets_.reserve(kSpareLists);
    spareIdLists_.reserve(kSpareLists);
    jamPair_.reserve(2);
}

MatchControl::~MatchControl() = default;

void MatchControl::setHost(MatchControlHost* host) {
    host_ = host;
    fishControl->setHost(host);
}

// ---- Control hooks ----

void MatchControl::initData() {
    matchBonus = 0;
    _autoMatchTimeGap = 0.0f;
    intoFinalMatching = false;
    isFirstNormalMatch = true;
    eliminatePropUseControl->initData();
    matchDetector.initData();
    fishControl->initData();
    const BoardGlobals& g = level.boardGlobals();
    chessBoardMatchTag.assign(g.TotalNumColumns, g.TotalNumRows);
    matchTagsMayBeSet_ = false;
    forgetScanMemos();
    // Lists that grow to a few entries per cell in the first turns: sized now, so play does not
    // allocate for them.
    const auto cells = static_cast<std::size_t>(std::max(0, g.TotalNumColumns)) *
                       static_cast<std::size_t>(std::max(0, g.TotalNumRows));
    possibleSwaps.reserve(cells * 3);
    wokenCells_.reserve(cells);
    timerCellBlocks_.reserve(cells);
    quietTimers_.reserve(cells);  // one countdown at most per listed cell
    quietTimerSaved_.reserve(cells);
    combineCells_.reserve(cells);
    level.context().wokenBlocks().reserve(cells * 2);
    effectRoundRecordList.reserve(cells);
    effectPiecesMatchRecordList.reserve(cells);
    couldIntoAutoMatchList.reserve(cells);
    _autoMatchList.reserve(cells);
    eliminateChainRoundControl->reserveFor(cells);
    eliminateEffectRoundControl->reserveFor(cells);
    _effectMatchDelayList.reserve(cells);
    effectSwapWaitMatchList.reserve(kSpareLists);
    effectDoubleClickWaitMatchList.reserve(kSpareLists);
    fishFlyBuffer_.reserve(kSpareLists);
    comboFlights_.reserve(kSpareLists);
    jamMsgList_.reserve(kSpareListCells);
    bombMsgList_.reserve(kSpareListCells);
    colorMsgList_.reserve(cells);  // a colour bomb aims at up to every cell
    fishAvoidCells_.reserve(cells * 2);
    // Spare lists for the first fish and bombs of the level, sized for a big blast.
    while (spareCellLists_.size() < kSpareLists / 2) {
        spareCellLists_.emplace_back().reserve(kSpareListCells);
    }
    while (spareFishFlights_.size() < kSpareLists / 2) {
        spareFishFlights_.emplace_back().reserve(kSpareLists);
    }
    // A colour bomb aims at up to every cell.
    while (spareColorTargets_.size() < kSpareColorLists) {
        spareColorTargets_.emplace_back().reserve(cells);
    }
    while (spareIdLists_.size() < kSpareColorLists) {
        spareIdLists_.emplace_back().reserve(cells);
    }
}

void MatchControl::deleteData() {
    // The queues and running effects refer to the level's objects: none outlives the level.
    possibleSwaps.clear();
    effectSwapWaitMatchList.clear();
    effectDoubleClickWaitMatchList.clear();
    effectRoundRecordList.clear();
    _effectMatchDelayList.clear();
    _autoMatchList.clear();
    couldIntoAutoMatchList.clear();
    effectPiecesMatchRecordList.clear();
    _waitBearBottomIceMatchPosList.clear();
    initPiecesList_.clear();
    chessBoardMatchTag.clear();
    forgetScanMemos();
}

void MatchControl::forgetScanMemos() {
    quietFrame_.valid = false;
    idleTimersMemo_.valid = false;
    idleCombineMemo_.valid = false;
    atRestMemo_.valid = false;
    timerCellsMemo_.valid = false;
    combineCellsMemo_.valid = false;
    noneCombining_ = false;
    wokenTrusted_ = false;
}

// ---- Woken blocks ----

namespace {

// A zone cell as the woken passes list it: the column offset above the row offset, so the keys
// sort column-major like the whole-board pass walks, and read back without a division.
constexpr unsigned kZoneRowBits = 32;
static_assert(sizeof(std::size_t) * 8 >= 2 * kZoneRowBits);
std::size_t packZoneCell(std::int32_t columnOffset, std::int32_t rowOffset) {
    return (static_cast<std::size_t>(columnOffset) << kZoneRowBits) | static_cast<std::size_t>(rowOffset);
}
std::int32_t zoneCellColumn(std::size_t cell) {
    return static_cast<std::int32_t>(cell >> kZoneRowBits);
}
std::int32_t zoneCellRow(std::size_t cell) {
    return static_cast<std::int32_t>(cell & ((std::size_t{1} << kZoneRowBits) - 1));
}

bool isAlive(const WokenBlock& woken) {
    return woken.slot != nullptr && woken.slot->generation == woken.generation;
}

// The states the timer, combine and at-rest passes act on.
bool hasRunningState(const BlockBase& block) {
    return block.MatchState != MatchState::MatchState_None ||
           block.MatchRecoverState != MatchRecoverState::MatchRecover_None ||
           (block.BlockType == BlockTypeEnum::Block_Pieces &&
            static_cast<const Pieces&>(block).BeInCombining);
}

// The states updatePiecesMatchState acts on, and the countdown it runs in them (null: none).
bool piecesTimerRuns(const Pieces& pieces) {
    return !pieces.BeInCombining && (pieces.MatchRecoverState == MatchRecoverState::MatchRecover_Ing ||
                                     pieces.MatchState != MatchState::MatchState_None);
}

float* runningPiecesTimer(Pieces& pieces) {
    if (pieces.MatchRecoverState == MatchRecoverState::MatchRecover_Ing) {
        return &pieces.MatchRecoverTime;
    }
    if (pieces.MatchState == MatchState::MatchState_MatchOver) {
        return &pieces.OverToDeleteTime;
    }
    if (pieces.MatchState == MatchState::MatchState_Matching) {
        return &pieces.MatchProcessTime;
    }
    return nullptr;
}

// A read cell's running countdown (null: none) stepped while it stays above zero, with the
// arithmetic of updatePiecesMatchState; such a step writes only that untracked float. False
// leaves the countdown as it was, for the whole step.
inline bool countDownStaysAboveZero(float* timer, float dTime) {
    if (timer == nullptr) {
        return false;
    }
    const float next = *timer - dTime;
    if (!(next > 0.0f)) {
        return false;
    }
    *timer = next;
    return true;
}

// The states updateItemMatchState acts on.
bool itemTimerRuns(const ItemBase* item) {
    return item != nullptr && (item->MatchRecoverState == MatchRecoverState::MatchRecover_Ing ||
                               item->MatchState != MatchState::MatchState_None);
}

}  // namespace

bool MatchControl::wokenListServes() const {
    return wokenListServes(level.matchStateStamp());
}

bool MatchControl::wokenListServes(const BoardStamp& now) const {
    const BoardCounters* counters = board_revision::t_counters;
    return wokenTrusted_ && counters != nullptr && &counters->woken == &level.context().wokenBlocks() &&
           now.stray == wokenStray_;
}

void MatchControl::trustWokenList() {
    const BoardCounters* counters = board_revision::t_counters;
    wokenTrusted_ = counters != nullptr && &counters->woken == &level.context().wokenBlocks();
    wokenStray_ = level.matchStateStamp().stray;
}

bool MatchControl::wokenCellOf(const BlockBase& block, std::size_t& cell) const {
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t c = block.Column;
    const std::int32_t r = block.Row;
    if (c < g.MZ_StartColumn || c > g.MZ_EndColumn || r < g.MZ_StartRow || r > g.MZ_EndRow) {
        return false;
    }
    cell = packZoneCell(c - g.MZ_StartColumn, r - g.MZ_StartRow);
    return true;
}

bool MatchControl::collectWokenCells(bool combiningOnly) {
    return collectWokenCells(combiningOnly, wokenCells_);
}

bool MatchControl::collectWokenCells(bool combiningOnly, std::vector<std::size_t>& cells) {
    return combiningOnly ? collectWokenCellsOf<true>(cells) : collectWokenCellsOf<false>(cells);
}

// One loop for each filter, with the zone read once: the collect writes nothing it reads.
template <bool kCombiningOnly>
bool MatchControl::collectWokenCellsOf(std::vector<std::size_t>& cells) {
    cells.clear();
    bool allRun = true;
    [[maybe_unused]] bool anyCombining = false;
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t startColumn = g.MZ_StartColumn;
    const std::int32_t endColumn = g.MZ_EndColumn;
    const std::int32_t startRow = g.MZ_StartRow;
    const std::int32_t endRow = g.MZ_EndRow;
    for (const WokenBlock& woken : level.context().wokenBlocks()) {
        if (!isAlive(woken)) {
            allRun = false;
            continue;
        }
        const BlockBase& block = *woken.block;
        if constexpr (kCombiningOnly) {
            if (block.BlockType != BlockTypeEnum::Block_Pieces ||
                !static_cast<const Pieces&>(block).BeInCombining) {
                continue;
            }
            anyCombining = true;
        } else if (!hasRunningState(block)) {
            allRun = false;
        }
        // The zone test and key of wokenCellOf.
        const std::int32_t c = block.Column;
        const std::int32_t r = block.Row;
        if (c < startColumn || c > endColumn || r < startRow || r > endRow) {
            continue;
        }
        cells.push_back(packZoneCell(c - startColumn, r - startRow));
    }
    // The blocks are mostly woken in the pass's order already: a list found strictly rising is
    // sorted with each cell once, and a test of it costs less than the sort's set-up.
    if (std::adjacent_find(cells.begin(), cells.end(), std::greater_equal<>()) != cells.end()) {
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    if constexpr (kCombiningOnly) {
        return anyCombining;
    }
    return allRun;
}

void MatchControl::pruneWokenBlocks() {
    std::vector<WokenBlock>& woken = level.context().wokenBlocks();
    WokenBlock* const entries = woken.data();
    const std::size_t count = woken.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const WokenBlock& entry = entries[i];
        if (!isAlive(entry)) {
            continue;
        }
        if (!hasRunningState(*entry.block)) {
            entry.block->woken_ = false;
            continue;
        }
        if (kept != i) {
            entries[kept] = entry;  // mostly every entry stays where it is
        }
        ++kept;
    }
    woken.resize(kept);
}

[[gnu::always_inline]] inline bool MatchControl::quietKeyHolds(const QuietKey& key,
                                                               const BoardStamp& now) const {
    if (!key.valid || !(key.stamp == now)) {
        return false;
    }
    // The eight bounds stand side by side in the globals in the order of ScanBounds (see
    // boundsAre): compared as four words, each read on its own, without a library call.
    static_assert(sizeof(ScanBounds) == 4 * sizeof(std::uint64_t));
    const unsigned char* live =
        reinterpret_cast<const unsigned char*>(&level.boardGlobals()) + offsetof(BoardGlobals, S_StartColumn);
    std::uint64_t differ = 0;
    for (std::size_t w = 0; w < 4; ++w) {
        std::uint64_t word = 0;
        std::memcpy(&word, live + w * sizeof word, sizeof word);
        differ |= word ^ key.boundWords[w];
    }
    const MatchConfig& config = level.config();
    const bool holds = differ == 0 && key.elementsRecorded == level.elementsRecorded() &&
                       key.matchSquare == config.Cof_MatchSquare &&
                       key.waitDrop == config.Cof_NormalMatchWaitDrop;
    assert(holds ==
           (boundsAre(key.bounds(), level.boardGlobals()) &&
            key.elementsRecorded == level.elementsRecorded() && key.matchSquare == config.Cof_MatchSquare &&
            key.waitDrop == config.Cof_NormalMatchWaitDrop));
    return holds;
}

[[gnu::always_inline]] inline void MatchControl::takeQuietKey(QuietKey& key, const BoardStamp& now) const {
    const MatchConfig& config = level.config();
    key.valid = true;
    key.stamp = now;
    const ScanBounds bounds = scanBounds(level.boardGlobals());
    std::memcpy(key.boundWords, bounds.data(), sizeof key.boundWords);
    key.elementsRecorded = level.elementsRecorded();
    key.matchSquare = config.Cof_MatchSquare;
    key.waitDrop = config.Cof_NormalMatchWaitDrop;
}

[[gnu::always_inline]] inline bool MatchControl::frameQueuesIdle() const {
    return effectSwapWaitMatchList.empty() && effectDoubleClickWaitMatchList.empty() &&
           matchDetector.combieFirstIdle() && _waitBearBottomIceMatchPosList.empty() &&
           _effectMatchDelayList.empty() && matchDetector.chainCheckIdle() &&
           !eliminatePropUseControl->hasPending();
}

[[gnu::always_inline]] inline bool MatchControl::restStepsIdle() const {
    return !(_autoMatchTimeGap > 0.0f) && _autoMatchList.empty() && effectRoundRecordList.empty() &&
           effectPiecesMatchRecordList.empty() && !intoFinalMatching && !matchTagsMayBeSet_;
}

void MatchControl::update(float dTime) {
    // A quiet frame: the key of the last update's end holds and the queues are empty, so the
    // steps before the timed effects would each find their memo standing or nothing queued.
    const BoardStamp start = level.boardStamp();
    // The queues were empty then, and nothing has been queued or aimed since.
    const bool quiet = quietKeyHolds(quietFrame_, start) && queueWrites_ == quietQueueWrites_ &&
                       eliminatePropUseControl->aimCount() == quietAims_ && matchDetector.combieFirstIdle() &&
                       matchDetector.chainCheckIdle();
#ifndef NDEBUG
    if (quiet) {
        assert(frameQueuesIdle());
        const BoardGlobals& g = level.boardGlobals();
        assert(quietTimersIdle_ == idleTimersMemo_.unchanged(g, level.matchStateStamp()));
        assert(!quietCombineIdle_ || idleCombineMemo_.unchanged(g, level.matchStateStamp()));
        assert(matchDetector.chainMemoStands());
        assert(matchDetector.combieFirstIdleNow());
    }
#endif
    // A quiet frame with no timer running, no drill strike due and nothing for the steps after
    // the timed effects: the quiet path below would call nothing and end as here. Ended here,
    // without calls, so this frame saves no registers.
    if (quiet && quietTimersIdle_ && !(host_ != nullptr && host_->drillStrikesDue()) && restStepsIdle()) {
        const bool needCombine = level.config().Cof_NeedCombineProcess;
        if (quietCombineIdle_ || !needCombine) {
            assert(idleTimersMemo_.valid && matchDetector.chainCheckIdle());  // kept as they stand
            quietCombineIdle_ = needCombine;
            return;
        }
    }
    updateFrom(dTime, start, quiet);
}

void MatchControl::updateFrom(float dTime, const BoardStamp start, const bool quiet) {
    // A timer pass that found no timer running steps none the next time unless a tracked state
    // or a cell's contents changed since: tested here, so an idle pass costs no call.
    bool timerPassRan = false;
    if (quiet) {
        if (!quietTimersIdle_) {
            // Once worked out, whether the kept cells serve is read here without the call.
            const bool cellsServe = quietTimerCells_ == QuietTimerCells::Unknown
                                        ? keptTimerCellsServe(start)
                                        : quietTimerCells_ == QuietTimerCells::Kept;
            if (!(cellsServe && stepKeptTimerCells(dTime))) {
                updateElementMatchState(dTime);
                timerPassRan = true;
            }
        }
    } else if (!idleTimersMemo_.unchanged(level.boardGlobals(), level.matchStateStamp())) {
        updateElementMatchState(dTime);
    }

    // A countdown that stayed above zero writes nothing tracked: the quiet frame stands. Without
    // the timer pass (none running, or the kept run served) nothing tracked was written since start.
    const bool stillQuiet = quiet && (!timerPassRan || level.boardStamp() == start);
    assert(stillQuiet == (quiet && level.boardStamp() == start));
    const std::uint64_t elementsAtStart = level.elementsRecorded();
    if (stillQuiet) {
        // Every queue before the timed effects is empty and the chain memo stands: only the
        // timed-effect pass's last part, the host's drill strikes, has anything to ask.
        const bool struck = host_ != nullptr && host_->stepDrillStrikes(dTime);
        // Without the strikes' call nothing ran since stillQuiet was found: no stamp to read again.
        assert(struck || (level.boardStamp() == start && level.elementsRecorded() == elementsAtStart));
        // Nothing queued for the steps below, no combining due, nothing written: each step below
        // would find nothing to do and the end would keep the quiet key as it stands.
        const bool needCombine = level.config().Cof_NeedCombineProcess;
        const bool combineDue = !quietCombineIdle_ && needCombine;
        if (!timerPassRan && restStepsIdle() && !combineDue &&
            (!struck || (level.boardStamp() == start && level.elementsRecorded() == elementsAtStart))) {
            // Only a chain check or a level start moves it, and the drill strikes run neither.
            assert(matchDetector.chainCheckIdle());
            quietTimersIdle_ = idleTimersMemo_.valid;
            // No combine pass ran: with combining on, its memo stood (combineDue is false) and stands.
            assert(needCombine == (needCombine && idleCombineMemo_.valid));
            quietCombineIdle_ = needCombine;
            return;
        }
    } else {
        updateEffectsAndMatches(dTime);
    }
    if (_autoMatchTimeGap > 0.0f || !_autoMatchList.empty()) {
        updateWaitMatchPieces(dTime);
    }
    if (!effectRoundRecordList.empty()) {
        eliminateEffectRoundControl->handleEffectRoundEliminate(effectRoundRecordList);
    }
    if (!effectPiecesMatchRecordList.empty()) {
        handleEffectPiecesMatchRecord();
    }
    // No piece combining last time and no tracked change since: none now.
    const bool needCombine = level.config().Cof_NeedCombineProcess;
    if (needCombine && !(stillQuiet && quietCombineIdle_ && level.boardStamp() == start) &&
        !idleCombineMemo_.unchanged(level.boardGlobals(), level.matchStateStamp())) {
        updatePiecesCombineState(dTime);
    }
    if (intoFinalMatching) {
        checkCouldAutoMatchPiecesIntoWait();
        startMatchCouldAutoMatchPieces(false);
    }
    clearCurrentCBMatchState();

    // Nothing tracked written and no curtain filed in this update, with its chain check answered
    // by the memo: the memos found standing (or taken) in it stand for the key taken now.
    if (!(level.boardStamp() == start) || level.elementsRecorded() != elementsAtStart ||
        !matchDetector.chainCheckIdle()) {
        quietFrame_.valid = false;
        return;
    }
    if (!stillQuiet) {
        if (!frameQueuesIdle()) {
            quietFrame_.valid = false;
            return;
        }
        takeQuietKey(quietFrame_, start);
        quietQueueWrites_ = queueWrites_;
        quietAims_ = eliminatePropUseControl->aimCount();
    }
    if (!stillQuiet || timerPassRan) {
        quietTimerCells_ = QuietTimerCells::Unknown;  // worked out when first needed
    }
    quietTimersIdle_ = idleTimersMemo_.valid;
    quietCombineIdle_ = needCombine && idleCombineMemo_.valid;
}

[[gnu::always_inline]] inline void MatchControl::updateEffectsAndMatches(float dTime) {
    bool specialMatch = false;
    // The steps below do nothing on empty queues: those are tested here, without the calls.
    if (!effectSwapWaitMatchList.empty() && handleEffectSwapMatches()) {
        specialMatch = true;
    }
    if (!effectDoubleClickWaitMatchList.empty() && handleEffectDoubleClickMatches()) {
        specialMatch = true;
    }
    if (eliminatePropUseControl->hasPending()) {
        eliminatePropUseControl->handleEliminate(specialMatch);
    }
    if (specialMatch) {
        isFirstNormalMatch = false;
    }

    handleNormalMatches();
    if (!matchDetector.combieFirstPiecesRecord.empty()) {
        resetCombieFirst();
    }
    if (!_waitBearBottomIceMatchPosList.empty()) {
        handleWaitBearBottomIceMatch();
    }
    if (!_effectMatchDelayList.empty()) {
        updateEffectDelayMatch(dTime);
    } else if (host_ != nullptr) {
        host_->stepDrillStrikes(dTime);  // all the pass does without a record
    }
}

bool MatchControl::keptTimersOnlyCount(std::vector<float*>& timers) const {
    timers.clear();
    for (const TimerCell& read : timerCellBlocks_) {
        if (read.itemsRun || (read.pieceSteps && read.pieceTimer == nullptr)) {
            return false;
        }
        if (read.pieceSteps) {
            timers.push_back(read.pieceTimer);
        }
    }
    return true;
}

bool MatchControl::keptTimerCellsServe(const BoardStamp& now) {
    if (quietTimerCells_ == QuietTimerCells::Unknown) {
        // The timer pass's own test for keeping its cell list, and its leading run's reach.
        const bool kept = timerCellsMemo_.unchanged(level.boardGlobals(), now) &&
                          timerCellsWoken_ == level.context().wokenBlocks().size() && wokenListServes() &&
                          keptTimersOnlyCount(quietTimers_);
        // Only grown: a run reads the first quietTimers_.size() entries, each written before read.
        if (quietTimerSaved_.size() < quietTimers_.size()) {
            quietTimerSaved_.resize(quietTimers_.size());
        }
        quietTimerCells_ = kept ? QuietTimerCells::Kept : QuietTimerCells::NotKept;
    }
    return quietTimerCells_ == QuietTimerCells::Kept;
}

bool MatchControl::stepKeptTimerCells(float dTime) {
    // The pass's own conditions for keeping its cell list (see updateElementMatchState), tested
    // live: the woken list is this thread's and as long as when it was kept.
    const BoardCounters* counters = board_revision::t_counters;
    if (counters == nullptr || &counters->woken != &level.context().wokenBlocks() ||
        counters->woken.size() != timerCellsWoken_) {
        return false;
    }
#ifndef NDEBUG
    assert(wokenListServes() && timerCellsMemo_.unchanged(level.boardGlobals(), level.boardStamp()));
    for (std::size_t k = 0; k < wokenCells_.size(); ++k) {
        assert(timerCellReadHolds(level.boardGlobals().MZ_StartColumn + zoneCellColumn(wokenCells_[k]),
                                  level.boardGlobals().MZ_StartRow + zoneCellRow(wokenCells_[k]),
                                  timerCellBlocks_[k]));
    }
    std::vector<float*> fresh;
    assert(keptTimersOnlyCount(fresh) && fresh == quietTimers_);
#endif
    // The leading run, one countdown after another as the pass steps them (a piece filed on two
    // cells counts down twice). One that would reach zero ends it: the steps so far are undone,
    // last first, and the pass runs instead.
    float* const* const timers = quietTimers_.data();
    float* const saved = quietTimerSaved_.data();
    const std::size_t count = quietTimers_.size();
    assert(count <= quietTimerSaved_.size());
    for (std::size_t k = 0; k < count; ++k) {
        const float before = *timers[k];
        const float next = before - dTime;
        if (!(next > 0.0f)) {
            while (k-- > 0) {
                *timers[k] = saved[k];
            }
            return false;
        }
        saved[k] = before;
        *timers[k] = next;
    }
    // The pass's end: its cell memo is recorded again as it stands (no prune: kept and quiet).
    if (count != 0) {
        idleTimersMemo_.valid = false;
    } else {
        idleTimersMemo_.record(level.boardGlobals(), level.matchStateStamp());
    }
    return true;
}

bool MatchControl::handleComplete() {
    if (!_autoMatchList.empty() || !_effectMatchDelayList.empty() ||
        !_waitBearBottomIceMatchPosList.empty()) {
        return false;
    }
    // Both tests only read the board: the cheaper one, mostly answered at its first cell, goes
    // first. Nothing below writes, so one stamp serves the whole test.
    const BoardGlobals& g = level.boardGlobals();
    const BoardStamp now = level.matchStateStamp();
    if (!atRestMemo_.unchanged(g, now)) {
        refreshAtRest(g, now);
    }
    return atRestAnswer_ && !isExistCouldMatchs();
}

bool MatchControl::refusesCompleteAtOnce() {
    // Both tests only read: the kept cell test, which mostly refuses while pieces count down, goes first.
    if (!atRestAnswer_ && atRestMemo_.unchanged(level.boardGlobals(), level.matchStateStamp())) {
        return true;
    }
    return !_autoMatchList.empty() || !_effectMatchDelayList.empty() ||
           !_waitBearBottomIceMatchPosList.empty();
}

void MatchControl::refreshAtRest(const BoardGlobals& g, const BoardStamp& now) {
    assert(!atRestMemo_.unchanged(g, now));  // asked only when stale: no memo test here
    if (wokenListServes(now)) {
        // Every running block is woken. A woken piece running on its own cell is busy; with
        // none of those and no item running anywhere (items answer from their own state or
        // their main part's), every cell is at rest.
        bool pieceBusy = false;
        bool itemRuns = false;
        for (const WokenBlock& woken : level.context().wokenBlocks()) {
            std::size_t cell = 0;
            if (!isAlive(woken) || !hasRunningState(*woken.block)) {
                continue;
            }
            if (woken.block->BlockType != BlockTypeEnum::Block_Pieces) {
                itemRuns = true;
            } else if (wokenCellOf(*woken.block, cell) &&
                       level.getPiecesWithPos(woken.block->Column, woken.block->Row) == woken.block) {
                pieceBusy = true;
                break;
            }
        }
        if (pieceBusy || !itemRuns) {
            atRestAnswer_ = !pieceBusy;
            atRestMemo_.record(g, now);
            return;  // answered: the memo just taken stands
        }
    }
    const std::int32_t columns = std::max(0, g.MZ_EndColumn - g.MZ_StartColumn + 1);
    const std::int32_t rows = std::max(0, g.MZ_EndRow - g.MZ_StartRow + 1);
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    atRestAnswer_ = true;
    if (completeScanStart_ >= cells) {
        completeScanStart_ = 0;
    }
    for (std::size_t n = 0; n < cells; ++n) {
        const std::size_t i = (completeScanStart_ + n) % cells;
        const auto c = static_cast<std::int32_t>(i / static_cast<std::size_t>(rows));
        const auto r = static_cast<std::int32_t>(i % static_cast<std::size_t>(rows));
        if (!isCellAtRest(g.MZ_StartColumn + c, g.MZ_StartRow + r)) {
            completeScanStart_ = i;
            atRestAnswer_ = false;
            break;
        }
    }
    atRestMemo_.record(g, now);
}

bool MatchControl::isCellAtRest(std::int32_t column, std::int32_t row) const {
    if (const Pieces* pieces = level.getPiecesWithPos(column, row)) {
        if (!pieces->isMatchStateNone() || !pieces->isMatchRecoverStateNone() || pieces->BeInCombining) {
            return false;
        }
    }
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    if (items == nullptr) {
        return true;
    }
    for (const ItemBase* item :
         {items->getTopOrderItem(), items->getPiecesOrderItem(), items->getBottomOrderItem()}) {
        if (item != nullptr && (!item->isMatchStateNone() || !item->isMatchRecoverStateNone())) {
            return false;
        }
    }
    return true;
}

// ---- Timers of pieces and items ----

void MatchControl::updateElementMatchState(float dTime) {
    const BoardGlobals& g = level.boardGlobals();
    const BoardStamp atStart = level.matchStateStamp();  // the caller found idleTimersMemo_ stale
    bool stepped = false;
    if (wokenListServes(atStart)) {
        // Only the woken blocks' cells, in the whole pass's order; a visit may wake blocks,
        // and those on cells still ahead are visited in this pass too.
        const std::vector<WokenBlock>& woken = level.context().wokenBlocks();
        const BoardStamp before = level.boardStamp();
        const std::size_t wokenBefore = woken.size();
        const bool kept = timerCellsMemo_.unchanged(g, before) && timerCellsWoken_ == wokenBefore;
        bool collectedAllRun = false;  // collected here, with every listed block alive and running
#ifndef NDEBUG
        if (kept) {
            const std::vector<std::size_t> keptCells = wokenCells_;
            collectWokenCells(false);
            assert(keptCells == wokenCells_);
        }
#endif
        if (!kept) {
            if (wokenBefore == 0) {
                // No block listed, so no timer runs: the pass would collect no cell, step and
                // prune nothing, and end as below.
                wokenCells_.clear();
                timerCellBlocks_.clear();
                timerCellsMemo_.record(g, before);
                timerCellsWoken_ = 0;
                idleTimersMemo_.record(g, atStart);
                return;
            }
            collectedAllRun = collectWokenCells(false);
            timerCellBlocks_.resize(wokenCells_.size());
        }
        // With clean, the read of each cell still ahead holds what the cell holds, unless it
        // names a touched piece: a kept list's reads hold at the start (see timerCellBlocks_),
        // and a piece's step that ends a state writes that piece's fields alone (deleted, it
        // leaves only its own cell, whose read names it). A write to an item, or the woken
        // list growing (a later cell listed without a read), clears clean.
        bool clean = kept;
        Pieces* touched[kTouchedPieces];
        std::size_t touchedCount = 0;
        bool oversOnly = true;  // every tracked write so far: a Matching countdown ran out
        std::size_t seen = woken.size();
        std::size_t k = 0;
        if (clean) {
            // The leading run of visits that only count a piece down without reaching zero: they
            // write no tracked field and wake nothing, so neither the list nor clean changes.
            const std::size_t count = wokenCells_.size();
            TimerCell* const reads = timerCellBlocks_.data();
            for (; k < count; ++k) {
                TimerCell& read = reads[k];
#ifndef NDEBUG
                assert(level.boardStamp() == before);
                assert(timerCellReadHolds(g.MZ_StartColumn + zoneCellColumn(wokenCells_[k]),
                                          g.MZ_StartRow + zoneCellRow(wokenCells_[k]), read));
#endif
                if (read.itemsRun) {
                    break;
                }
                if (!read.pieceSteps) {
                    continue;
                }
                if (!countDownStaysAboveZero(read.pieceTimer, dTime)) {
                    break;
                }
                stepped = true;
            }
        }
        for (; k < wokenCells_.size(); ++k) {
            const std::size_t cell = wokenCells_[k];
            const auto c = g.MZ_StartColumn + zoneCellColumn(cell);
            const auto r = g.MZ_StartRow + zoneCellRow(cell);
            TimerCell& read = timerCellBlocks_[k];
            const bool holds =
                clean && std::find(touched, touched + touchedCount, read.pieces) == touched + touchedCount;
            // Most visits of a clean pass: no layer runs and the piece's countdown, if any, stays
            // above zero. Only the plain timer is written, so nothing is woken either.
            if (holds && !read.itemsRun) {
                assert((touchedCount != 0 || level.boardStamp() == before) && timerCellReadHolds(c, r, read));
                if (!read.pieceSteps) {
                    continue;
                }
                if (countDownStaysAboveZero(read.pieceTimer, dTime)) {
                    stepped = true;
                    continue;
                }
            }
#ifndef NDEBUG
            const BoardStamp visitStart = level.boardStamp();
#endif
            TimerWrite wrote = TimerWrite::None;
            stepped = stepCellTimers(c, r, dTime, read, holds, wrote) || stepped;
            assert(wrote != TimerWrite::None || level.boardStamp() == visitStart);
            if (wrote != TimerWrite::None) {
                if (wrote == TimerWrite::Items || touchedCount == kTouchedPieces) {
                    clean = false;
                } else {
                    touched[touchedCount++] = read.pieces;
                }
                oversOnly = oversOnly && wrote == TimerWrite::PieceOver;
            }
            if (seen < woken.size()) {
                clean = false;
            }
            for (; seen < woken.size(); ++seen) {
                std::size_t later = 0;
                if (!isAlive(woken[seen]) || !wokenCellOf(*woken[seen].block, later) || later <= cell) {
                    continue;
                }
                const auto at = std::lower_bound(wokenCells_.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                                 wokenCells_.end(), later);
                if (at == wokenCells_.end() || *at != later) {
                    timerCellBlocks_.insert(timerCellBlocks_.begin() + (at - wokenCells_.begin()),
                                            TimerCell{});
                    wokenCells_.insert(at, later);
                }
            }
        }
        // A pass that wrote nothing tracked woke nothing and left every block where it was,
        // still running: the list is what a collect would give, and a kept one had been
        // pruned with nothing changed since.
        const bool quiet = level.boardStamp() == before && woken.size() == wokenBefore;
        // A pass that woke nothing and whose only tracked writes ended Matching countdowns moved
        // no block and left each stepped piece over, alive and running, with its read moved on
        // (see pieceWriteOf): the list and the reads are what a collect and fresh reads would
        // give now.
        const bool overs = !quiet && oversOnly && woken.size() == wokenBefore;
        // A quiet pass ended no state and destroyed nothing, nor do such ends: over a list it
        // found all alive and running, the prune would keep every entry and write nothing.
        const bool allRan = kept || collectedAllRun;
        if (!(allRan && (quiet || overs))) {
            pruneWokenBlocks();
        }
        assert(!(allRan && (quiet || overs)) ||
               std::all_of(woken.begin(), woken.end(), [](const WokenBlock& entry) {
                   return isAlive(entry) && hasRunningState(*entry.block);
               }));
        if (quiet && woken.size() == wokenBefore) {
            if (!kept) {  // a kept list's memo holds this key already
                timerCellsMemo_.record(g, before);
                timerCellsWoken_ = wokenBefore;
            }
            assert(timerCellsMemo_.unchanged(g, before) && timerCellsWoken_ == wokenBefore);
        } else if (overs && allRan) {
            timerCellsMemo_.record(g, level.boardStamp());
            timerCellsWoken_ = wokenBefore;
        } else {
            timerCellsMemo_.valid = false;
        }
    } else {
        timerCellsMemo_.valid = false;
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                // Every running block is woken, so the list holds them all from here on.
                if (Pieces* pieces = level.getPiecesWithPos(c, r);
                    pieces != nullptr && hasRunningState(*pieces)) {
                    wakeBlock(*pieces);
                }
                if (const MatchItem* items = level.getItemsAtColumnRow(c, r)) {
                    for (ItemBase* item : {items->getBottomOrderItem(), items->getPiecesOrderItem(),
                                           items->getTopOrderItem()}) {
                        if (item != nullptr && hasRunningState(*item)) {
                            wakeBlock(*item);
                        }
                    }
                }
                TimerCell read;
                TimerWrite wrote = TimerWrite::None;
                stepped = stepCellTimers(c, r, dTime, read, false, wrote) || stepped;
            }
        }
        trustWokenList();
        pruneWokenBlocks();
    }
    if (stepped) {
        idleTimersMemo_.valid = false;
    } else {
        idleTimersMemo_.record(g, level.matchStateStamp());
    }
}

// A piece step that wrote. One that ran the Matching countdown out set the piece over, its
// only write: the piece stays on its cell, alive and running, and the read moves on to the
// countdown it runs now, so it holds again. (A deleted piece is released at the frame's end.)
[[gnu::always_inline]] inline MatchControl::TimerWrite MatchControl::pieceWriteOf(TimerCell& read) {
    if (read.pieceTimer != &read.pieces->MatchProcessTime) {
        return TimerWrite::Piece;
    }
    assert(read.pieces->MatchState == MatchState::MatchState_MatchOver && piecesTimerRuns(*read.pieces));
    read.pieceTimer = &read.pieces->OverToDeleteTime;
    assert(read.pieceTimer == runningPiecesTimer(*read.pieces));
    return TimerWrite::PieceOver;
}

// Inlined into the timer pass: a frame of countdowns visits a few cells, and the call was a
// good part of each visit. With useRead, read holds what the cell holds; else the cell is read
// and read is set from it. wrote tells what the steps may have written (see TimerWrite).
[[gnu::always_inline]] inline bool MatchControl::stepCellTimers(std::int32_t c, std::int32_t r, float dTime,
                                                                TimerCell& read, bool useRead,
                                                                TimerWrite& wrote) {
    bool stepped = false;
    bool pieceWrote = false;
    MatchItem* items = nullptr;
    if (useRead) {
        assert(timerCellReadHolds(c, r, read));
        // The piece's states are as read, so its step runs the same countdown; while that
        // stays above zero the step writes nothing else.
        if (read.pieceSteps) {
            stepped = true;
            if (!countDownStaysAboveZero(read.pieceTimer, dTime)) {
                pieceWrote = updatePiecesMatchState(*read.pieces, dTime);
            }
        }
        // That step writes the piece alone: the layers stay as read.
#ifndef NDEBUG
        if (pieceWrote) {
            const MatchItem* now = level.getItemsAtColumnRow(c, r);
            ItemBase* const fresh[kItemLayers] = {now != nullptr ? now->getBottomOrderItem() : nullptr,
                                                  now != nullptr ? now->getPiecesOrderItem() : nullptr,
                                                  now != nullptr ? now->getTopOrderItem() : nullptr};
            assert(std::equal(std::begin(fresh), std::end(fresh), std::begin(read.layers)) &&
                   read.itemsRun == std::any_of(std::begin(fresh), std::end(fresh), itemTimerRuns));
        }
#endif
        if (!read.itemsRun) {
            wrote = pieceWrote ? pieceWriteOf(read) : TimerWrite::None;
            return stepped;
        }
    } else {
        Pieces* pieces = level.getPiecesAndItemsAtColumnRow(c, r, items);
        read.pieces = pieces;
        // The states updatePiecesMatchState acts on: without one the step would do nothing.
        read.pieceSteps = pieces != nullptr && piecesTimerRuns(*pieces);
        read.pieceTimer = read.pieceSteps ? runningPiecesTimer(*pieces) : nullptr;
        if (read.pieceSteps) {
            stepped = true;
            pieceWrote = updatePiecesMatchState(*pieces, dTime);
        }
    }
    // Each layer read once, after the piece's step, for the test and the step alike; with
    // useRead the read ones serve.
    ItemBase* layers[kItemLayers] = {read.layers[0], read.layers[1], read.layers[2]};
    bool itemRuns = read.itemsRun;
    if (!useRead) {
        // The stack stays in place through the piece's step.
        layers[0] = items != nullptr ? items->getBottomOrderItem() : nullptr;
        layers[1] = items != nullptr ? items->getPiecesOrderItem() : nullptr;
        layers[2] = items != nullptr ? items->getTopOrderItem() : nullptr;
        std::copy(std::begin(layers), std::end(layers), std::begin(read.layers));
        // The states updateItemMatchState acts on: without one the step would do nothing.
        itemRuns = std::any_of(std::begin(layers), std::end(layers), itemTimerRuns);
        read.itemsRun = itemRuns;
    }
    bool itemsWrote = false;
    if (itemRuns) {
        itemsWrote = updateItemMatchState(layers, dTime);
        stepped = true;
    }
    wrote = itemsWrote ? TimerWrite::Items : (pieceWrote ? pieceWriteOf(read) : TimerWrite::None);
    return stepped;
}

bool MatchControl::timerCellReadHolds(std::int32_t c, std::int32_t r, const TimerCell& read) {
    MatchItem* items = nullptr;
    Pieces* pieces = level.getPiecesAndItemsAtColumnRow(c, r, items);
    const bool pieceSteps = pieces != nullptr && piecesTimerRuns(*pieces);
    ItemBase* const layers[kItemLayers] = {items != nullptr ? items->getBottomOrderItem() : nullptr,
                                           items != nullptr ? items->getPiecesOrderItem() : nullptr,
                                           items != nullptr ? items->getTopOrderItem() : nullptr};
    return read.pieces == pieces && read.pieceSteps == pieceSteps &&
           (!pieceSteps || read.pieceTimer == runningPiecesTimer(*pieces)) &&
           std::equal(std::begin(layers), std::end(layers), std::begin(read.layers)) &&
           read.itemsRun == std::any_of(std::begin(layers), std::end(layers), itemTimerRuns);
}

// True when the step may have written a tracked field (a state ended, the piece deleted); a
// countdown alone writes only its plain timer.
[[gnu::always_inline]] inline bool MatchControl::updatePiecesMatchState(Pieces& pieces, float dTime) {
    if (pieces.BeInCombining) {
        return false;
    }
    if (pieces.MatchRecoverState == MatchRecoverState::MatchRecover_Ing) {
        pieces.MatchRecoverTime -= dTime;
        if (pieces.MatchRecoverTime <= 0.0f) {
            pieces.MatchRecoverState = MatchRecoverState::MatchRecover_None;
            // A dice shows the colour it drew when it was hit.
            if (pieces.EffectType() == PE::PiecesEffect_Dice &&
                pieces.DiceChangeType != PT::PiecesType_None) {
                pieces.PiecesType = pieces.DiceChangeType;
                pieces.DiceChangeType = PT::PiecesType_None;
            }
            return true;
        }
    } else if (pieces.MatchState == MatchState::MatchState_MatchOver) {
        pieces.OverToDeleteTime -= dTime;
        if (pieces.OverToDeleteTime <= 0.0f) {
            level.deletePieces(&pieces);
            return true;
        }
    } else if (pieces.MatchState == MatchState::MatchState_Matching) {
        pieces.MatchProcessTime -= dTime;
        if (pieces.MatchProcessTime <= 0.0f) {
            pieces.MatchState = MatchState::MatchState_MatchOver;
            return true;
        }
    }
    return false;
}

// True when a step may have written a tracked field, as updatePiecesMatchState.
bool MatchControl::updateItemMatchState(ItemBase* const (&layers)[kItemLayers], float dTime) {
    bool wrote = false;
    for (ItemBase* item : layers) {
        if (item == nullptr) {
            continue;
        }
        if (item->MatchRecoverState == MatchRecoverState::MatchRecover_Ing) {
            item->MatchRecoverTime -= dTime;
            if (item->MatchRecoverTime <= 0.0f) {
                item->MatchRecoverState = MatchRecoverState::MatchRecover_None;
                wrote = true;
            }
        }
        if (item->MatchState == MatchState::MatchState_MatchOver) {
            level.deleteItem(item);  // off its cell now, freed at the end of the frame
            wrote = true;
        } else if (item->MatchState == MatchState::MatchState_Matching) {
            item->MatchProcessTime -= dTime;
            if (item->MatchProcessTime <= 0.0f) {
                item->MatchState = MatchState::MatchState_MatchOver;
                wrote = true;
            }
        }
    }
    return wrote;
}

void MatchControl::updatePiecesCombineState(float dTime) {
    const BoardGlobals& g = level.boardGlobals();
    const BoardStamp atStart = level.matchStateStamp();  // the caller found idleCombineMemo_ stale
    // No piece combining and none entered the phase since: over the list that still serves, the
    // pass would collect no cell, step nothing and end as below.
    if (noneCombining_ && noneCombiningStamp_ == level.context().combineStartStamp() &&
        wokenListServes(atStart)) {
#ifndef NDEBUG
        std::vector<std::size_t> fresh;
        assert(!collectWokenCells(true, fresh) && fresh.empty());
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                const Pieces* pieces = level.getPiecesWithPos(c, r);
                assert(pieces == nullptr || !pieces->BeInCombining);
            }
        }
#endif
        combineCellsMemo_.valid = false;
        idleCombineMemo_.record(g, atStart);
        return;
    }
    noneCombining_ = false;
    bool stepped = false;
    bool ended = false;  // a piece left the combine phase: the only tracked write of a step
    const auto step = [&](std::int32_t c, std::int32_t r) {
        Pieces* pieces = level.getPiecesWithPos(c, r);
        if (pieces == nullptr || !pieces->BeInCombining) {
            return;
        }
        stepped = true;
        pieces->CombineRemainTime -= dTime;
        if (pieces->CombineRemainTime <= 0.0f) {
            pieces->BeInCombining = false;
            ended = true;
        }
    };
    if (wokenListServes(atStart)) {
        const std::vector<WokenBlock>& woken = level.context().wokenBlocks();
        if (combineCellsMemo_.valid && combineCellsMemo_.unchanged(g, level.boardStamp()) &&
            combineCellsWoken_ == woken.size()) {
#ifndef NDEBUG
            std::vector<std::size_t> fresh;
            collectWokenCells(true, fresh);
            assert(fresh == combineCells_);
#endif
        } else if (!collectWokenCells(true, combineCells_)) {  // a step wakes no other piece
            // Every running block is listed: no piece combines anywhere.
            noneCombining_ = true;
            noneCombiningStamp_ = level.context().combineStartStamp();
        }
#ifndef NDEBUG
        const BoardStamp before = level.boardStamp();
        const std::size_t wokenBefore = woken.size();
#endif
        for (const std::size_t cell : combineCells_) {
            step(g.MZ_StartColumn + zoneCellColumn(cell), g.MZ_StartRow + zoneCellRow(cell));
        }
        // Countdowns that all stayed above zero wrote only their plain floats: the list stands
        // for the next pass. A pass that stepped nothing is not called again before a state
        // changes (idleCombineMemo_), so its list is not kept.
        if (stepped && !ended) {
            assert(level.boardStamp() == before && woken.size() == wokenBefore);
            combineCellsMemo_.record(g, level.boardStamp());
            combineCellsWoken_ = woken.size();
        } else {
            combineCellsMemo_.valid = false;
        }
    } else {
        combineCellsMemo_.valid = false;
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                step(c, r);
            }
        }
    }
    if (stepped) {
        idleCombineMemo_.valid = false;
    } else {
        idleCombineMemo_.record(g, level.matchStateStamp());
    }
}

// ---- Setting pieces and items off ----

ItemBase* MatchControl::tryMakePiecesMatch(Pieces& pieces, const MatchInfoDef& matchInfo) {
    return tryMakePiecesMatch(&pieces, matchInfo);
}

ItemBase* MatchControl::tryMakePiecesMatch(Pieces* pieces, const MatchInfoDef& matchInfo) {
    if (pieces == nullptr) {
        return nullptr;
    }
    const MT matchType = matchInfo.matchType;
    const MW matchWay = matchInfo.matchWay;
    if ((pieces->MatchRecoverState != MatchRecoverState::MatchRecover_None &&
         matchType != MT::MatchType_Drill) ||
        pieces->MatchState != MatchState::MatchState_None ||
        (pieces->isBeEffectMatchLocked() && matchType != MT::MatchType_Normal &&
         matchWay != MW::MatchWay_Auto)) {
        return nullptr;
    }

    const std::int32_t column = pieces->Column;
    const std::int32_t row = pieces->Row;
    MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* hit = nullptr;
    bool spared = false;
    if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr) {
        // A top item at rest takes the hit; one already matching shields nothing.
        if (top->isMatchStateNone()) {
            itemIntoMatchStart(*top, matchInfo);
            hit = top;
            spared = matchWay != MW::MatchWay_Auto;
        }
    }

    if (!spared) {
        if (!pieces->BeInCombining) {
            piecesIntoMatchStart(*pieces, matchInfo);
        }
        if (pieces->PiecesType == PT::PiecesType_Liquorice && matchType == MT::MatchType_NormalRound &&
            isFirstNormalMatch && level.config().Cof_ObstacleControl == 1) {
            level.HavePiecesObstacleMatched = true;
        }
        if (!sparesBottomItem(pieces->PiecesType)) {
            ItemBase* bottom = items != nullptr ? items->getBottomOrderItem() : nullptr;
            if (bottom != nullptr && bottom->isMatchStateNone() &&
                !(bottom->ElementType() == MyElement::Ele_CeramicTile && matchType == MT::MatchType_Normal)) {
                itemIntoMatchStart(*bottom, matchInfo);
                hit = bottom;
            }
            if (pieces->PiecesType == PT::PiecesType_Balloon && matchType != MT::MatchType_Normal) {
                matchDetector.createBalloonBombMatch(*pieces, 0.0f);
            }
        }
    }

    const auto typeNumber = static_cast<std::int32_t>(pieces->PiecesType);
    const bool obstacleType = typeNumber >= static_cast<std::int32_t>(PT::PiecesType_Liquorice) &&
                              typeNumber <= static_cast<std::int32_t>(PT::PiecesType_JadeRock);
    const PE effect = pieces->EffectType();
    if (!obstacleType && effect != PE::PiecesEffect_Fish && effect != PE::PiecesEffect_Bomb &&
        (isEffectRoundMatchType(matchType) || matchWay == MW::MatchWay_HammerProp)) {
        effectRoundRecordList.emplace_back(column, row, matchType, pieces->PiecesType, matchInfo.matchUUID);
    }
    return hit;
}

void MatchControl::piecesIntoMatchStart(Pieces& pieces, const MatchInfoDef& matchInfo) {
    const MT matchType = matchInfo.matchType;
    if (pieces.MatchState != MatchState::MatchState_None ||
        (pieces.MatchRecoverState != MatchRecoverState::MatchRecover_None &&
         matchType != MT::MatchType_Drill)) {
        return;
    }
    const MatchConfig& config = level.config();
    if (pieces.EffectType() == PE::PiecesEffect_Gift) {
        pieces.MatchState = MatchState::MatchState_MatchOver;
        level.giftPiecesMatchNoneHandleList.emplace_back(&pieces);
        if (host_ != nullptr) host_->giftPiecesWaiting();
    } else if (isLayeredPieces(pieces) && pieces.ItemLevel() > 1 && matchType != MT::MatchType_Drill) {
        pieces.changePiecesLevel(pieces.ItemLevel() - 1);
        pieces.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
        if (pieces.EffectType() == PE::PiecesEffect_Dice) {
            pieces.MatchRecoverTime = config.Cof_MatchRecoverTime_Dice;
            // The next colour is drawn now, so the view can show it during the reaction.
            pieces.DiceChangeType =
                level.randomGetPiecesType(false, pieces.PiecesType).value_or(PT::PiecesType_None);
        } else {
            pieces.MatchRecoverTime = config.Cof_MatchRecoverTime_Walnut;
        }
    } else {
        pieces.setItemLevel(0);
        pieces.MatchState = MatchState::MatchState_Matching;
        const bool colorWithColor = matchInfo.matchWay == MW::MatchWay_SwapEffect &&
                                    matchInfo.effectSwapType == EffectSwapEnum::EffectSwap_ColorWithColor;
        pieces.MatchProcessTime =
            colorWithColor ? config.Cof_ColorWithColorMatchTime : config.Cof_PiecesMatchNeedTime;
    }

    if (pieces.couldSwapMatchDirectly() && matchInfo.matchWay != MW::MatchWay_SwapEffect) {
        effectPiecesMatchRecordList.emplace_back(&pieces);
    }

    if (host_ != nullptr) {
        host_->singlePiecesMatchGetScore(matchInfo, pieces);
        // Pieces of plain matches are credited with their chains.
        if (matchType != MT::MatchType_Normal && pieces.MatchState != MatchState::MatchState_None) {
            host_->completeNormalPiecesCollectMission(pieces, matchInfo.matchWay);
            host_->completeMatchCollectPieces(pieces);
            host_->tryCollectMarkWithFixedPieces(pieces,
                                                 CustomMarkCollectTypeEnum::CustomMarkCollect_SingleMatch);
        }
    }
    if (matchType != MT::MatchType_Normal && matchInfo.matchWay != MW::MatchWay_SwapEffect &&
        pieces.EffectType() != PE::PiecesEffect_Color) {
        MsgPiecesMatch msg;
        msg.matchedPieces = &pieces;
        msg.matchType = matchType;
        msg.matchWay = matchInfo.matchWay;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }

    if (!_autoMatchList.empty() && pieces.Tag == 1) {
        auto it = std::find(_autoMatchList.begin(), _autoMatchList.end(), PiecesRef(&pieces));
        if (it != _autoMatchList.end()) {
            pieces.Tag = 0;
            _autoMatchList.erase(it);
        }
    }
}

void MatchControl::itemIntoMatchStart(ItemBase& hitItem, const MatchInfoDef& matchInfo) {
    const MT matchType = matchInfo.matchType;
    if (!hitItem.isMatchStateNone() ||
        (!hitItem.isMatchRecoverStateNone() && matchType != MT::MatchType_Drill) || hitItem.ItemLevel() < 1 ||
        hitItem.isBeMatchLocked()) {
        return;
    }
    const bool allLevels =
        matchType == MT::MatchType_StepToEffect || matchType == MT::MatchType_Drill ||
        (matchInfo.matchWay == MW::MatchWay_Auto && hitItem.OrderType() == OrderTypeEnum::OrderType_Top);
    const std::int32_t levelBefore = hitItem.ItemLevel();
    if (!hitItem.itemMatchDecreaseLevel(allLevels ? 999 : 1, matchInfo)) {
        return;  // the item refused the hit
    }
    const std::int32_t levelsTaken = levelBefore - hitItem.ItemLevel();

    ItemBase* item = &hitItem;
    if (isMultiLinkKind(item->ElementType())) {
        auto& part = static_cast<ItemMultiLink&>(*item);
        item = &part.getRealityPart();
    }
    if (item->ElementType() == MyElement::Ele_IceCrusher) {
        return;
    }
    if (item->ElementType() == MyElement::Ele_CatNest) {
        auto& nest = static_cast<ItemCatNest&>(*item);
        if (nest.ExistCat) {
            nest.ExistCat = false;
            const MatchItem* stack = level.getItemsAtColumnRow(item->Column, item->Row);
            if (ItemBase* cat = stack != nullptr ? stack->getFixedTypeItem(MyElement::Ele_Cat) : nullptr) {
                static_cast<ItemCat&>(*cat).intoHide();
            }
        }
    }
    if (host_ != nullptr && (levelsTaken > 0 || item->ElementType() != MyElement::Ele_Bowling)) {
        if (!(matchType == MT::MatchType_Normal && item->ItemType == ItemTypeEnum::ItemType_IceCake)) {
            host_->itemMatchGetScore(matchInfo, *item, item->Column, item->Row, levelsTaken);
        }
        host_->completeItemMatchMission(*item, item->Column, item->Row, levelsTaken);
    }

    MsgItemMatch& msg = level.context().objectCache().MsgItemMatch_;
    msg.matchItem = item;
    msg.matchType = matchType;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    msg.Reset();

    if (item->ItemLevel() == 0 && item->MatchState == MatchState::MatchState_Matching) {
        level.removeElementRecord(*item);
    }
    switch (item->ItemType) {
        case ItemTypeEnum::ItemType_Chocolate: level.HadChocolateMatched = true; break;
        case ItemTypeEnum::ItemType_WhiteChoc: level.HadWhiteChocMatched = true; break;
        case ItemTypeEnum::ItemType_Marshmallow_Lump:
        case ItemTypeEnum::ItemType_Marshmallow_Net: level.HadMarshmallowMatched = true; break;
        case ItemTypeEnum::ItemType_MagicStone:
            checkMagicStoneShowMagic(static_cast<ItemMagicStone&>(*item));
            break;
        default: break;
    }
}

void MatchControl::checkMagicStoneShowMagic(ItemMagicStone& magicStone) {
    if (!magicStone.NeedShowMagic) {
        return;
    }
    const MatchConfig& config = level.config();
    auto record = std::make_unique<MagicStoneMatchDelay>(
        magicStone.Column, magicStone.Row, magicStone, config.Cof_MagicStoneBombGapTime,
        config.Cof_MagicStoneMatchWaitTime, level.uuidCreator());
    for (const CoordinateInt& offset : magicStoneFan(magicStone.Direction)) {
        const std::int32_t c = magicStone.Column + offset.column;
        const std::int32_t r = magicStone.Row + offset.row;
        if (!level.isMatchZoneColumnRow(c, r, true) || !level.isMatchValidAtColumnRow(c, r) ||
            !level.isExistTileAtColumnRow(c, r)) {
            continue;
        }
        // A cell filled by an item is struck only when one of its items takes effect hits.
        const MatchItem* items = level.getItemsAtColumnRow(c, r);
        if (items != nullptr && items->isHaveOccupyTerrain() && !items->isHaveNeedEffectMatchItem()) {
            continue;
        }
        record->willMatchList.emplace_back(c, r);
    }
    MagicStoneMatchDelay& queued = static_cast<MagicStoneMatchDelay&>(queueDelayMatch(std::move(record)));
    MsgMagicStoneBombStart msg;
    msg.magicStone = &magicStone;
    msg.willMatchList = &queued.willMatchList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

BlockBase* MatchControl::fixedPosHappenEffectMatch(const MatchInfoDef& matchInfo, std::int32_t column,
                                                   std::int32_t row, bool ignoreDrop) {
    MatchInfoDef hit = matchInfo;  // a one-off hit: jam picked up here goes nowhere further
    return fixedPosHappenEffectMatch(hit, column, row, ignoreDrop);
}

BlockBase* MatchControl::fixedPosHappenEffectMatch(MatchInfoDef& matchInfo, std::int32_t column,
                                                   std::int32_t row, bool ignoreDrop) {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    setCBMatchTag(column, row, static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch));
    handleEffectMatchCreateJam(column, row, matchInfo, false);

    MatchItem* items = level.getItemsAtColumnRow(column, row);
    if (items == nullptr) {
        return nullptr;
    }
    auto strikeItem = [&](ItemBase* item) -> BlockBase* {
        if (item->itemNeedEffectMatch()) {
            itemIntoMatchStart(*item, matchInfo);
        }
        return item;
    };
    if (ItemBase* top = items->getTopOrderItem()) {
        return strikeItem(top);
    }
    if (ItemBase* middle = items->getPiecesOrderItem()) {
        return strikeItem(middle);
    }
    if (Pieces* pieces = level.getPiecesWithPos(column, row)) {
        const bool plainOrSpecial = pieces->isCouldNormalMatchType() || pieces->couldSwapMatchDirectly();
        const bool atRest = pieces->MatchState == MatchState::MatchState_None && !pieces->BeInCombining;
        const bool struck =
            (!plainOrSpecial || atRest) && (ignoreDrop || pieces->DropState == DropState::DropState_None);
        if (struck) {
            if (pieces->couldMatchByEffect()) {
                tryMakePiecesMatch(pieces, matchInfo);
            }
            return pieces;
        }
    }
    if (ItemBase* bottom = items->getBottomOrderItem()) {
        return strikeItem(bottom);
    }
    return nullptr;
}

// ---- Double taps ----

bool MatchControl::isPiecesCouldDoubleClickMatch(const Pieces* pieces) const {
    if (pieces == nullptr || level.config().Cof_EffectWithColor == 1 ||
        pieces->MatchState != MatchState::MatchState_None || pieces->EffectType() == PE::PiecesEffect_Color ||
        !pieces->couldSwapMatchDirectly() || pieces->BeInSwapping || pieces->BeInCombining ||
        pieces->isSwapLocked()) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
    return items != nullptr && !items->isHaveTopOrderItem();
}

bool MatchControl::tryClickEffectPiecesMatch(Pieces* pieces) {
    if (!isPiecesCouldDoubleClickMatch(pieces)) {
        return false;
    }
    increaseEffectDoubleClickWaitMatch(*pieces);
    return true;
}

void MatchControl::increaseEffectDoubleClickWaitMatch(Pieces& pieces) {
    pieces.increaseBeEffectMatchLock();
    pieces.increaseSwapLock();
    pieces.increaseDropLock(1);
    effectDoubleClickWaitMatchList.emplace_back(&pieces);
    ++queueWrites_;
}

bool MatchControl::handleEffectDoubleClickMatches() {
    if (effectDoubleClickWaitMatchList.empty()) {
        return false;
    }
    // By index: setting a piece off may queue more work, never more taps.
    for (std::size_t i = 0; i < effectDoubleClickWaitMatchList.size(); ++i) {
        Pieces* pieces = effectDoubleClickWaitMatchList[i].get();
        if (pieces == nullptr) {
            continue;
        }
        pieces->decreaseBeEffectMatchLock();
        tryMakePiecesMatch(pieces, MatchInfoDef(pieces->getMatchTypeWhenStriked(), MW::MatchWay_DoubleClick));
    }
    effectDoubleClickWaitMatchList.clear();
    return true;
}

// ---- Automatic matches ----

bool MatchControl::piecesIntoAutoMatch(Pieces& pieces) {
    if (pieces.Tag == 1) {
        return false;
    }
    pieces.Tag = 1;
    _autoMatchList.emplace_back(&pieces);
    return true;
}

void MatchControl::checkCouldAutoMatchPiecesIntoWait() {
    couldIntoAutoMatchList.clear();
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces == nullptr || pieces->Tag == 1 || !pieces->isMatchStateNone() ||
                !pieces->isMatchRecoverStateNone() || !pieces->couldSwapMatchDirectly()) {
                continue;
            }
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if ((items != nullptr && items->isHaveForbidPiecesNormalMatch(true)) ||
                level.isUnderCurtain(c, r)) {
                continue;
            }
            couldIntoAutoMatchList.emplace_back(pieces);
        }
    }
}

bool MatchControl::startMatchCouldAutoMatchPieces(bool resetDelayTime) {
    if (couldIntoAutoMatchList.empty()) {
        return false;
    }
    for (const PiecesRef& ref : couldIntoAutoMatchList) {
        if (Pieces* pieces = ref.get()) {
            piecesIntoAutoMatch(*pieces);
        }
    }
    couldIntoAutoMatchList.clear();
    if (resetDelayTime) {
        _autoMatchTimeGap = 0.0f;
    }
    return true;
}

void MatchControl::updateWaitMatchPieces(float dTime) {
    if (_autoMatchTimeGap > 0.0f) {
        _autoMatchTimeGap -= dTime;
        if (_autoMatchTimeGap > 0.0f) {
            return;
        }
        _autoMatchTimeGap = 0.0f;
    }
    // A queued piece removed by other means would hold the turn open for ever.
    dropGoneRefs(_autoMatchList);
    if (_autoMatchList.empty()) {
        return;
    }
    // Fish first, then higher rows, then smaller columns. A stable insertion sort: ties keep
    // their queue order, and nothing is allocated.
    auto key = [](const PiecesRef& ref) {
        const Pieces& p = *ref;
        return (p.EffectType() == PE::PiecesEffect_Fish ? 1000 : 0) + 100 * static_cast<std::int64_t>(p.Row) -
               p.Column;
    };
    for (std::size_t i = 1; i < _autoMatchList.size(); ++i) {
        for (std::size_t j = i; j > 0 && key(_autoMatchList[j - 1]) < key(_autoMatchList[j]); --j) {
            std::swap(_autoMatchList[j - 1], _autoMatchList[j]);
        }
    }
    for (const PiecesRef& ref : _autoMatchList) {
        Pieces* pieces = ref.get();
        if (pieces->DropState == DropState::DropState_Dropping || pieces->BeInCombining) {
            continue;
        }
        // The list may change under the call: leave the loop right after it.
        tryMakePiecesMatch(pieces, MatchInfoDef(pieces->getMatchTypeWhenStriked(), MW::MatchWay_Auto));
        _autoMatchTimeGap = level.config().Cof_AutoMatchTimeGap;
        return;
    }
}

bool MatchControl::checkNeedIntoShowTime() {
    if (level.MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time) {
        return false;
    }
    checkCouldAutoMatchPiecesIntoWait();
    return !couldIntoAutoMatchList.empty() ||
           (level.MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step && level.RemainStep > 0);
}

// ---- Queues filled by other rules ----

void MatchControl::increaseWaitBearBottomIceMatchPos(CoordinateInt pos) {
    _waitBearBottomIceMatchPosList.push_back(pos);
    ++queueWrites_;
}

MatchEffectDelay* MatchControl::increaseDelayMatch(std::unique_ptr<MatchEffectDelay> matchDelay) {
    if (matchDelay == nullptr) {
        return nullptr;
    }
    if (!matchDelay->hasStep()) {
        // Nothing would ever complete it, and a running record holds the turn open.
        level.context().warn("timed effect of kind " +
                             std::to_string(static_cast<std::int32_t>(matchDelay->DelayMatchType)) +
                             " has no step; not queued");
        return nullptr;
    }
    return &queueDelayMatch(std::move(matchDelay));
}

MatchEffectDelay& MatchControl::queueDelayMatch(std::unique_ptr<MatchEffectDelay> matchDelay) {
    assert(matchDelay != nullptr && matchDelay->hasStep() && "the control queues only kinds that step");
    _effectMatchDelayList.push_back(std::move(matchDelay));
    ++queueWrites_;
    return *_effectMatchDelayList.back();
}

void MatchControl::handleWaitBearBottomIceMatch() {
    if (_waitBearBottomIceMatchPosList.empty()) {
        return;
    }
    const MatchInfoDef matchInfo(MT::MatchType_BearBottomIce);
    for (std::size_t i = 0; i < _waitBearBottomIceMatchPosList.size(); ++i) {
        const CoordinateInt pos = _waitBearBottomIceMatchPosList[i];
        fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, false);
    }
    _waitBearBottomIceMatchPosList.clear();
}

// ---- Match tags ----

void MatchControl::setCBMatchTag(std::int32_t column, std::int32_t row, std::int32_t state) {
    if (std::int32_t* tag = chessBoardMatchTag.at(column, row)) {
        *tag |= state;
        matchTagsMayBeSet_ = true;
    }
}

bool MatchControl::getCBMatchTagExist(std::int32_t column, std::int32_t row, std::int32_t state) const {
    const std::int32_t* tag = chessBoardMatchTag.at(column, row);
    return tag != nullptr && (*tag & state) != 0;
}

void MatchControl::clearCurrentCBMatchState() {
    if (!matchTagsMayBeSet_) {
        return;  // every tag is clear already
    }
    const BoardGlobals& g = level.boardGlobals();
    chessBoardMatchTag.fillRange(g.MZ_StartColumn, g.MZ_EndColumn, g.MZ_StartRow, g.MZ_EndRow, 0);
    // Tags outside the match zone stay set until the zone takes them in.
    matchTagsMayBeSet_ = g.MZ_StartColumn > 0 || g.MZ_StartRow > 0 ||
                         g.MZ_EndColumn < chessBoardMatchTag.columns() - 1 ||
                         g.MZ_EndRow < chessBoardMatchTag.rows() - 1;
}

// ---- Turn start ----

void MatchControl::prepareIntoNextTurn() {
    matchBonus = 0;
    isFirstNormalMatch = true;
    level.HadChocolateMatched = false;
    level.HadMarshmallowMatched = false;
    level.HadWhiteChocMatched = false;
    level.HavePiecesObstacleMatched = false;
    level.CreateChocolateNum = 0;
    level.CreateWhiteChocNum = 0;
}

// ---- Hooks of the special-piece rules ----

ItemBase* MatchControl::tryMatchFlyAtColumnRow(std::int32_t column, std::int32_t row,
                                               const MatchInfoDef& matchInfo) {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* fly = items != nullptr ? items->getFixedTypeItem(MyElement::Ele_Fly) : nullptr;
    if (fly != nullptr) {
        itemIntoMatchStart(*fly, matchInfo);
    }
    return fly;
}

void MatchControl::piecesIntoMatchOfSwapEffect(Pieces& pieces, MatchTypeEnum matchType,
                                               EffectSwapEnum effectSwapType) {
    tryMakePiecesMatch(&pieces, MatchInfoDef(matchType, MW::MatchWay_SwapEffect, effectSwapType));
}

// ---- What the detector asks of the match control ----

void MatchControl::handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList) {
    eliminateChainRoundControl->handleChainRoundEliminate(createRoundMatchList);
}

void MatchControl::addBalloonBombDelay(const BalloonBombStart& start) {
    auto record =
        std::make_unique<BalloonMatchDelay>(start.column, start.row, start.position.X(), start.position.Y(),
                                            start.delayTime, level.uuidCreator());
    record->lockDropPiecesID = start.lockDropPiecesID;
    record->matchInfo.attackJam = start.attackJam;
    queueDelayMatch(std::move(record));
}

void MatchControl::completeNormalPiecesCollectMissionWithChain(MatchChain& chain) {
    if (host_ != nullptr) {
        host_->completeNormalPiecesCollectMissionWithChain(chain);
    }
}

void MatchControl::increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) {
    if (host_ != nullptr) {
        host_->increaseFixedTypeStatistic(type, number);
    }
}

void MatchControl::completeMatchCollectPiecesWithChain(MatchChain& chain) {
    if (host_ != nullptr) {
        host_->completeMatchCollectPiecesWithChain(chain);
    }
}

void MatchControl::tryCollectMarkWithChainMatch(MatchChain& chain) {
    if (host_ != nullptr) {
        host_->tryCollectMarkWithChainMatch(chain);
    }
}

void MatchControl::normalMatchGetScore(std::int32_t bonus, MatchChain& chain,
                                       const std::vector<ItemBase*>& matchItems) {
    if (host_ != nullptr) {
        host_->normalMatchGetScore(bonus, chain, matchItems);
    }
}

}  // namespace m3
