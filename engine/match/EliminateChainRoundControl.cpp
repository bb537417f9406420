/*
 * Spreads a normal match to the cells beside it. The matched cells are first turned into a list of
 * distinct neighbours inside the zone, and each neighbour is then hit once under a common match
 * id. A hit works down through the cell, from the top item to the middle item to the piece, and
 * stops at the first that takes or blocks it. The list and the cell marks are members reused
 * between calls, so a new call overwrites the result of the last one.
 */
#include "engine/match/EliminateChainRoundControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/core/MsgBase.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace m3 {

namespace {

// Covers that let a neighbour hit through to what lies beneath them.
bool isPassingTopItem(const ItemBase& item) {
    const MyElement kind = item.ElementType();
    return kind == MyElement::Ele_Vine || kind == MyElement::Ele_Marshmallow_Net ||
           kind == MyElement::Ele_IceBox;
}

}  // namespace

EliminateChainRoundControl::EliminateChainRoundControl(MatchDataPool& level_, MatchControl& matchControl_)
    : level(level_), matchControl(matchControl_) {}

void EliminateChainRoundControl::handleChainRoundEliminate(
    const std::vector<CreateRoundMatch>& createRoundMatchList) {
    handleRoundMatchList_.clear();
    getHandleRoundMatchWithCreate(createRoundMatchList, handleRoundMatchList_);
    // One id for the whole spread: the hits of one call can be recognised as belonging together.
    const std::uint64_t matchID = level.uuidCreator().getUUID();
    // By index: a hit may set off more chains' rounds, never this list's.
    for (std::size_t i = 0; i < handleRoundMatchList_.size(); ++i) {
        // A copy, so the hit holds no reference into the member list while other match code runs.
        const HandleRoundMatch entry = handleRoundMatchList_[i];
        fixedPosHappenChainRoundEliminate(entry, matchID);
    }
}

