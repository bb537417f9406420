/*
 * Each accepted swap is written to the board at once and then runs on a timer, so the rules are
 * tested on the already swapped board. trySwapPieces checks the request, creates a MatchSwap and
 * puts it in inSwappingList; update counts its time down and passes it to handleSwapPieces. From
 * there the swap either ends and hands a turn to the director, or is undone on the board and timed
 * a second time for the way back. A swap's swapStep is 0 on the way out, 1 on the way back and -1
 * when finished. The swapping flags and the refill closures taken at the start are given back in
 * finishSwap, whichever way the swap ends.
 */
#include "engine/director/PiecesOperateControl.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cstddef>

namespace m3 {

namespace {

// Swap modes of Cof_SwapInMatching.
constexpr std::int32_t kSwapOnlyWhenWaiting = 1;  // waiting for a swap, none in progress
constexpr std::int32_t kSwapAlsoInMatching = 2;   // waiting or matching, several at once

// Posts a message that carries nothing but its type; the same type serves as the dispatch key.
void postPlain(MatchDataPool& level, MsgDispatchType type) {
    const MsgBase msg(type);
    level.context().msgDispatch().postMsg(type, msg);
}

}  // namespace

// Each row names three neighbours and leaves out the cell itself. In the first row (right, bottom
// right, bottom) the cell is the top left corner of the square; the next rows make it the top
// right, bottom right and bottom left corner.
PiecesOperateControl::PiecesOperateControl(MatchDataPool& level_)
    : level(level_),
      checkSquareMatchOffsetList{{
          {MatchDefine::CoorDirection_Right, MatchDefine::CoorDirection_BottomRight,
           MatchDefine::CoorDirection_Bottom},
          {MatchDefine::CoorDirection_Bottom, MatchDefine::CoorDirection_BottomLeft,
           MatchDefine::CoorDirection_Left},
          {MatchDefine::CoorDirection_Left, MatchDefine::CoorDirection_TopLeft,
           MatchDefine::CoorDirection_Top},
          {MatchDefine::CoorDirection_Top, MatchDefine::CoorDirection_TopRight,
           MatchDefine::CoorDirection_Right},
      }} {}

PiecesOperateControl::~PiecesOperateControl() = default;

// ---- Swap mode ----

bool PiecesOperateControl::isCurrrentSwapPiecesEnable() const {
    const GameDirector* director = level.context().director();
    // Without a director the state is GameState_None, which refuses input in both named swap
    // modes.
    const GameState state = director != nullptr ? director->MatchState() : GameState::GameState_None;
    switch (level.config().Cof_SwapInMatching) {
        case kSwapOnlyWhenWaiting: return state == GameState::GameState_WaitSwap && inSwappingList.empty();
        case kSwapAlsoInMatching:
            return state == GameState::GameState_WaitSwap || state == GameState::GameState_Matching;
        // A mode other than the two named ones accepts input in every state, even without a
        // director.
        default: return true;
    }
}

// A swap that finished during the running update still counts here, since update removes it only
// after its loop.
bool PiecesOperateControl::isCurrentSwapHandling() const {
    return !inSwappingList.empty();
}

// ---- Input ----

bool PiecesOperateControl::trySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                                         std::int32_t toRow, bool forceSwap) {
    GameDirector* director = level.context().director();
    // The null test has to come first, because checkAllMissionComplete is called on the director.
    // These refusals and the one for the moving piece come before anything is posted or changed,
    // so they leave no trace.
    if (director == nullptr || !isCurrrentSwapPiecesEnable() || level.isGlobalSwapLocked() ||
        director->checkAllMissionComplete() ||
        !MatchDataPool::checkTwoPosAdjacent(fromColumn, fromRow, toColumn, toRow)) {
        return false;
    }
    Pieces* piecesA = director->piecesAtColumnRow(fromColumn, fromRow);
    Pieces* piecesB = director->piecesAtColumnRow(toColumn, toRow);
    if (!level.isPiecesCouldSwap(piecesA)) {
        return false;
    }

    const MatchConfig& config = level.config();
    // The offset from start to target: from column 3, row 4 to column 4, row 4 it is (1, 0). The
    // fence test and the obstruct message both use it.
    const CoordinateInt direction(toColumn - fromColumn, toRow - fromRow);
    // From here on a refusal is announced. Each later test runs only while nothing has obstructed
    // the swap yet, so the item stack is read only for a cell in the match zone that has a tile.
    bool obstructed = !level.isMatchZoneColumnRow(toColumn, toRow, true) ||
                      level.isUnderCurtain(toColumn, toRow) || !level.isExistTileAtColumnRow(toColumn, toRow);
    if (!obstructed) {
        // The empty-cell rule needs the config switch and an unforced swap. A forced swap onto an
        // empty cell goes to the else branch and is judged by isPiecesCouldSwap like any other
        // target.
        if (config.Cof_SwapWithEmptyPosEnable && !forceSwap && piecesB == nullptr) {
            // An empty cell takes the piece unless something stands in the piece's place or on top.
            const MatchItem* stack = level.getItemsAtColumnRow(toColumn, toRow);
            obstructed = stack == nullptr || stack->isHaveTopOrderItem() || stack->isHavePiecesOrderItem();
        } else {
            obstructed = !level.isPiecesCouldSwap(piecesB);
        }
    }
    if (!obstructed && level.ExistFenceThisRound) {
        obstructed = level.checkItemFenceExist(fromColumn, fromRow, direction);
    }
    // Every swap in progress may still cost a step, so it is counted against the steps left. With
    // RemainStep 3 and two swaps running a third may start; with three running the next is
    // refused. The forced swap is held to this limit too.
    if (!obstructed && level.MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step) {
        obstructed =
            level.RemainStep < 1 || static_cast<std::int64_t>(inSwappingList.size()) >= level.RemainStep;
    }
    if (!obstructed && level.MissionLimitType == MissionLimitTypeEnum::MissionLimit_Time) {
        // Written as a negated comparison, so a time that is not a number also counts as run out.
        obstructed = !(level.RemainTime > 0.0f);
    }
    if (obstructed) {
        postPlain(level, MsgDispatchType::Msg_ChessBoardWillChange);
        MsgPiecesSwapBeObstruct msg;
        msg.targetPieces = piecesA;
        msg.moveDirection = direction;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        return false;
    }

    auto owned = std::make_unique<MatchSwap>(piecesA, piecesB, fromColumn, fromRow, toColumn, toRow);
    // The reference stays valid after the pointer is moved into the list, since only the pointer
    // moves and the MatchSwap keeps its address.
    MatchSwap& swap = *owned;
    swap.forceSwap = forceSwap;
    swap.swapWaitTime = forceSwap ? config.Cof_ForceSwapTime : config.Cof_SwapPiecesTime;
    swap.swapWithEmptyTile = piecesB == nullptr;
    setBeInSwapping(swap, true);
    // A colour bomb picks its aim before performSwap, so the pieces to lock are looked up on the
    // board as it was before the swap. Forced swaps take no aim and no locks.
    if (!forceSwap) {
        processColorMatchReady(swap);
    }
    inSwappingList.push_back(std::move(owned));
    // An empty list lets update put this control to sleep, so a new swap has to wake it for its
    // timer to run.
    wake();

    // Listeners hear of the change before the board is altered; the MsgSwapPieces below follows
    // once it has been.
    postPlain(level, MsgDispatchType::Msg_ChessBoardWillChange);
    level.performSwap(swap);
    // No refill may enter either cell while the pieces travel.
    level.increaseStateAtColumnRow(fromColumn, fromRow, ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
    // Both closures are counted up by 1 here and counted down by 1 in finishSwap. A path that
    // ended a swap without finishSwap would leave the two cells closed.
    level.increaseStateAtColumnRow(toColumn, toRow, ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);

    MsgSwapPieces msg;
    msg.piecesA = piecesA;
    msg.piecesB = piecesB;
    msg.posA = CoordinateInt(fromColumn, fromRow);
    msg.posB = CoordinateInt(toColumn, toRow);
    msg.forceSwap = forceSwap;
    msg.swapWithEmptyTile = swap.swapWithEmptyTile;
    msg.samePiecesType = swap.isSamePiecesType();
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return true;
}

// Makes the same general checks as a swap but posts nothing when it refuses, not even when the
// steps have run out.
bool PiecesOperateControl::tryClickEffectPiecesMatch(std::int32_t column, std::int32_t row) {
    GameDirector* director = level.context().director();
    if (director == nullptr || !isCurrrentSwapPiecesEnable() || level.isGlobalSwapLocked() ||
        director->checkAllMissionComplete()) {
        return false;
    }
    // Running swaps reserve their steps here as well: with RemainStep 1 and one swap in progress
    // the tap is refused.
    if (level.MissionLimitType == MissionLimitTypeEnum::MissionLimit_Step &&
        (level.RemainStep < 1 || static_cast<std::int64_t>(inSwappingList.size()) >= level.RemainStep)) {
        return false;
    }
    MatchControl* matchControl = director->getMatchControl();
    if (matchControl == nullptr ||
        !matchControl->tryClickEffectPiecesMatch(director->piecesAtColumnRow(column, row))) {
        return false;
    }
    postPlain(level, MsgDispatchType::Msg_ChessBoardWillChange);
    // The bonus is reset only after the match control has accepted the tap, and before the turn
    // starts. The false passed on marks the turn as not forced, so it costs a step.
    matchControl->setMatchBonus(0);
    director->operatePiecesStrikeMatch(false);
    return true;
}

// ---- Control hooks ----

void PiecesOperateControl::update(float dTime) {
    // Swaps accepted by a receiver during this update start counting next frame.
    const std::size_t count = inSwappingList.size();
    // Goes by index and looks up the list anew each time, because a receiver may append a swap and
    // make the vector reallocate. The MatchSwap itself stays where it is, so the reference holds
    // through handleSwapPieces.
    for (std::size_t i = 0; i < count; ++i) {
        MatchSwap& swap = *inSwappingList[i];
        swap.swapWaitTime -= dTime;
        // Time overshot is not carried over: with 0.1 left and a frame of 0.25 the wait becomes
        // -0.15, and a swap back then starts with its full configured time.
        if (swap.swapWaitTime <= 0.0f) {
            handleSwapPieces(swap);
        }
    }
    // Removal waits until the loop is done, so neither the indices nor a swap still being handled
    // is disturbed.
    std::erase_if(inSwappingList,
                  [](const std::unique_ptr<MatchSwap>& swap) { return swap->swapStep == -1; });
    sleepIfIdle(level.elementsRecorded());
}

bool PiecesOperateControl::isUpdateIdle() const {
    return inSwappingList.empty();
}

bool PiecesOperateControl::handleComplete() {
    return inSwappingList.empty();
}

// ---- Swap steps ----

void PiecesOperateControl::finishSwap(MatchSwap& matchSwap) {
    // Step -1 only marks the swap; update erases it later. Calling this twice for one swap would
    // lower the refill closures below what the swap had added.
    matchSwap.swapStep = -1;
    setBeInSwapping(matchSwap, false);
    level.decreaseStateAtColumnRow(matchSwap.posA.column, matchSwap.posA.row,
                                   ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
    level.decreaseStateAtColumnRow(matchSwap.posB.column, matchSwap.posB.row,
                                   ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
}

// Called when the wait of the current step has run out. Step 1 ends the swap, step 0 tests the
// board, and any other step is ignored, so a finished swap does nothing more.
void PiecesOperateControl::handleSwapPieces(MatchSwap& matchSwap) {
    if (matchSwap.swapStep == 1) {
        finishSwap(matchSwap);  // back where they started: no turn, no step
        return;
    }
    if (matchSwap.swapStep != 0) {
        return;
    }

    // The pieces count as at rest while the swapped board is tested.
    setBeInSwapping(matchSwap, false);
    const bool triggered = isSwapTriggerMatch(matchSwap);
    // The flags go back on because a swap back keeps the pieces travelling; the other two outcomes
    // clear them in finishSwap.
    setBeInSwapping(matchSwap, true);

    GameDirector* director = level.context().director();
    if (triggered) {
        // The swap is closed before the director starts the turn, so its flags and refill closures
        // are already off by then. This also happens when there is no director.
        finishSwap(matchSwap);
        if (director == nullptr) {
            return;
        }
        if (MatchControl* matchControl = director->getMatchControl()) {
            // Both swapped pieces are named to the match control before the turn starts. PiecesB
            // is null after a swap with an empty cell.
            matchControl->setPiecesCombieFirst(matchSwap.PiecesA.get());
            matchControl->setPiecesCombieFirst(matchSwap.PiecesB.get());
            // Set by isSwapTriggerMatch when special pieces go off through the swap itself; a
            // plain line match skips this step.
            if (matchSwap.effectPiecesSwapMatch) {
                matchControl->increaseEffectSwapWaitMatch(matchSwap);
                matchControl->setMatchBonus(0);
            }
        }
        director->operatePiecesStrikeMatch(matchSwap.forceSwap);
        return;
    }

    // Without a match, an unforced swap goes back in every case, and a forced one only when both
    // pieces are of the same type.
    if (!matchSwap.forceSwap || matchSwap.isSamePiecesType()) {
        // No match: the pieces travel back from where they stand now.
        MsgSwapPieces msg;
        msg.piecesA = matchSwap.PiecesA.get();
        msg.piecesB = matchSwap.PiecesB.get();
        msg.posA = matchSwap.posA;
        msg.posB = matchSwap.posB;
        level.performSwap(matchSwap);
        msg.swapBack = true;
        msg.swapWithEmptyTile = matchSwap.swapWithEmptyTile;
        msg.forceSwap = matchSwap.forceSwap;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        matchSwap.swapStep = 1;
        // The swap stays in the list with a new wait, so its cells remain closed to refill and it
        // still counts against the step limit until the pieces are back.
        matchSwap.swapWaitTime = level.config().Cof_SwapBackPiecesTime;
        return;
    }

    // A booster's swap of two different pieces stays, and starts a turn without a step.
    finishSwap(matchSwap);
    if (director != nullptr) {
        director->operatePiecesStrikeMatch(true);
    }
}

// Besides answering, this records in the swap how it went off, which handleSwapPieces reads
// afterwards. Forced swaps skip the special-piece rules and succeed only through a line or square.
bool PiecesOperateControl::isSwapTriggerMatch(MatchSwap& matchSwap) {
    Pieces* piecesA = matchSwap.PiecesA.get();
    Pieces* piecesB = matchSwap.PiecesB.get();
    if (!matchSwap.forceSwap) {
        // These pair rules need two pieces; after a swap with an empty cell the test goes straight
        // on to the rules below.
        if (piecesA != nullptr && piecesB != nullptr) {
            const bool aColor = piecesA->EffectType() == PiecesEffectType::PiecesEffect_Color;
            const bool bColor = piecesB->EffectType() == PiecesEffectType::PiecesEffect_Color;
            if ((aColor && piecesB->isCouldNormalMatchType()) ||
                (bColor && piecesA->isCouldNormalMatchType()) ||
                (piecesA->couldSwapMatchDirectly() && piecesB->couldSwapMatchDirectly())) {
                matchSwap.effectPiecesSwapMatch = true;
                return true;
            }
        }
        if (level.config().Cof_EffectWithColor == 2) {
            // Uncoloured special pieces go off when swapped with anything.
            for (Pieces* pieces : {piecesA, piecesB}) {
                // PiecesA is tried first, so when both pieces qualify it is the one recorded. A
                // missing piece is passed over, which lets a special piece go off when moved onto
                // an empty cell.
                if (pieces != nullptr && pieces->isNormalEffectPieces()) {
                    matchSwap.effectPiecesSwapMatch = true;
                    matchSwap.noneColorEffectSwapWithNormal = true;
                    matchSwap.noneColorEffectPieces = PiecesRef(pieces);
                    return true;
                }
            }
        }
    }
    // Column and Row are the pieces' places after the swap. A match at either end is enough, so a
    // piece may go off through its partner's match.
    return (piecesA != nullptr && isExistNormalMatchThreeAtColumnRow(piecesA->Column, piecesA->Row)) ||
           (piecesB != nullptr && isExistNormalMatchThreeAtColumnRow(piecesB->Column, piecesB->Row));
}

bool PiecesOperateControl::isExistNormalMatchThreeAtColumnRow(std::int32_t column, std::int32_t row) {
    GameDirector* director = level.context().director();
    MatchControl* matchControl = director != nullptr ? director->getMatchControl() : nullptr;
    const Pieces* center = level.getPiecesWithPos(column, row);
    if (matchControl == nullptr || !matchControl->piecesCouldMatchByNormal(center, false)) {
        return false;
    }
    const PiecesType type = center->PiecesType;
    // A neighbour counts only when it has the same type and may itself take part in a normal
    // match, so a blocked piece of the right type ends the run.
    const auto sameAt = [&](std::int32_t c, std::int32_t r) {
        const Pieces* other = level.getPiecesWithPos(c, r);
        return other != nullptr && other->PiecesType == type &&
               matchControl->piecesCouldMatchByNormal(other, false);
    };
    const BoardGlobals& zone = level.boardGlobals();

    std::int32_t run = 1;
    // The zone border is tested before the cell is read. The run starts at 1 for the piece itself:
    // one equal piece on the left and one on the right give 3, a match.
    for (std::int32_t c = column - 1; c >= zone.MZ_StartColumn && sameAt(c, row); --c) {
        ++run;
    }
    for (std::int32_t c = column + 1; c <= zone.MZ_EndColumn && sameAt(c, row); ++c) {
        ++run;
    }
    if (run >= 3) {
        return true;
    }
    // The count starts again for the column, so two in the row and two in the column do not add up
    // to a match.
    run = 1;
    for (std::int32_t r = row - 1; r >= zone.MZ_StartRow && sameAt(column, r); --r) {
        ++run;
    }
    for (std::int32_t r = row + 1; r <= zone.MZ_EndRow && sameAt(column, r); ++r) {
        ++run;
    }
    if (run >= 3) {
        return true;
    }

    if (level.config().Cof_MatchSquare == 2) {
        // A square needs all three neighbours of one row in the table; together with the piece
        // itself that makes four.
        for (const auto& square : checkSquareMatchOffsetList) {
            const bool full = std::all_of(square.begin(), square.end(), [&](const CoordinateInt& offset) {
                const std::int32_t c = column + offset.column;
                const std::int32_t r = row + offset.row;
                return level.isMatchZoneColumnRow(c, r, true) && sameAt(c, r);
            });
            if (full) {
                return true;
            }
        }
    }
    return false;
}

// ---- Colour bombs ----

void PiecesOperateControl::processColorMatchReady(MatchSwap& matchSwap) {
    // Runs once, when an unforced swap is accepted. It settles which type the bomb takes and locks
    // those pieces, so they cannot be swapped away while the swap is under way.
    Pieces* piecesA = matchSwap.PiecesA.get();
    Pieces* piecesB = matchSwap.PiecesB.get();
    // The piece that is not the colour bomb (the first one when both are).
    const auto other = [&]() -> Pieces* {
        return piecesA != nullptr && piecesA->EffectType() == PiecesEffectType::PiecesEffect_Color ? piecesB
                                                                                                   : piecesA;
    };

    PiecesType aim = PiecesType::PiecesType_None;
    if (matchSwap.isColorEffectWithNormalEffect()) {
        aim = other()->PiecesType;
        // The special piece has no type of its own to aim at, so the match control chooses one. If
        // it finds none, nothing is marked and colorPiecesLockSwap has nothing to lock.
        if (aim == PiecesType::PiecesType_None) {
            GameDirector* director = level.context().director();
            MatchControl* matchControl = director != nullptr ? director->getMatchControl() : nullptr;
            aim = matchControl != nullptr ? matchControl->getColorAimPiecesType(true, true)
                                          : PiecesType::PiecesType_None;
            if (aim != PiecesType::PiecesType_None) {
                matchSwap.colorPiecesAimPiecesType = aim;
                level.normalPiecesTypeColorAim[aim] = true;
            }
            colorPiecesLockSwap(matchSwap);
            return;
        }
    } else if (matchSwap.isColorEffectWithNormalPieces()) {
        aim = other()->PiecesType;
    } else {
        // Two colour bombs have no single aim, so the whole board is locked instead. This swap has
        // already passed the lock test, so only later input is refused.
        if (matchSwap.isColorEffectWithColorEffect()) {
            level.increaseGlobalSwapLock();  // released when the pair has gone off
        }
        return;
    }

    // A colour another bomb already aims at is left to that bomb.
    const bool* aimed = level.normalPiecesTypeColorAim.tryGet(aim);
    if (aimed == nullptr || !*aimed) {
        matchSwap.colorPiecesAimPiecesType = aim;
        level.normalPiecesTypeColorAim[aim] = true;
    }
    colorPiecesLockSwap(matchSwap);
}

void PiecesOperateControl::colorPiecesLockSwap(MatchSwap& matchSwap) {
    const PiecesType aim = matchSwap.colorPiecesAimPiecesType;
    if (aim == PiecesType::PiecesType_None) {
        return;
    }
    GameDirector* director = level.context().director();
    const MatchControl* matchControl = director != nullptr ? director->getMatchControl() : nullptr;
    if (matchControl == nullptr) {
        return;
    }
    // The list is rebuilt along with the locks, so it names exactly the pieces locked in this
    // pass.
    matchSwap.colorPiecesAimLockSwapID.clear();
    const BoardGlobals& zone = level.boardGlobals();
    // The end column and end row belong to the match zone, so both loops include them.
    for (std::int32_t column = zone.MZ_StartColumn; column <= zone.MZ_EndColumn; ++column) {
        for (std::int32_t row = zone.MZ_StartRow; row <= zone.MZ_EndRow; ++row) {
            Pieces* pieces = level.getPiecesWithPos(column, row);
            if (pieces != nullptr && pieces->PiecesType == aim &&
                matchControl->isPiecesCouldAimedByColorEffect(pieces)) {
                // Each lock is paired with the piece's ID, which lets the locks be traced back to
                // this swap without holding pointers to the pieces.
                pieces->increaseSwapLock();
                matchSwap.colorPiecesAimLockSwapID.push_back(pieces->ObjUUID());
            }
        }
    }
}

void PiecesOperateControl::setBeInSwapping(MatchSwap& matchSwap, bool beInSwapping) {
    // Either reference can be null: PiecesB is for an empty cell.
    if (Pieces* pieces = matchSwap.PiecesA.get()) {
        pieces->BeInSwapping = beInSwapping;
    }
    if (Pieces* pieces = matchSwap.PiecesB.get()) {
        pieces->BeInSwapping = beInSwapping;
    }
}

}  // namespace m3
