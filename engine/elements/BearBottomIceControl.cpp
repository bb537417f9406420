/*
 * Places random bears under ice before the board starts, then frees a bear once none of the cells
 * it covers has ice. Placement draws anchors from the board's random numbers, reserves the covered
 * cells in a mask and only records the bears, because a dead end throws the attempt away and
 * starts over; the items are created once the set is settled. During play the update counts a wait
 * down and, if the config asks for it, runs the collect check, which starts the matches, reports
 * the uncovered cells to the match control and sets the wait that keeps the turn open.
 */
#include "engine/elements/BearBottomIceControl.h"

#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace m3 {

namespace {

// The block type is tested before the cast to ItemBase and the item type before the cast to the
// bear, so an empty reference or another kind of block gives null.
ItemBearBottomIce* asBear(const BlockRef<BlockBase>& ref) {
    BlockBase* block = ref.get();
    if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Item ||
        static_cast<ItemBase*>(block)->ItemType != ItemTypeEnum::ItemType_BearBottomIce) {
        return nullptr;
    }
    return static_cast<ItemBearBottomIce*>(block);
}

// A cell without an item stack counts as having no ice: it does not hold a bear back in the
// collect check, but no bear can be placed on it.
bool cellHasIce(const MatchDataPool& level, CoordinateInt pos) {
    const MatchItem* stack = level.getItemsAtColumnRow(pos.column, pos.row);
    return stack != nullptr && stack->isHaveFixedItem(MyElement::Ele_Ice);
}

}  // namespace

void BearBottomIceControl::readyBeforeInitChessBoard() {
    randomCreateBear();
}

// The countdown runs before the check, so a wait set in this frame keeps its full length until the
// next update. It may end slightly below 0, which handleComplete also takes as over.
void BearBottomIceControl::update(float dTime) {
    if (collectBearWaitTime > 0.0001f) {
        collectBearWaitTime -= dTime;
    }
    if (level.config().Cof_IceBearCollectImmediately) {
        checkBearBottomIceCollect();
    }
    sleepIfIdle(level.elementsRecorded());
}

bool BearBottomIceControl::isUpdateIdle() const {
    // No wait counts down and no bear is filed that the frame's check could free: a bear comes
    // only by filing one (which wakes the control), and the wait is set below (which wakes it).
    if (collectBearWaitTime > 0.0001f) {
        return false;
    }
    // Without this setting update never runs the collect check, so bears still in the list give it
    // no work.
    if (!level.config().Cof_IceBearCollectImmediately) {
        return true;
    }
    const auto* bears = level.getElementList(MyElement::Ele_BearBottomIce);
    return bears == nullptr || bears->empty();
}

bool BearBottomIceControl::checkBearBottomIceCollect() {
    const auto* bears = level.getElementList(MyElement::Ele_BearBottomIce);
    if (bears == nullptr) {
        return false;
    }
    bool freed = false;
    std::size_t i = 0;
    while (i < bears->size()) {
        ItemBearBottomIce* bear = asBear((*bears)[i]);
        // One iced cell is enough to keep the bear. A bear with an empty cell list passes the test
        // and is freed.
        if (bear == nullptr || std::any_of(bear->holdPositionList.begin(), bear->holdPositionList.end(),
                                           [this](CoordinateInt pos) { return cellHasIce(level, pos); })) {
            ++i;
            continue;
        }
        if (matchControl_ != nullptr) {
            matchControl_->itemIntoMatchStart(
                *bear, MatchInfoDef(MatchTypeEnum::MatchType_None, MatchWayEnum::MatchWay_Normal));
        }
        // Out of the list at once, so it is examined only once; the walk stays on this index.
        const std::size_t before = bears->size();
        level.removeElementRecord(*bear);
        if (bears->size() == before) {
            ++i;  // not found again (the match start took it out): nothing shifted
        }
        if (matchControl_ != nullptr) {
            for (const CoordinateInt pos : bear->holdPositionList) {
                matchControl_->increaseWaitBearBottomIceMatchPos(pos);
            }
        }
        freed = true;
    }
    if (freed) {
        // Set rather than added, so bears freed in one pass share a single wait. The wake matters
        // when the check is called while the control sleeps, as otherwise nothing would count the
        // wait down.
        collectBearWaitTime = level.config().Cof_MatchTime_ItemBearBottomIce;
        wake();
    }
    return freed;
}

// ---- Random placement ----