// Appends to the given list and skips cells that either list already holds. A cell beside two
// matched cells is entered once, with the colour of the one listed first: if red (3,3) comes
// before blue (5,3), then (4,3) is hit as red.
void EliminateChainRoundControl::getHandleRoundMatchWithCreate(
    const std::vector<CreateRoundMatch>& createRoundMatchList,
    std::vector<HandleRoundMatch>& handleRoundMatchList) {
    const BoardGlobals& g = level.boardGlobals();
    const std::int32_t firstColumn = g.MZ_StartColumn;
    const std::int32_t firstRow = g.MZ_StartRow;
    // An end before the start gives 0 here, which makes the zone empty: no cell gets an index and
    // the bounds below reject each neighbour.
    const std::int32_t columns = std::max(0, g.MZ_EndColumn - firstColumn + 1);
    const std::int32_t rows = std::max(0, g.MZ_EndRow - firstRow + 1);
    constexpr std::size_t kOffZone = SIZE_MAX;
    // Numbers the zone's cells column by column. With the zone starting at (1,1) and 9 rows, cell
    // (3,4) becomes 2 * 9 + 3 = 21. The subtraction is done in 64 bits so that extreme coordinates
    // cannot overflow.
    const auto zoneIndex = [&](CoordinateInt pos) {
        const std::int64_t c = static_cast<std::int64_t>(pos.column) - firstColumn;
        const std::int64_t r = static_cast<std::int64_t>(pos.row) - firstRow;
        if (c < 0 || c >= columns || r < 0 || r >= rows) {
            return kOffZone;
        }
        return static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r);
    };
    // The mark must be taken before any cell is written, as this call may resize or clear the
    // array.
    const std::uint32_t mark =
        takeListMark(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Listed cells off the zone are never neighbours (those lie in the zone): they need no mark.
    for (const CreateRoundMatch& created : createRoundMatchList) {
        if (const std::size_t at = zoneIndex(created.coordinate); at != kOffZone) {
            listMarks_[at] = mark;
        }
    }
    for (const HandleRoundMatch& entry : handleRoundMatchList) {
        if (const std::size_t at = zoneIndex(entry.coordinate); at != kOffZone) {
            listMarks_[at] = mark;
        }
    }
    // getSingleRoundPos, walked in place: the four sides in its order, each kept when inside the
    // zone and, with fences blocking this turn, not fenced off.
    const bool fences = level.FenceBreakMatch && level.ExistFenceThisRound;
    const std::int64_t lastColumn = static_cast<std::int64_t>(firstColumn) + columns - 1;
    const std::int64_t lastRow = static_cast<std::int64_t>(firstRow) + rows - 1;
    for (const CreateRoundMatch& created : createRoundMatchList) {
#ifndef NDEBUG
        // Debug builds compare the walk with getSingleRoundPos position by position, so the order
        // of the directions has to agree as well as the set of cells.
        roundPosList_.clear();
        level.getSingleRoundPos(created.coordinate, roundPosList_, level.ExistFenceThisRound);
        std::size_t walked = 0;
#endif
        for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
            const std::int64_t column =
                static_cast<std::int64_t>(created.coordinate.column) + direction.column;
            const std::int64_t row = static_cast<std::int64_t>(created.coordinate.row) + direction.row;
            if (column < firstColumn || column > lastColumn || row < firstRow || row > lastRow) {
                continue;
            }
            if (fences &&
                level.checkItemFenceExist(created.coordinate.column, created.coordinate.row, direction)) {
                continue;
            }
            const CoordinateInt pos(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
#ifndef NDEBUG
            assert(walked < roundPosList_.size() && roundPosList_[walked] == pos &&
                   "chain neighbours: the walk differs from getSingleRoundPos");
            // Counted before the duplicate check, because the reference list holds the neighbours
            // before listed cells are dropped.
            ++walked;
#endif
            // Must stay the same formula as zoneIndex; the bounds check is left out because the
            // position was tested above.
            const std::size_t at =
                static_cast<std::size_t>(column - firstColumn) * static_cast<std::size_t>(rows) +
                static_cast<std::size_t>(row - firstRow);
            assert(at == zoneIndex(pos));
            const bool listed = listMarks_[at] == mark;
            // The marks stand in for a search through both lists; debug builds still do that
            // search and compare the answers.
            assert(listed == (checkRoundMatchContainPos(createRoundMatchList, pos) ||
                              checkRoundMatchContainPos(handleRoundMatchList, pos)) &&
                   "chain neighbours: the cell marks answer otherwise than the lists");
            if (listed) {
                continue;
            }
            // Marking the cell at once keeps a later matched cell with the same neighbour from
            // listing it again.
            listMarks_[at] = mark;
            handleRoundMatchList.emplace_back(pos, MatchTypeEnum::MatchType_NormalRound, created.piecesType,
                                              0);
        }
        assert(walked == roundPosList_.size() && "chain neighbours: the walk differs from getSingleRoundPos");
    }
}

// Returns a number that no cell holds yet, so the array need not be cleared for each call: if the
// last call marked with 7, this one uses 8 and cells still holding 7 read as unlisted. Old marks
// therefore do no harm when the zone moves or changes its shape.
std::uint32_t EliminateChainRoundControl::takeListMark(std::size_t cells) {
    if (listMarks_.size() < cells) {
        listMarks_.assign(cells, 0);  // a zone larger than any before; 0 is never a mark
    }
    ++listMark_;
    // The unsigned counter goes from 4294967295 to 0, the value of unmarked cells, so the array is
    // wiped and counting restarts at 1.
    if (listMark_ == 0) {  // wrapped: old marks could match again
        std::fill(listMarks_.begin(), listMarks_.end(), 0);
        listMark_ = 1;
    }
    return listMark_;
}

