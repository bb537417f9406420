/*
 * Turns a bomb going off, or a bomb swapped with a line or with another bomb, into a timed record
 * on the match queue and a message that describes it. The methods work out the affected cells,
 * hand the record to queueDelayMatch and go on filling it through the reference they get back,
 * lock drops and then post the message. The two swap methods first settle jam between the cells,
 * put both pieces into their swap match and report mission and score if there is a host. Cell
 * lists are recycled through spareCellLists_, so their storage passes from old records to new
 * ones.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

// Bombs: a bomb piece's blast and the bomb prop's, which share one procedure; a bomb swapped
// with a line or with another bomb, and their timed blasts.

namespace m3 {

namespace {

using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::holdsJam;
using match_internal::post;

}  // namespace

// ---- A bomb piece and the bomb prop ----

BombMatchDelay* MatchControl::effectBombPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow) {
    const MatchConfig& config = level.config();
    auto made = std::make_unique<BombMatchDelay>(beginColumn, beginRow, config.Cof_BombMatchWaitTime_1,
                                                 level.uuidCreator());
    // Takes over the storage of a finished list to save an allocation. The loop below appends
    // without clearing, so lists put into spareCellLists_ must already be empty.
    if (!spareCellLists_.empty()) {
        made->bombMatchList = std::move(spareCellLists_.back());
        spareCellLists_.pop_back();
    }
    // The queue owns the record from here on and made is null after the move, so later steps use
    // the returned reference. The cast relies on queueDelayMatch returning the record it was just
    // given.
    auto& bomb = static_cast<BombMatchDelay&>(queueDelayMatch(std::move(made)));
    lockDropAtColumnRow(beginColumn, beginRow);
    // With another handle type the list stays as it is, but the record is still queued and the
    // message still posted.
    if (config.Cof_BombMatchHandleType == 1) {
        // The range is a flat list of column and row offsets in pairs. From cell (4, 5), the
        // values 0, 1, -1, 0 give (4, 6) and then (3, 5). The i + 1 test drops an unpaired last
        // value.
        const std::vector<int>& range = config.Cof_Match_Bomb_Range;
        for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
            const std::int32_t c = beginColumn + range[i];
            const std::int32_t r = beginRow + range[i + 1];
            // The zone test comes first, so the two later lookups run just for cells inside the
            // match zone.
            if (level.isMatchZoneColumnRow(c, r, true) && level.isMatchValidAtColumnRow(c, r) &&
                level.isExistTileAtColumnRow(c, r)) {
                bomb.bombMatchList.emplace_back(c, r);
            }
        }
    }
    const MatchItem* items = level.getItemsAtColumnRow(beginColumn, beginRow);
    // items is dereferenced below without a test of its own, so this relies on holdsJam being
    // false for null.
    if (holdsJam(items)) {
        const Pieces* pieces = level.getPiecesWithPos(beginColumn, beginRow);
        // The blast carries jam unless the piece or an item on its cell breaks the spread. A cell
        // without a piece counts as not breaking it.
        bomb.matchInfo.attackJam =
            !(pieces != nullptr && pieces->isBreakJamSpread()) && !items->isHaveBreakJamSpread();
    }
    MsgBombMatch msg;
    msg.centerColumn = beginColumn;
    msg.centerRow = beginRow;
    // Lends the member's storage to the message and takes it back after the post, so repeated
    // blasts need not allocate. The cells are copied because the record keeps its own list. A
    // listener that needs the cells later must copy them, as the list leaves the message once
    // postMsg returns.
    msg.bombMatchList = std::move(bombMsgList_);
    msg.bombMatchList.assign(bomb.bombMatchList.begin(), bomb.bombMatchList.end());
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    bombMsgList_ = std::move(msg.bombMatchList);
    return &bomb;
}

// ---- A bomb swapped with a line ----

void MatchControl::swap_effectBombWithHorVerMatch(Pieces& bombPieces, Pieces& otherPieces,
                                                  Pieces& centerPieces) {
    // The centre is recognised by address, so centerPieces must be one of the two swapped pieces.
    // effectPiecesSwapToMatch passes the swap's piece A, which may be the bomb or the line.
    Pieces& other = &centerPieces == &bombPieces ? otherPieces : bombPieces;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    handleNormalMatchCreateJam(cellOf(bombPieces), cellOf(otherPieces));
    piecesIntoMatchOfSwapEffect(bombPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    piecesIntoMatchOfSwapEffect(otherPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombHorVer, bombPieces.Column, bombPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithLine, &bombPieces, &otherPieces);
    }
    auto& record =
        static_cast<BombWithLineMatchDelay&>(queueDelayMatch(std::make_unique<BombWithLineMatchDelay>(
            center.column, center.row, partner.column, partner.row, level.config(), level.uuidCreator())));
    // The 3 x 3 block, listed whether or not its cells exist; only those in the zone are locked.
    static constexpr std::array<CoordinateInt, 9> kBlock{
        {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}}};
    if (!spareCellLists_.empty()) {
        record.centerRoundPosList = std::move(spareCellLists_.back());
        spareCellLists_.pop_back();
    }
    // Room for nine cells up front; a recycled list that is already large enough is left alone.
    record.centerRoundPosList.reserve(kBlock.size());
    // For a centre at (4, 4) this lists columns 3 to 5 in rows 3 to 5, the centre first.
    for (const CoordinateInt& offset : kBlock) {
        record.centerRoundPosList.emplace_back(center.column + offset.column, center.row + offset.row);
    }
    for (const CoordinateInt& cell : record.centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            lockDropAtColumnRow(cell.column, cell.row);
        }
    }

    MsgBombWithLineMatch msg;
    msg.bombPieces = &bombPieces;
    msg.linePieces = &otherPieces;
    msg.centerPieces = &centerPieces;
    msg.centerColumn = center.column;
    msg.centerRow = center.row;
    // The ids are read from the record, so it has to exist before the message is filled. Listeners
    // then name the parts of the blast by the same ids as the record.
    msg.left_1_id = record.left_1_id;
    msg.left_2_id = record.left_2_id;
    msg.left_3_id = record.left_3_id;
    msg.right_1_id = record.right_1_id;
    msg.right_2_id = record.right_2_id;
    msg.right_3_id = record.right_3_id;
    msg.top_1_id = record.top_1_id;
    msg.top_2_id = record.top_2_id;
    msg.top_3_id = record.top_3_id;
    msg.bottom_1_id = record.bottom_1_id;
    msg.bottom_2_id = record.bottom_2_id;
    msg.bottom_3_id = record.bottom_3_id;
    post(level, msg);
}

// ---- Two bombs swapped together ----

void MatchControl::swap_effectBombWithBombMatch(Pieces& piecesA, Pieces& piecesB) {
    // Piece A's cell is the centre of the blast, so the order of the arguments matters. Mission
    // credit and the message's centre use it too.
    const CoordinateInt cellA = cellOf(piecesA);
    const CoordinateInt cellB = cellOf(piecesB);
    // Kept until the record exists, which takes it as attackJam further down.
    const bool jam = handleNormalMatchCreateJam(cellA, cellB);
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombBomb, cellA.column, cellA.row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithBomb, &piecesA, &piecesB);
    }
    const MatchConfig& config = level.config();
    auto& record = static_cast<BombWithBombMatchDelay&>(queueDelayMatch(
        std::make_unique<BombWithBombMatchDelay>(cellA.column, cellA.row, cellB.column, cellB.row,
                                                 config.Cof_BombWithBombWaitTime_1, level.uuidCreator())));
    record.matchInfo.attackJam = jam;
    if (config.Cof_BombWithBombHandleType == 1) {
        const std::vector<int>& range = config.Cof_Match_BombWithBomb_Range;
        for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
            const CoordinateInt cell(cellA.column + range[i], cellA.row + range[i + 1]);
            // The partner's cell is left out because that bomb is already in its own match. With A
            // at (4, 4) and B at (5, 4), the offset 1, 0 is skipped. A's cell has no such test and
            // is listed if the range holds 0, 0 and the other tests pass.
            if (cell == cellB || !level.isMatchZoneColumnRow(cell.column, cell.row, true) ||
                level.isUnderCurtain(cell.column, cell.row) ||
                !level.isExistTileAtColumnRow(cell.column, cell.row)) {
                continue;
            }
            record.bombMatchList.push_back(cell);
        }
    }
    // Both swapped cells are locked whatever the range lists, even when the handle type leaves the
    // list empty.
    lockDropAtColumnRow(cellB.column, cellB.row);
    lockDropAtColumnRow(cellA.column, cellA.row);

    MsgBombWithBombMatch msg;
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    msg.centerColumn = cellA.column;
    msg.centerRow = cellA.row;
    // A copy, since the record still needs its list after the message is gone.
    msg.bombMatchList = record.bombMatchList;
    post(level, msg);
}

}  // namespace m3