void BearBottomIceControl::randomCreateBear() {
    if (!level.randomBearDataList.empty()) {
        randomAddBearConfList.clear();
        for (std::size_t i = 0; i < level.randomBearDataList.size(); ++i) {
            // The index gives the level: the third entry, at index 2, orders bears of level 3.
            const auto& [count, rotate] = level.randomBearDataList[i];
            randomAddBearConfList.emplace_back(static_cast<std::int32_t>(i) + 1, count, rotate);
        }
        randomCreateBearWithConfig();
    }
    bool ranForZone = false;
    for (std::size_t k = 0; k < level.multiCBRandomElementConfigList.size(); ++k) {
        randomAddBearConfList.clear();
        for (const MultiCBRandomEle& entry : level.multiCBRandomElementConfigList[k]) {
            if (entry.type == MyElement::Ele_BearBottomIce) {
                // A rotation of 2 is neither of the fixed values 0 and 1, so the placement draws a
                // direction and falls back to the other one.
                randomAddBearConfList.emplace_back(entry.level, entry.count, 2);
            }
        }
        if (!randomAddBearConfList.empty()) {
            // The placement tests cells against the zone in focus, so the focus has to move first;
            // it goes back to zone 0 after the loop.
            level.changeFocusPoint(static_cast<std::int32_t>(k));
            randomCreateBearWithConfig();
            ranForZone = true;
        }
    }
    if (ranForZone) {
        level.changeFocusPoint(0);
    }
    randomAddBearConfList.clear();
    hadExistBearPosList.clear();
    hadExistBearPos_CopyList.clear();
    couldRandomBearPos_CopyList.clear();
    recordConfirmBearList.clear();
}

// Rebuilds the mask from the bears already in play, which drops all that an abandoned attempt had
// reserved. The mask runs column by column: with 9 rows, column 2, row 3 is at 2 * 9 + 3 = 21. It
// must run before isReserved or reserve, which rely on the mask having the board's size.
void BearBottomIceControl::resetReserved() {
    hadExistBearPos_CopyList = hadExistBearPosList;
    const BoardGlobals& g = level.boardGlobals();
    reservedMask_.assign(static_cast<std::size_t>(std::max(g.TotalNumColumns, 0)) *
                             static_cast<std::size_t>(std::max(g.TotalNumRows, 0)),
                         0);
    for (const CoordinateInt pos : hadExistBearPosList) {
        reserve(pos);
    }
}

bool BearBottomIceControl::isReserved(CoordinateInt pos) const {
    const BoardGlobals& g = level.boardGlobals();
    // A cell off the board is reported as not reserved; this only guards the index, so the caller
    // has to test the zone itself.
    if (pos.column < 0 || pos.row < 0 || pos.column >= g.TotalNumColumns || pos.row >= g.TotalNumRows) {
        return false;
    }
    return reservedMask_[static_cast<std::size_t>(pos.column) * static_cast<std::size_t>(g.TotalNumRows) +
                         static_cast<std::size_t>(pos.row)] != 0;
}

void BearBottomIceControl::reserve(CoordinateInt pos) {
    const BoardGlobals& g = level.boardGlobals();
    if (pos.column < 0 || pos.row < 0 || pos.column >= g.TotalNumColumns || pos.row >= g.TotalNumRows) {
        return;
    }
    reservedMask_[static_cast<std::size_t>(pos.column) * static_cast<std::size_t>(g.TotalNumRows) +
                  static_cast<std::size_t>(pos.row)] = 1;
}

// Drops the anchors whose own cell is taken. One that stays can still fail, because the bear's
// other cells may overlap a reserved one.
void BearBottomIceControl::removeReservedCandidates() {
    std::erase_if(couldRandomBearPos_CopyList, [this](CoordinateInt pos) { return isReserved(pos); });
}

bool BearBottomIceControl::checkCouldAddNewBear(CoordinateInt anchor, std::int32_t bearLevel, bool rotated) {
    if (bearLevel < 1 || bearLevel > kMaxBoardSide) {
        return false;
    }
    // The zone is a rectangle: a far corner outside it fails before the cells are listed.
    const std::int32_t width = rotated ? 2 * bearLevel : bearLevel;
    const std::int32_t height = rotated ? bearLevel : 2 * bearLevel;
    // The anchor is the corner with the lowest column and the highest row. A level 2 bear that is
    // not rotated is 2 wide and 4 high, so from column 3, row 8 its far corner is column 4, row 5.
    if (!level.isMatchZoneColumnRow(anchor.column + width - 1, anchor.row - height + 1, true)) {
        return false;
    }
    MatchDataPool::getBearBottomIceHoldPosList(anchor, bearLevel, rotated, holdCells_);
    if (holdCells_.empty()) {
        return false;
    }
    for (const CoordinateInt pos : holdCells_) {
        if (!level.isMatchZoneColumnRow(pos.column, pos.row, false) || !cellHasIce(level, pos) ||
            isReserved(pos)) {
            return false;
        }
    }
    // Cells are reserved only after each of them has passed, so a failed try leaves no marks that
    // would spoil the try in the other direction.
    for (const CoordinateInt pos : holdCells_) {
        reserve(pos);
        hadExistBearPos_CopyList.push_back(pos);
    }
    return true;
}

