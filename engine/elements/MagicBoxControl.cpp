/*
 * Takes magic boxes from waiting through the strike into recovery and back to normal, and picks
 * the cells each strike hits. strikeMatch fills one target list in falling order of preference:
 * priority elements, then resting pieces or suitable items, then dropping pieces, and last other
 * cells without a magic box. The picking steps share targets_, and choose marks each cell as taken
 * so that later picks pass over it. The finished list goes to the match control first and then out
 * in a message.
 */
#include "engine/elements/MagicBoxControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/match/MatchControl.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr auto kSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;
constexpr std::int32_t kRecoveredLevel = 2;

bool holdsMagicBox(const MatchItem* items) {
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_MagicBox);
}

}  // namespace

void MagicBoxControl::update(float dTime) {
    const auto* list = level.getElementList(MyElement::Ele_MagicBox);
    if (list == nullptr) {
        sleepIfIdle(level.elementsRecorded());
        return;
    }
    // By index with the size read again: a receiver of the strike message may change the board.
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto* box = static_cast<ItemMagicBox*>((*list)[i].get());
        if (box == nullptr) {
            continue;
        }
        if (box->MagicBoxState == EleMBState::MB_State_Recovering) {
            if (!box->decreaseCDTime(dTime)) {
                box->setItemLevel(kRecoveredLevel);
                box->MagicBoxState = EleMBState::MB_State_Normal;
            }
        } else if (box->MagicBoxState == EleMBState::MB_State_WaitStrike) {
            if (!box->decreaseCDTime(dTime)) {
                // The strike's message goes out while the box is still in WaitStrike; the new
                // state and the recover time are set afterwards.
                strikeMatch(*box);
                box->MagicBoxState = EleMBState::MB_State_Recovering;
                box->CutDownTime = level.config().Cof_MagicBoxRecoverTime;
            }
        }
    }
    sleepIfIdle(level.elementsRecorded());
}

bool MagicBoxControl::isUpdateIdle() const {
    return level.isElementListEmpty(MyElement::Ele_MagicBox);
}

bool MagicBoxControl::handleComplete() {
    const auto* list = level.getElementList(MyElement::Ele_MagicBox);
    if (list == nullptr) {
        return true;
    }
    for (const BlockRef<BlockBase>& ref : *list) {
        const auto* box = static_cast<const ItemMagicBox*>(ref.get());
        // Waiting and recovering boxes both hold the turn open.
        if (box != nullptr && box->MagicBoxState != EleMBState::MB_State_Normal) {
            return false;
        }
    }
    return true;
}

// ---- Choosing the targets ----

bool MagicBoxControl::isFree(std::int32_t column, std::int32_t row) const {
    // The SingleMatch state is the one choose raises, so a cell picked a moment ago fails here, as
    // does one claimed by another single match.
    return !level.getExistStateAtColumnRow(column, row, kSingleMatch) &&
           level.isMatchZoneColumnRow(column, row, true) && level.isMatchValidAtColumnRow(column, row);
}

bool MagicBoxControl::isFull() const {
    // Compared as signed numbers, so a zero or negative MagicboxMatchNum counts as full at once
    // instead of turning into a huge unsigned limit.
    return static_cast<std::int64_t>(targets_.size()) >= static_cast<std::int64_t>(level.MagicboxMatchNum);
}

// Claims the cell on the board and notes it for this strike. The board state is shared with other
// single matches, while chosenCells_ holds this strike's picks alone. An id of 0 means the target
// names no piece.
void MagicBoxControl::choose(CoordinateInt cell, std::uint64_t piecesId) {
    level.increaseStateAtColumnRow(cell.column, cell.row, kSingleMatch, 1);
    targets_.emplace_back(cell, piecesId);
    const std::int32_t code = level.getEncodeColumnRow(cell.column, cell.row);
    if (code >= 0 && static_cast<std::size_t>(code) < chosenCells_.size()) {
        chosenCells_[static_cast<std::size_t>(code)] = 1;
    }
}

void MagicBoxControl::pickPriorityElements() {
    const auto& priorities = level.magicboxMatchPriorityList;  // sorted by priority: a group is a run
    for (std::size_t start = 0; start < priorities.size() && !isFull();) {
        // Elements of equal priority are pooled, so chance decides among them and not their place
        // in the list. With priorities 5, 5, 3 the first group covers entries 0 and 1, and the
        // next starts at 2.
        std::size_t end = start;
        group_.clear();
        while (end < priorities.size() && priorities[end].second == priorities[start].second) {
            if (const auto* list = level.getElementList(priorities[end].first)) {
                for (const BlockRef<BlockBase>& ref : *list) {
                    if (BlockBase* element = ref.get()) {
                        group_.push_back(element);
                    }
                }
            }
            ++end;
        }
        start = end;
        while (!isFull() && !group_.empty()) {
            const auto count = static_cast<std::int32_t>(group_.size());
            const std::int32_t index = level.RandomInt(0, count - 1);
            BlockBase* found = nullptr;
            // One lap from a random start, wrapping at the end: with count 5 and index 3 the order
            // is 3, 4, 0, 1, 2. Each element is looked at no more than once, and a lap without a
            // find proves that none is free.
            for (std::int32_t n = 0; n < count && found == nullptr; ++n) {
                BlockBase* element = group_[static_cast<std::size_t>((index + n) % count)];
                if (isFree(element->Column, element->Row)) {
                    found = element;
                }
            }
            if (found == nullptr) {
                break;  // on to the next group
            }
            // A piece goes by its own id, a Fly or IceBox by the piece attached to it. Anything
            // else, or a holder without a piece, keeps 0.
            std::uint64_t id = 0;
            if (found->BlockType == BlockTypeEnum::Block_Pieces) {
                id = found->ObjUUID();
            } else if (found->ElementType() == MyElement::Ele_Fly ||
                       found->ElementType() == MyElement::Ele_IceBox) {
                if (const Pieces* held = static_cast<ItemBase*>(found)->attachedPieces().get()) {
                    id = held->ObjUUID();
                }
            }
            // The element stays in group_, but its cell is no longer free, so the next draw steps
            // past it.
            choose(CoordinateInt(found->Column, found->Row), id);
        }
    }
}

