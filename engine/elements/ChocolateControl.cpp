/*
 * Settles at the end of a move whether chocolate spreads. checkNeeds() reads and resets the
 * level's damage and creation marks and raises a need flag for each kind that saw neither. The
 * spread then runs from afterHandleComplete(), or from update() when another move was consumed
 * before the turn ended. blackSpread() and whiteGrowAndSpread() fill currentPosList with sources,
 * and spreadFromSources() covers one random neighbouring cell. New and grown chocolates stay
 * locked in diffusingChocolateList until update() has counted them down.
 */
#include "engine/elements/ChocolateControl.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemWhiteChoc.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/match/MatchControlHost.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace m3 {

namespace {

ItemBase* asItemOf(BlockBase* block, ItemTypeEnum type) {
    // The order of the tests matters: ItemType may only be read once BlockType has shown that the
    // block is an item.
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != type) {
        return nullptr;
    }
    return static_cast<ItemBase*>(block);
}

// The two chocolate classes each have their own IsGrowing, hence the casts by type. An item of
// another type is left alone.
void setGrowing(ItemBase& item, bool growing) {
    if (item.ItemType == ItemTypeEnum::ItemType_Chocolate) {
        static_cast<ItemChocolate&>(item).IsGrowing = growing;
    } else if (item.ItemType == ItemTypeEnum::ItemType_WhiteChoc) {
        static_cast<ItemWhiteChoc&>(item).IsGrowing = growing;
    }
}

// The working lists hold a cell each at most: sized for the board at the first spread, so a
// spread that reaches further than any before it does not allocate.
void sizeListsForBoard(ChocolateControl& control, const BoardGlobals& g) {
    // A negative dimension is raised to 0 first; converted to size_t as it is, it would become a
    // huge cell count.
    const std::size_t cells = static_cast<std::size_t>(std::max(g.TotalNumColumns, 0)) *
                              static_cast<std::size_t>(std::max(g.TotalNumRows, 0));
    // roundPosList stands for all the lists, since they are reserved together and clear() keeps
    // their capacity.
    if (control.roundPosList.capacity() >= cells) {
        return;
    }
    for (std::vector<CoordinateInt>* list :
         {&control.currentPosList, &control.levelTwoPosList, &control.roundPosList,
          &control.validRoundPosWithEffectList, &control.validRoundPosWithNormalList}) {
        list->reserve(cells);
    }
    control.levelOneChocList.reserve(cells);
}

// Numbers the cells column by column: on a board with 9 rows, column 2, row 3 gives 2 * 9 + 3 =
// 21. The position must be on the board, as nothing is checked here.
std::size_t cellIndex(const BoardGlobals& g, CoordinateInt pos) {
    return static_cast<std::size_t>(pos.column) * static_cast<std::size_t>(g.TotalNumRows) +
           static_cast<std::size_t>(pos.row);
}

}  // namespace

void ChocolateControl::happenConsumeStep() {
    ++usedStep;
    // From the second move on, each further move triggers a check at once instead of waiting for
    // the end of the turn. Three moves give checks at the second and the third, and
    // afterHandleComplete() adds the last, so there is one check per move.
    if (usedStep >= 2) {
        checkNeeds();
    }
}

// The marks are used up by the check, so damage in one move does not hold off the spread of the
// next. The needs are flags, not counters: two checks before the next update() still lead to one
// spread per kind.
void ChocolateControl::checkNeeds() {
    if (level.HadChocolateMatched || level.CreateChocolateNum > 0) {
        level.HadChocolateMatched = false;
        level.CreateChocolateNum = 0;
    } else {
        blackChocolateNeedDiffusion = true;
        wake();
    }
    if (level.HadWhiteChocMatched || level.CreateWhiteChocNum > 0) {
        level.HadWhiteChocMatched = false;
        level.CreateWhiteChocNum = 0;
    } else {
        WhiteChocolateNeedDiffusion = true;
        wake();
    }
}

bool ChocolateControl::afterHandleComplete() {
    // Without a consumed move there is no turn to settle, so a repeated call does not spread
    // again.
    if (usedStep == 0) {
        return false;
    }
    checkNeeds();
    usedStep = 0;
    bool changed = false;
    if (blackChocolateNeedDiffusion) {
        // The spread stands left of the || so that it runs whatever changed holds. Black goes
        // before white, so white already sees the cell black has taken, and the random draws keep
        // a fixed order.
        changed = blackSpread() || changed;
        // Dropped even when no cell could be covered; a missed spread is not saved up for later.
        blackChocolateNeedDiffusion = false;
    }
    if (WhiteChocolateNeedDiffusion) {
        changed = whiteGrowAndSpread() || changed;
        WhiteChocolateNeedDiffusion = false;
    }
    return changed;
}

