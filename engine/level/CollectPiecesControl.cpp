/*
 * Finds collectables resting on a hole, locks them in place and sets them off through the match
 * callback. Marking fills one list and handleCollect works through the other, then exchanges the
 * two, so a piece marked before one update is set off in the following one. Each piece set off is
 * also reported by message and taken off the mission counts, which can raise the number the refill
 * has to create. The marking walk is skipped while the element registry's count shows that no
 * collectable has been filed.
 */
#include "engine/level/CollectPiecesControl.h"

#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCollectionHole.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace m3 {

CollectPiecesControl::CollectPiecesControl(MatchDataPool& level) : level(level) {}

void CollectPiecesControl::update(float /*dTime*/) {
    handleCollect();
    sleepIfIdle(level.elementsRecorded());
}

bool CollectPiecesControl::isUpdateIdle() const {
    return willBeCollectedPiecesList.empty() && handleCollectedPiecesList.empty();
}

bool CollectPiecesControl::handleComplete() {
    return willBeCollectedPiecesList.empty() && handleCollectedPiecesList.empty();
}

void CollectPiecesControl::initData() {
    deleteData();
}

void CollectPiecesControl::deleteData() {
    willBeCollectedPiecesList.clear();
    handleCollectedPiecesList.clear();
    // Back to unknown so that the next checkCollect walks the lists; a key kept from the former
    // level could equal the new count and hide its collectables.
    noCollectablesKey_ = kUnknown;
}

// Tests the cell before its stack is read, then the piece, then what else lies in the cell.
bool CollectPiecesControl::couldBeCollected(const Pieces& pieces) const {
    const std::int32_t column = pieces.Column;
    const std::int32_t row = pieces.Row;
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    // WillBeCollect is tested because a second check before the piece is handled would otherwise
    // lock and list it twice.
    if (pieces.BeInSwapping || !pieces.isMatchStateNone() || pieces.WillBeCollect) {
        return false;
    }
    // A piece still in a drop state qualifies once ArriveTargetPos is set, so it need not wait for
    // the drop to end.
    if (!pieces.isDropStateNone() && !pieces.ArriveTargetPos) {
        return false;
    }
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    if (stack == nullptr || !stack->isHaveCollectionHole() || stack->isHaveForbidPiecesDrop()) {
        return false;
    }
    // A fence in the cell's move direction stands between the piece and its way out.
    return !level.checkItemFenceExist(column, row, level.getMoveDirection(column, row));
}

void CollectPiecesControl::markCollectables() {
    bool filed = false;
    for (const MyElement kind : needBeCollectedEleList) {
        const auto* list = level.getElementList(kind);
        if (list == nullptr) {
            continue;
        }
        // Counts entries, not takeable pieces: a collectable still far from a hole keeps the walk
        // running on later checks.
        filed = filed || !list->empty();
        for (const auto& ref : *list) {
            BlockBase* block = ref.get();
            // The block type test is what makes the cast to Pieces below valid.
            if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Pieces) {
                continue;
            }
            auto& pieces = static_cast<Pieces&>(*block);
            if (!couldBeCollected(pieces)) {
                continue;
            }
            pieces.WillBeCollect = true;
            pieces.increaseDropLock(1);
            pieces.increaseSwapLock();
            willBeCollectedPiecesList.emplace_back(&pieces);
            wake();
        }
    }
    // With nothing filed at a count of, say, 40, later checks return early until a filing moves
    // the count off 40.
    if (!filed) {
        noCollectablesKey_ = level.elementsRecorded();
    }
}

#ifndef NDEBUG
bool CollectPiecesControl::filesNoCollectable() const {
    return std::all_of(needBeCollectedEleList.begin(), needBeCollectedEleList.end(), [this](MyElement kind) {
        const auto* list = level.getElementList(kind);
        return list == nullptr || list->empty();
    });
}
#endif

void CollectPiecesControl::handleCollect() {
    MsgDispatch& bus = level.context().msgDispatch();
    for (const PiecesRef& ref : handleCollectedPiecesList) {
        Pieces* pieces = ref.get();
        if (pieces == nullptr) {
            continue;  // taken by something else since it was marked
        }
        pieces->WillBeCollect = false;
        // Cell and type are copied before the callback, which receives the piece as mutable and
        // may change it.
        const std::int32_t column = pieces->Column;
        const std::int32_t row = pieces->Row;
        const PiecesType type = pieces->PiecesType;
        if (matchStart_) {
            matchStart_(*pieces,
                        MatchInfoDef(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_Collection));
        }

        MsgDropCollectOccur msg;
        const MatchItem* stack = level.getItemsAtColumnRow(column, row);
        msg.itemCollectionHole =
            stack != nullptr
                ? static_cast<ItemCollectionHole*>(stack->getFixedTypeItem(MyElement::Ele_CollectOut))
                : nullptr;
        bus.postMsg(msg.MsgType, msg);

        // A collectable whose mission never counted one on the board leaves the counts alone.
        const MissionTypeEnum mission = MatchDataPool::getCollectMissionTypeOfPiecesType(type);
        // The test above zero also keeps the count from going negative.
        if (std::int32_t* current = level.collectCurrentList.tryGet(mission);
            current != nullptr && *current > 0) {
            --*current;
        }

        // Runs after the decrement, and only when no collection creator is on the board. With 1
        // already owed, a minimum of 3 and 1 present, owed is 3; if the targets total 10 and 7 are
        // collected, only 2 are still usable, so 2 is stored. A negative result becomes 0.
        if (level.getElementCount(MyElement::Ele_CollectionCreator) == 0) {
            const std::int32_t current = level.getCollectMissionCurrentNum();
            if (current < level.CollectMinNum) {
                // In 64 bits: the minimum and the targets come from the level file.
                const std::int64_t owed =
                    static_cast<std::int64_t>(level.NeedCreateCollectNum) + level.CollectMinNum - current;
                const std::int64_t stillUsable =
                    static_cast<std::int64_t>(level.getCollectMissionTotalNeedNum()) - current -
                    level.getCollectMissionCollectedNum();
                level.NeedCreateCollectNum = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::min(owed, stillUsable), 0, INT32_MAX));
            }
        }
    }
    // Clearing first matters: the exchange then leaves the marking list empty instead of handing
    // the finished pieces back to it.
    handleCollectedPiecesList.clear();
    std::swap(handleCollectedPiecesList, willBeCollectedPiecesList);
}

}  // namespace m3