// Returns the block that took the hit or stopped it, so a result does not by itself mean that
// something was matched. Null means that the cell is off the zone, not valid for matching, or
// holds no block to reach.
BlockBase* EliminateChainRoundControl::fixedPosHappenChainRoundEliminate(const HandleRoundMatch& handleRound,
                                                                         std::uint64_t matchID) {
    const std::int32_t column = handleRound.coordinate.column;
    const std::int32_t row = handleRound.coordinate.row;
    // isMatchZoneColumnRow with the overlap, in place: the zone's bounds.
    const BoardGlobals& g = level.boardGlobals();
    const bool inZone =
        column >= g.MZ_StartColumn && column <= g.MZ_EndColumn && row >= g.MZ_StartRow && row <= g.MZ_EndRow;
    assert(inZone == level.isMatchZoneColumnRow(column, row, true));
    if (!inZone || !level.isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    MatchInfoDef matchInfo(MatchTypeEnum::MatchType_NormalRound, MatchWayEnum::MatchWay_Normal);
    matchInfo.matchUUID = matchID;
    const PiecesType colour = handleRound.piecesType;

    MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* passingTop = nullptr;
    if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr) {
        // A top item that answers to this colour takes the hit itself, and nothing beneath it is
        // looked at.
        if (top->itemNeedPiecesRoundMatch(colour)) {
            matchControl.itemIntoMatchStart(*top, matchInfo);
            return top;
        }
        if (!isPassingTopItem(*top)) {
            if (top->ElementType() == MyElement::Ele_Fly) {
                // The view shows the fly fending the hit off.
                MsgBase msg(MsgDispatchType::Msg_ItemFlyParry);
                msg.commonData = top->ObjUUID();
                level.context().msgDispatch().postMsg(msg.MsgType, msg);
            }
            return top;
        }
        // The cover is only remembered for now: it is hit later, and only if what lies beneath
        // would have reacted.
        passingTop = top;
    }

    if (ItemBase* middle = items != nullptr ? items->getPiecesOrderItem() : nullptr) {
        // A middle item that does not answer to the colour blocks the hit, even when a piece that
        // would react lies in the cell.
        if (!middle->itemNeedPiecesRoundMatch(colour)) {
            return middle;
        }
        // The colour is passed on only for a middle item's hit; the other branches leave this
        // field as constructed.
        matchInfo.matchPiecesType = colour;
        // The cover takes the hit in place of the middle item, which is left alone this time.
        ItemBase* hit = passingTop != nullptr ? passingTop : middle;
        matchControl.itemIntoMatchStart(*hit, matchInfo);
        return hit;
    }

    Pieces* pieces = level.getPiecesWithPos(column, row);
    if (pieces == nullptr) {
        return nullptr;
    }
    if (!isPiecesByChainRoundEliminate(*pieces)) {
        return pieces;
    }
    // Same rule as for the middle item: the cover is hit instead of the piece, and a piece that
    // would not react leaves its cover untouched as well.
    if (passingTop != nullptr) {
        matchControl.itemIntoMatchStart(*passingTop, matchInfo);
        return passingTop;
    }
    matchControl.tryMakePiecesMatch(pieces, matchInfo);
    return pieces;
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<CreateRoundMatch>& list,
                                                           CoordinateInt pos) {
    return std::any_of(list.begin(), list.end(),
                       [&](const CreateRoundMatch& entry) { return entry.coordinate == pos; });
}

bool EliminateChainRoundControl::checkRoundMatchContainPos(const std::vector<HandleRoundMatch>& list,
                                                           CoordinateInt pos) {
    return std::any_of(list.begin(), list.end(),
                       [&](const HandleRoundMatch& entry) { return entry.coordinate == pos; });
}

// Names the piece types that break when a match happens beside them; other types stay. A jade rock
// reacts at level 1 or below, so one at level 2 is not hit from here. A piece in the middle of a
// swap is left out whatever its type.
bool EliminateChainRoundControl::isPiecesByChainRoundEliminate(const Pieces& pieces) {
    if (pieces.BeInSwapping) {
        return false;
    }
    switch (pieces.PiecesType) {
        case PiecesType::PiecesType_Liquorice:
        case PiecesType::PiecesType_Shell:
        case PiecesType::PiecesType_Coin: return true;
        case PiecesType::PiecesType_JadeRock: return pieces.ItemLevel() <= 1;
        default: return false;
    }
}

// Sizes the buffers ahead of play so that later calls need not allocate while the zone has at most
// this many cells. Calling it again with a smaller count changes nothing, and a larger zone still
// grows the marks in takeListMark.
void EliminateChainRoundControl::reserveFor(std::size_t cells) {
    handleRoundMatchList_.reserve(cells);
    roundPosList_.reserve(8);  // a cell's neighbours
    if (listMarks_.size() < cells) {
        listMarks_.assign(cells, 0);  // the zone lies inside the board
    }
}

}  // namespace m3