void ChocolateControl::update(float dTime) {
    if (waitChocolateDiffusionTime > 0.0f) {
        waitChocolateDiffusionTime -= dTime;
    }
    std::size_t i = 0;
    while (i < diffusingChocolateList.size()) {
        auto& [ref, time] = diffusingChocolateList[i];
        if (time > 0.0f) {
            time -= dTime;
        }
        // Tested again after the subtraction, so a lock ends in the very frame its time runs out.
        // An entry filed with no time at all is released here too.
        if (time > 0.0f) {
            ++i;
            continue;
        }
        if (ItemBase* item = ref.get()) {
            item->decreaseBeMatchLock();
            setGrowing(*item, false);
        }
        diffusingChocolateList.erase(diffusingChocolateList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Comes after the countdown, so chocolates locked by this spread keep their full time for this
    // frame.
    if (blackChocolateNeedDiffusion) {
        blackSpread();
        blackChocolateNeedDiffusion = false;
    }
    if (WhiteChocolateNeedDiffusion) {
        whiteGrowAndSpread();
        WhiteChocolateNeedDiffusion = false;
    }
    sleepIfIdle(level.elementsRecorded());
}

bool ChocolateControl::isUpdateIdle() const {
    return !(waitChocolateDiffusionTime > 0.0f) && diffusingChocolateList.empty() &&
           !blackChocolateNeedDiffusion && !WhiteChocolateNeedDiffusion;
}

// The locks need no test of their own: lockGrowing() raises the wait to at least the time of each
// lock, and both run down by the same dTime.
bool ChocolateControl::handleComplete() {
    if (blackChocolateNeedDiffusion || WhiteChocolateNeedDiffusion) {
        return false;
    }
    return waitChocolateDiffusionTime <= 0.0f;
}

void ChocolateControl::setDiffusionWaitTime(float time) {
    // Waits overlap instead of adding up: growth of 0.5 and a spread of 0.3 in one pass hold for
    // 0.5, not 0.8.
    waitChocolateDiffusionTime = std::max(waitChocolateDiffusionTime, time);
    wake();
}

// The piece has to be at rest: not matching, dropping, swapping, combining or locked. A dice is
// refused outright. Other pieces need a base colour or must be able to match directly by a swap,
// and no top order item may lie in the cell.
bool ChocolateControl::chocolateCouldCoverAtColumnRow(std::int32_t column, std::int32_t row) const {
    if (!level.isMatchZoneColumnRow(column, row, true) || level.isUnderCurtain(column, row)) {
        return false;
    }
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    if (pieces == nullptr || !pieces->isMatchStateNone() || !pieces->isDropStateNone() ||
        pieces->BeInSwapping || pieces->BeInCombining || pieces->isBeEffectMatchLocked() ||
        pieces->getEffectType() == PiecesEffectType::PiecesEffect_Dice) {
        return false;
    }
    if (!pieces->isBaseColorTypePieces() && !pieces->couldSwapMatchDirectly()) {
        return false;
    }
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    if (stack == nullptr || stack->isHaveTopOrderItem()) {
        return false;
    }
    return !level.getExistStateAtColumnRow(column, row, ChessBoardStateEnum::ChessBoardState_SingleMatch);
}

// ---- Spreading ----

bool ChocolateControl::isSourceCell(CoordinateInt pos) const {
    const BoardGlobals& g = level.boardGlobals();
    // The range test guards the index into the mask. The mask belongs to the latest
    // neighboursOfSources() call, so this answer is only meaningful after it.
    return level.isValidColumnRow(pos.column, pos.row) && sourceMask_[cellIndex(g, pos)] != 0;
}

// Appends without clearing, so that blackSpread() can gather chocolate and machines in one list;
// the caller empties currentPosList beforehand.
void ChocolateControl::collectSources(MyElement kind, bool levelTwoOnly) {
    const auto* list = level.getElementList(kind);
    if (list == nullptr) {
        return;
    }
    for (const auto& ref : *list) {
        const BlockBase* block = ref.get();
        if (block == nullptr || block->ElementType() != kind || (levelTwoOnly && block->ItemLevel() != 2)) {
            continue;
        }
        const CoordinateInt pos(block->Column, block->Row);
        if (level.isValidColumnRow(pos.column, pos.row) &&
            level.isMatchZoneColumnRow(pos.column, pos.row, true) &&
            !level.isUnderCurtain(pos.column, pos.row)) {
            currentPosList.push_back(pos);
        }
    }
}

void ChocolateControl::neighboursOfSources() {
    // The neighbour walk of every source in order, with cell masks for "already a source" and
    // "already listed" so that a board full of chocolate costs one look-up per neighbour.
    const BoardGlobals& g = level.boardGlobals();
    const std::size_t cells = static_cast<std::size_t>(std::max(g.TotalNumColumns, 0)) *
                              static_cast<std::size_t>(std::max(g.TotalNumRows, 0));
    // assign() also wipes the marks of the previous attempt, which would otherwise pass for
    // sources of this one.
    sourceMask_.assign(cells, 0);
    listedMask_.assign(cells, 0);
    for (const CoordinateInt pos : currentPosList) {
        sourceMask_[cellIndex(g, pos)] = 1;
    }
    roundPosList.clear();
    for (const CoordinateInt pos : currentPosList) {
        around_.clear();
        level.getSingleRoundPos(pos, around_, level.ExistFenceThisRound);
        for (const CoordinateInt cell : around_) {
            if (!level.isValidColumnRow(cell.column, cell.row)) {
                continue;
            }
            const std::size_t at = cellIndex(g, cell);
            // A cell bordering several sources gets a single entry, so it is no likelier to be
            // drawn than the others. The list keeps the order in which cells were first met, and
            // the random index in spreadFromSources() depends on that order.
            if (sourceMask_[at] == 0 && listedMask_[at] == 0) {
                listedMask_[at] = 1;
                roundPosList.push_back(cell);
            }
        }
    }
}

// Lock, growing mark and list entry belong together: update() undoes the first two when the entry
// runs out. An item locked elsewhere without an entry would not be released there.
void ChocolateControl::lockGrowing(ItemBase& item, float time) {
    item.increaseBeMatchLock();
    setGrowing(item, true);
    setDiffusionWaitTime(time);
    diffusingChocolateList.emplace_back(BlockRef<ItemBase>(&item), time);
    wake();
}

bool ChocolateControl::spreadFromSources(MyElement kind) {
    neighboursOfSources();
    validRoundPosWithEffectList.clear();
    validRoundPosWithNormalList.clear();
    for (const CoordinateInt cell : roundPosList) {
        if (!chocolateCouldCoverAtColumnRow(cell.column, cell.row)) {
            continue;
        }
        if (level.getPiecesWithPos(cell.column, cell.row)->couldSwapMatchDirectly()) {
            validRoundPosWithEffectList.push_back(cell);
        } else {
            validRoundPosWithNormalList.push_back(cell);
        }
    }
    // Cells whose piece can match directly by a swap are a last resort. With 3 normal cells and 2
    // such cells the draw runs over indexes 0 to 2 of the normal list, and the other list counts
    // only when there is no normal cell.
    const std::vector<CoordinateInt>& choices =
        !validRoundPosWithNormalList.empty() ? validRoundPosWithNormalList : validRoundPosWithEffectList;
    if (choices.empty()) {
        return false;
    }
    const std::int32_t index = level.RandomInt(0, static_cast<std::int32_t>(choices.size()) - 1);
    const CoordinateInt chosen = choices[static_cast<std::size_t>(index)];
    // Fetched before the new item is created, because mark collection, the message and the
    // deletion further down all need the covered piece.
    Pieces* swallowed = level.getPiecesWithPos(chosen.column, chosen.row);
    ItemBase* made = level.createElementAtColumnRow(chosen.column, chosen.row, kind, 1, 0, 0, 0, 0);
    // The covered piece has not been deleted at this point, and the caller is told that no spread
    // took place.
    if (made == nullptr) {
        return false;
    }
    const float spreadTime = level.config().Cof_Time_ChocolateSpread;
    lockGrowing(*made, spreadTime);
    // The new chocolate has to be removed as well, so the target grows with it, for either kind.
    // At the largest int32 value it stays put instead of overflowing.
    if (level.NeedRemoveAllChocolate) {
        std::int32_t& target = level.missionTargetList[MissionTypeEnum::Mission_Chocolate];
        if (target < std::numeric_limits<std::int32_t>::max()) {
            ++target;
        }
    }

    // Looks up the item the message names as origin: the first source cell in direction order,
    // even if several touch the chosen cell. For black chocolate it may be a machine, and it stays
    // null when no item is found.
    ItemBase* source = nullptr;
    for (const CoordinateInt dir : MatchDefine::FourCoorDirectionList) {
        const CoordinateInt next(chosen.column + dir.column, chosen.row + dir.row);
        if (!level.isMatchZoneColumnRow(next.column, next.row, true) || !isSourceCell(next)) {
            continue;
        }
        const MatchItem* stack = level.getItemsAtColumnRow(next.column, next.row);
        if (stack != nullptr) {
            source = stack->getFixedTypeItem(kind);
            if (source == nullptr && kind == MyElement::Ele_Chocolate) {
                source = stack->getFixedTypeItem(MyElement::Ele_ChocMachine);
            }
        }
        break;
    }

    if (matchHost_ != nullptr && swallowed != nullptr) {
        matchHost_->tryCollectMarkWithFixedPieces(
            *swallowed, CustomMarkCollectTypeEnum::CustomMarkCollect_ChocoalteSwallow);
    }
    MsgChocolateSpread msg;
    msg.sourceItem = source;
    msg.beCoveredPieces = swallowed;
    msg.newChocolate = made;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    // Last, because the mark collection and the message above still refer to the piece.
    level.deletePieces(swallowed);
    return true;
}

void ChocolateControl::clearLists() {
    currentPosList.clear();
    levelOneChocList.clear();
    levelTwoPosList.clear();
    roundPosList.clear();
    validRoundPosWithEffectList.clear();
    validRoundPosWithNormalList.clear();
}

bool ChocolateControl::blackSpread() {
    // A machine alone is enough to spread, even with no chocolate left on the board. With neither,
    // the method ends before any random number is drawn.
    if (!level.checkElementExistInRecord(MyElement::Ele_Chocolate) &&
        !level.checkElementExistInRecord(MyElement::Ele_ChocMachine)) {
        return false;
    }
    sizeListsForBoard(*this, level.boardGlobals());
    currentPosList.clear();
    collectSources(MyElement::Ele_Chocolate, false);
    collectSources(MyElement::Ele_ChocMachine, false);
    const bool spread = spreadFromSources(MyElement::Ele_Chocolate);
    clearLists();
    return spread;
}

bool ChocolateControl::whiteGrowAndSpread() {
    const auto* whites = level.getElementList(MyElement::Ele_WhiteChoc);
    if (whites == nullptr || whites->empty()) {
        return false;
    }
    sizeListsForBoard(*this, level.boardGlobals());
    levelOneChocList.clear();
    for (const auto& ref : *whites) {
        auto* white = static_cast<ItemWhiteChoc*>(asItemOf(ref.get(), ItemTypeEnum::ItemType_WhiteChoc));
        // A chocolate still locked from its own creation is skipped, so it cannot grow while it is
        // still appearing.
        if (white != nullptr && white->ItemLevel() == 1 && !white->IsGrowing &&
            level.isMatchZoneColumnRow(white->Column, white->Row, true) &&
            !level.isUnderCurtain(white->Column, white->Row)) {
            levelOneChocList.push_back(white);
        }
    }
    bool grew = false;
    if (!levelOneChocList.empty()) {
        const std::int32_t index = level.RandomInt(0, static_cast<std::int32_t>(levelOneChocList.size()) - 1);
        ItemWhiteChoc* white = levelOneChocList[static_cast<std::size_t>(index)];
        white->setItemLevel(2);
        lockGrowing(*white, level.config().Cof_Time_ChocolateGrow);
        MsgChocolateGrow msg;
        msg.itemChocolate = white;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        grew = true;
    }
    currentPosList.clear();
    // Gathered after the growth, so a chocolate raised to level 2 just now is already a source. A
    // lone level 1 white chocolate thus grows and, if a neighbour can be covered, spreads in the
    // same pass.
    collectSources(MyElement::Ele_WhiteChoc, true);
    levelTwoPosList = currentPosList;
    const bool spread = spreadFromSources(MyElement::Ele_WhiteChoc);
    clearLists();
    // Growth alone counts as a change, even when no neighbour could be covered.
    return grew || spread;
}

}  // namespace m3