void MagicBoxControl::pickPieces() {
    // Needs a non-empty candidates_, which strikeMatch checks: both the draw and the modulo below
    // rely on a count of at least 1. The same goes for pickFillers.
    const auto count = static_cast<std::int32_t>(candidates_.size());
    while (!isFull()) {
        const std::int32_t index = level.RandomInt(0, count - 1);
        bool chosen = false;
        for (std::int32_t n = 0; n < count && !chosen; ++n) {
            const CoordinateInt cell = candidates_[static_cast<std::size_t>((index + n) % count)];
            if (!isFree(cell.column, cell.row)) {
                continue;
            }
            Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
            if (pieces == nullptr) {
                const MatchItem* items = level.getItemsAtColumnRow(cell.column, cell.row);
                // Without a piece, the cell has to qualify through its items, and a magic box
                // among them rules it out.
                if (items != nullptr && items->isHaveNeedEffectMatchItem() && !holdsMagicBox(items)) {
                    choose(cell, 0);
                    chosen = true;
                }
            } else if (pieces->MatchState == MatchState::MatchState_None) {
                // Pieces at rest are taken first; a moving one is only remembered for
                // pickDroppingPieces.
                if (pieces->DropState == DropState::DropState_None) {
                    choose(cell, pieces->ObjUUID());
                    chosen = true;
                } else {
                    dropping_.emplace_back(pieces);  // may be remembered more than once
                }
            }
        }
        // A whole lap without a pick means another draw would fare no better, so the step ends
        // short of the wanted number.
        if (!chosen) {
            return;
        }
    }
}

void MagicBoxControl::pickDroppingPieces() {
    const auto count = static_cast<std::int32_t>(dropping_.size());
    // Unlike candidates_, this list may well be empty, hence the test on count. A piece remembered
    // twice is likelier to be drawn but is not struck twice, since its cell stops being free once
    // chosen.
    while (!isFull() && count > 0) {
        const std::int32_t index = level.RandomInt(0, count - 1);
        const Pieces* found = nullptr;
        for (std::int32_t n = 0; n < count && found == nullptr; ++n) {
            const Pieces* pieces = dropping_[static_cast<std::size_t>((index + n) % count)].get();
            if (pieces != nullptr && isFree(pieces->Column, pieces->Row)) {
                found = pieces;
            }
        }
        if (found == nullptr) {
            return;
        }
        choose(CoordinateInt(found->Column, found->Row), found->ObjUUID());
    }
}

void MagicBoxControl::pickFillers() {
    const auto count = static_cast<std::int32_t>(candidates_.size());
    while (!isFull()) {
        const std::int32_t index = level.RandomInt(0, count - 1);
        bool chosen = false;
        for (std::int32_t n = 0; n < count && !chosen; ++n) {
            const CoordinateInt cell = candidates_[static_cast<std::size_t>((index + n) % count)];
            const std::int32_t code = level.getEncodeColumnRow(cell.column, cell.row);
            // Looser than isFree: a cell claimed by another single match may still be taken, and
            // only this strike's own picks and magic boxes are left out.
            if (chosenCells_[static_cast<std::size_t>(code)] != 0 ||
                holdsMagicBox(level.getItemsAtColumnRow(cell.column, cell.row))) {
                continue;
            }
            // Passes 0 even when a piece sits here, so a filler target names just the cell.
            choose(cell, 0);
            chosen = true;
        }
        if (!chosen) {
            return;
        }
    }
}

void MagicBoxControl::strikeMatch(ItemMagicBox& magicBox) {
    const BoardGlobals& g = level.boardGlobals();
    targets_.clear();
    dropping_.clear();
    // One mark per board cell, wiped for each strike; a 9 by 9 board gives 81. A negative
    // dimension is raised to 0, as the cast would turn it into an enormous size.
    chosenCells_.assign(static_cast<std::size_t>(std::max(0, g.TotalNumColumns)) *
                            static_cast<std::size_t>(std::max(0, g.TotalNumRows)),
                        0);

    pickPriorityElements();
    if (!isFull()) {
        candidates_.clear();
        // Both zone bounds are inclusive. The filter leaves out the SingleMatch state on purpose
        // of the later steps: pickPieces tests it through isFree, while pickFillers does not ask
        // for it.
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                if (level.isExistTileAtColumnRow(c, r) && level.isMatchZoneColumnRow(c, r, true) &&
                    level.isMatchValidAtColumnRow(c, r)) {
                    candidates_.emplace_back(c, r);
                }
            }
        }
        // Without candidates there is nothing to draw from: strike with what was found so far.
        if (!candidates_.empty()) {
            // The order matters: pickPieces collects the dropping_ entries that pickDroppingPieces
            // draws from, and the fillers only top up what is still short.
            pickPieces();
            pickDroppingPieces();
            pickFillers();
        }
    }

    if (matchControl_ != nullptr) {
        matchControl_->eleStrikeMatch_MagicBox(targets_);
    }
    // Sent even when targets_ is empty or no match control is set.
    MsgStrikeMatchMagicBox msg;
    msg.magicBox = &magicBox;
    msg.targetPosList = &targets_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