void BearBottomIceControl::randomCreateBearWithConfig() {
    if (randomAddBearConfList.empty()) {
        return;
    }
    // Gathered once per call for the zone in focus; a restart returns to this list, so it must
    // hold no cell of a bear that is merely planned.
    hadExistBearPosList.clear();
    if (const auto* bears = level.getElementList(MyElement::Ele_BearBottomIce)) {
        for (const auto& ref : *bears) {
            if (const ItemBearBottomIce* bear = asBear(ref)) {
                for (const CoordinateInt pos : bear->holdPositionList) {
                    if (level.isMatchZoneColumnRow(pos.column, pos.row, true)) {
                        hadExistBearPosList.push_back(pos);
                    }
                }
            }
        }
    }
    resetReserved();
    recordConfirmBearList.clear();
    // Largest bears first; orders of one level keep their file order, so reruns place alike.
    std::stable_sort(
        randomAddBearConfList.begin(), randomAddBearConfList.end(),
        [](const RandomAddBearConfig& a, const RandomAddBearConfig& b) { return a.level > b.level; });

    std::int32_t restarts = 0;
    std::int64_t shortfall = 0;
    std::size_t order = 0;
    while (order < randomAddBearConfList.size()) {
        const RandomAddBearConfig conf = randomAddBearConfList[order];
        if (conf.count <= 0) {
            ++order;
            continue;
        }
        // Rebuilt for each order, since an anchor erased because a large bear did not fit there
        // may still take a smaller one.
        couldRandomBearPos_CopyList.clear();
        for (const CoordinateInt pos : level.couldRandomBearPosList) {
            if (level.isMatchZoneColumnRow(pos.column, pos.row, false)) {
                couldRandomBearPos_CopyList.push_back(pos);
            }
        }
        std::int32_t placed = 0;
        bool restart = false;
        while (placed < conf.count) {
            removeReservedCandidates();
            if (couldRandomBearPos_CopyList.empty()) {
                // The orders of one call share the restart count. Once it is used up no restart
                // can follow, so a shortfall is never counted twice: an order of 5 with 3 placed
                // adds 2, and the later orders still get their turn.
                if (restarts < kMaxPlacementRestarts) {
                    restart = true;
                } else {
                    shortfall += conf.count - placed;  // the last try keeps what fits
                }
                break;
            }
            const std::int32_t index =
                level.RandomInt(0, static_cast<std::int32_t>(couldRandomBearPos_CopyList.size()) - 1);
            const CoordinateInt anchor = couldRandomBearPos_CopyList[static_cast<std::size_t>(index)];
            bool fitted = false;
            bool rotated = false;
            if (conf.rotate == 0 || conf.rotate == 1) {
                rotated = conf.rotate == 1;
                fitted = checkCouldAddNewBear(anchor, conf.level, rotated);
            } else {
                // The direction is drawn even if only one of the two can fit, so each try with a
                // free rotation takes two random numbers, anchor first. Changing this order
                // changes the boards a seed gives.
                rotated = level.RandomInt(0, 1) == 1;
                fitted = checkCouldAddNewBear(anchor, conf.level, rotated);
                if (!fitted) {
                    rotated = !rotated;
                    fitted = checkCouldAddNewBear(anchor, conf.level, rotated);
                }
            }
            if (fitted) {
                recordConfirmBearList.emplace_back(anchor.column, anchor.row, conf.level, rotated ? 1 : 0);
                ++placed;
            } else {
                // The anchor is out for the rest of this order only. As failed anchors leave the
                // list, an order that cannot be met runs out of candidates instead of looping on.
                couldRandomBearPos_CopyList.erase(couldRandomBearPos_CopyList.begin() + index);
            }
        }
        // Goes back to the first order, not just this one, because the bears placed earlier may be
        // what takes up the room.
        if (restart) {
            ++restarts;
            resetReserved();
            recordConfirmBearList.clear();
            order = 0;
            continue;
        }
        ++order;
    }
    if (shortfall > 0) {
        level.context().warn("random bears under ice: " + std::to_string(shortfall) +
                             " found no room after " + std::to_string(kMaxPlacementRestarts) + " restarts");
    }
    // Nothing touches the board until here, so restarts have no items to undo. The recorded
    // rotation 1 is passed on as 2, and 0 as 1.
    for (const RecordRandomAddBear& record : recordConfirmBearList) {
        level.createElementAtColumnRow(record.column, record.row, MyElement::Ele_BearBottomIce, record.level,
                                       record.rotate == 1 ? 2 : 1, 0, 0, 0);
    }
}

}  // namespace m3
