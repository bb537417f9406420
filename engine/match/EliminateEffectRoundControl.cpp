/*
 * Turns the frame's list of effect strikes into neighbour hits in two passes: the first gathers
 * the cells around each record into one list without duplicates, the second hits the gathered
 * cells in turn. Gathering ends before the first hit, so the hits cannot change which cells were
 * chosen. The single-cell hit works down through the cell's layers, from the top item to the
 * pieces-layer item to the piece, and hands whatever takes the hit to the match control. The
 * caller's record list is emptied at the end, so a record is served once.
 */
#include "engine/match/EliminateEffectRoundControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/MatchConfig.h"
#include "engine/match/MatchControl.h"

#include <algorithm>

namespace m3 {

namespace {

// Covers that let a neighbour hit through to what lies beneath them.
bool effectPassesTopItem(const ItemBase& item) {
    const MyElement kind = item.ElementType();
    return kind == MyElement::Ele_Vine || kind == MyElement::Ele_Marshmallow_Net ||
           kind == MyElement::Ele_IceBox;
}

}  // namespace

EliminateEffectRoundControl::EliminateEffectRoundControl(MatchDataPool& level_, MatchControl& matchControl_)
    : level(level_), matchControl(matchControl_) {}

void EliminateEffectRoundControl::handleEffectRoundEliminate(
    std::vector<EffectRoundRecord>& effectRoundRecordList) {
    if (effectRoundRecordList.empty()) {
        return;
    }
    const auto hadEffectMatch = static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch);
    handleRoundMatchList_.clear();
    for (const EffectRoundRecord& record : effectRoundRecordList) {
        tempCoordinateList.clear();
        const CoordinateInt pos(record.column, record.row);
        // A line blast strikes its own line itself: only the cells across it are neighbours.
        if (record.matchType == MatchTypeEnum::MatchType_Horizontal) {
            level.getSingleTopDownPos(pos, tempCoordinateList, level.ExistFenceThisRound);
        } else if (record.matchType == MatchTypeEnum::MatchType_Vertical) {
            level.getSingleLeftRightPos(pos, tempCoordinateList, level.ExistFenceThisRound);
        } else {
            level.getSingleRoundPos(pos, tempCoordinateList, level.ExistFenceThisRound);
        }
        for (const CoordinateInt& cell : tempCoordinateList) {
            // The zone test stands first: the chain of || stops there, so the later queries are
            // not asked about a cell outside the zone.
            if (!level.isMatchZoneColumnRow(cell.column, cell.row, true) ||
                !level.isMatchValidAtColumnRow(cell.column, cell.row) ||
                !level.isExistTileAtColumnRow(cell.column, cell.row) ||
                matchControl.getCBMatchTagExist(cell.column, cell.row, hadEffectMatch)) {
                continue;
            }
            // Keeps the list at one entry per cell, and so one hit per cell. Records at (3, 5) and
            // (5, 5) that both reach (4, 5) give a single entry, made by the first of them.
            auto listed =
                std::find_if(handleRoundMatchList_.begin(), handleRoundMatchList_.end(),
                             [&](const HandleRoundMatch& entry) { return entry.coordinate == cell; });
            if (listed != handleRoundMatchList_.end()) {
                // A colour hit wins a shared cell; other kinds keep the first.
                if (record.matchType == MatchTypeEnum::MatchType_Color) {
                    // Only the kind and the colour change hands: the entry keeps its place in the
                    // list and the matchUUID of the record that listed it. A later colour record
                    // also replaces an earlier colour.
                    listed->matchType = MatchTypeEnum::MatchType_Color;
                    listed->piecesType = record.piecesType;
                }
                continue;
            }
            handleRoundMatchList_.emplace_back(cell, record.matchType, record.piecesType, record.matchUUID);
        }
    }

    const bool enhanceColour = level.config().Cof_EnhanceColourEffectRoundMatch;
    // Neighbour hits are not effect hits themselves: they record nothing on the list.
    for (std::size_t i = 0; i < handleRoundMatchList_.size(); ++i) {
        // A copy, so the arguments do not refer into the member list while the hit runs other
        // code.
        const HandleRoundMatch entry = handleRoundMatchList_[i];
        const MatchTypeEnum type = enhanceColour ? entry.matchType : MatchTypeEnum::MatchType_None;
        fixedPosHappenEffectRoundEliminate(entry.coordinate.column, entry.coordinate.row, type,
                                           entry.piecesType, entry.matchUUID);
    }
    // Comes after the hits, so a record added to the list while they ran would be dropped too.
    effectRoundRecordList.clear();
}

// Asks the layers from the top down and stops at the first one that takes or blocks the hit. A
// non-null result does not prove a hit, since a blocker is returned as well.
BlockBase* EliminateEffectRoundControl::fixedPosHappenEffectRoundEliminate(std::int32_t column,
                                                                           std::int32_t row,
                                                                           MatchTypeEnum matchType,
                                                                           PiecesType piecesType,
                                                                           std::uint64_t matchUUID) {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return nullptr;
    }
    MatchInfoDef matchInfo(MatchTypeEnum::MatchType_EffectRound);
    matchInfo.matchPiecesType = piecesType;
    matchInfo.matchUUID = matchUUID;

    // A null stack means no items here; the piece is still asked.
    MatchItem* items = level.getItemsAtColumnRow(column, row);
    ItemBase* passingTop = nullptr;
    if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr) {
        if (top->itemNeedEffectRoundMatch(matchType, piecesType)) {
            matchControl.itemIntoMatchStart(*top, matchInfo);
            return top;
        }
        if (!effectPassesTopItem(*top)) {
            return top;
        }
        passingTop = top;
    }

    ItemBase* middle = items != nullptr ? items->getPiecesOrderItem() : nullptr;
    if (middle == nullptr) {
        Pieces* pieces = level.getPiecesWithPos(column, row);
        if (pieces != nullptr && pieces->needEffectRoundMatch(matchType)) {
            return matchControl.tryMakePiecesMatch(pieces, matchInfo);
        }
        return nullptr;
    }
    if (!middle->itemNeedEffectRoundMatch(matchType, piecesType)) {
        return middle;
    }
    // The middle item's need decides, but a cover the hit came through is what gets set off. With
    // a vine over such an item the vine goes into its match and the item beneath is not touched by
    // this hit.
    ItemBase* hit = passingTop != nullptr ? passingTop : middle;
    matchControl.itemIntoMatchStart(*hit, matchInfo);
    return hit;
}

void EliminateEffectRoundControl::reserveFor(std::size_t cells) {
    // Enough for the largest case, since a cell is listed once.
    handleRoundMatchList_.reserve(cells);
    tempCoordinateList.reserve(8);  // a cell's neighbours
}

}  // namespace m3
