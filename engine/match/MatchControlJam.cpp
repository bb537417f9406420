// Jam: creating it on cells and carrying it along with effects.

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/items/ItemJam.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using MT = MatchTypeEnum;

using match_internal::holdsJam;

// Spreads jam in two ways. A normal match lays it over its whole list of cells once one of them
// holds jam, while an effect carries it from cell to cell in the attackJam flag of its
// MatchInfoDef. Both ways end in createJamAt, which makes the element and credits the mission, and
// the new jam is then announced with MsgCreateJam. That message borrows jamMsgList_ for its list
// and hands it back after posting, so one buffer serves successive calls.
bool isLineMatch(MT type) {
    return type == MT::MatchType_Horizontal || type == MT::MatchType_Vertical;
}

// Whether jam may be put on the cell, in the rule's order of tests.
bool cellCanTakeJam(const MatchDataPool& level, std::int32_t column, std::int32_t row) {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    // A cell without a piece passes here, and one without items passes below; what it cannot lack
    // is a tile.
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    if (pieces != nullptr && pieces->isBreakJamSpread()) {
        return false;
    }
    if (!level.isExistTileAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    return !holdsJam(items) && (items == nullptr || !items->isHaveBreakJamSpread());
}

// Creates the jam element on the cell and credits it; the new jam, or null when the factory
// refused the cell.
ItemJam* createJamAt(MatchDataPool& level, MatchControlHost* host, std::int32_t column, std::int32_t row) {
    ItemBase* made = level.createElementAtColumnRow(column, row, MyElement::Ele_Jam, 1, 0, 0, 0, 0);
    if (made == nullptr) {
        return nullptr;
    }
    if (host != nullptr) {
        host->completeFixedTypeMission(MissionTypeEnum::Mission_Jam, column, row);
    }
    return static_cast<ItemJam*>(made);
}

}  // namespace

// With checkCondition false, cellCanTakeJam is skipped. handleEffectMatchCreateJam relies on this
// after its own tests, so that a drill can lay jam where a blocking piece or item would make the
// full check refuse.
void MatchControl::tryCreateJamAtColumnRow(std::int32_t column, std::int32_t row, bool checkCondition) {
    if (checkCondition && !cellCanTakeJam(level, column, row)) {
        return;
    }
    ItemJam* jam = createJamAt(level, host_, column, row);
    if (jam == nullptr) {
        return;  // off the board: nothing was made, nothing is announced
    }
    MsgCreateJam msg(std::move(jamMsgList_));
    // The list comes back from the previous call still filled; without the clear, old jam would be
    // announced again.
    msg.newCreateJamList.clear();
    msg.addCreatePos(jam);
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    jamMsgList_ = std::move(msg.newCreateJamList);
}

void MatchControl::tryCreateJamWithPos(const std::vector<CoordinateInt>& checkPosList) {
    MsgCreateJam msg(std::move(jamMsgList_));
    msg.newCreateJamList.clear();
    for (const CoordinateInt& pos : checkPosList) {
        if (!cellCanTakeJam(level, pos.column, pos.row)) {
            continue;
        }
        if (ItemJam* jam = createJamAt(level, host_, pos.column, pos.row)) {
            msg.addCreatePos(jam);
        }
    }
    if (!msg.newCreateJamList.empty()) {
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    jamMsgList_ = std::move(msg.newCreateJamList);
}

// One jammed cell is enough to try the whole list: with jam on the second of three cells, the
// first and third are tried and the second is refused as already jammed. True means jam was found,
// not that any was created.
bool MatchControl::handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList) {
    for (const CoordinateInt& pos : checkPosList) {
        if (holdsJam(level.getItemsAtColumnRow(pos.column, pos.row))) {
            tryCreateJamWithPos(checkPosList);
            return true;
        }
    }
    return false;
}

bool MatchControl::handleNormalMatchCreateJam(CoordinateInt first, CoordinateInt second) {
    jamPair_.assign({first, second});
    return handleNormalMatchCreateJam(jamPair_);
}

// matchInfo is both read and changed, so the cells must be passed in the order the effect strikes
// them. For a horizontal line without jam that meets a jammed cell, a free one, an obstacle and
// another free one, the flag turns on, the second cell gets jam, the obstacle turns the flag off
// and the last cell gets none.
void MatchControl::handleEffectMatchCreateJam(std::int32_t column, std::int32_t row, MatchInfoDef& matchInfo,
                                              bool ignoreObstaclePieces) {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return;
    }
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    const bool cellHasJam = holdsJam(items);
    const bool carriesJam = matchInfo.attackJam;
    if (!cellHasJam && !carriesJam) {
        return;
    }
    const MT type = matchInfo.matchType;
    // The drill goes through everything; an obstacle stops the others here, and a line loses
    // its jam for the rest of its way.
    if (type != MT::MatchType_Drill) {
        const Pieces* pieces = level.getPiecesWithPos(column, row);
        // ignoreObstaclePieces lifts only the piece's block; a blocking item still stops the jam.
        const bool pieceStops = pieces != nullptr && pieces->isBreakJamSpread() && !ignoreObstaclePieces;
        const bool itemStops = items != nullptr && items->isHaveBreakJamSpread();
        if (pieceStops || itemStops) {
            if (carriesJam && isLineMatch(type)) {
                matchInfo.attackJam = false;
            }
            return;
        }
    }
    if (level.isExistTileAtColumnRow(column, row) && !cellHasJam && carriesJam) {
        tryCreateJamAtColumnRow(column, row, false);
        return;
    }
    if (cellHasJam && !carriesJam && (isLineMatch(type) || type == MT::MatchType_Drill)) {
        matchInfo.attackJam = true;  // the cells struck after this one get jam
    }
}

}  // namespace m3
