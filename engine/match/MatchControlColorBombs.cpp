/*
 * Chooses the pieces a colour bomb will hit, claims them with locks and queues a timed record with
 * a matching message. A swap with a plain piece goes through effectColorPiecesMatch, a swap with
 * another special piece gathers its own targets, and two colour bombs queue a record that names
 * just their two cells. isPiecesCouldAimedByColorEffect is the shared test, used both to count
 * colours for the aim and to gather targets, so the two agree on what can be hit. The locks taken
 * on targets are not released by these methods; they outlast the call while the record runs.
 */
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/ColorWithColorMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

#include <algorithm>
#include <memory>
#include <vector>

// Colour bombs: a colour bomb's beam and its aim, a colour bomb swapped with a plain piece,
// with another special piece or with another colour bomb, and their timed blasts.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::holdsJam;
using match_internal::isLine;
using match_internal::post;

// A colour bomb with a line takes plain pieces, lines and chameleons of the aim colour; with a
// fish or bomb, plain pieces, chameleons and pieces of that same effect.
bool colorWithEffectTakes(const Pieces& other, const Pieces& target) {
    // Looks at the effect alone; the caller has already compared the colour and checked that the
    // piece can be aimed at.
    const PE effect = target.EffectType();
    if (effect == PE::PiecesEffect_Gift || effect == PE::PiecesEffect_Dice) {
        return false;
    }
    if (effect == PE::PiecesEffect_None || effect == PE::PiecesEffect_Chameleon) {
        return true;
    }
    // Either direction will do: a swapped vertical line also takes horizontal ones, but not a fish
    // or a bomb.
    if (isLine(other)) {
        return effect == PE::PiecesEffect_Vertical || effect == PE::PiecesEffect_Horizontal;
    }
    return effect == other.EffectType();
}

// What a colour bomb's swap with one kind of special piece reports: the swap type for match and
// score, and the mission it counts towards.
struct ColorWithEffectKind {
    ES swapType;
    MS mission;
};

// The two line directions have their own swap types but share one mission. The default stands for
// a bomb and also catches effects not named here, so a new kind of partner needs its own case.
ColorWithEffectKind colorWithEffectKind(PE otherEffect) {
    switch (otherEffect) {
        case PE::PiecesEffect_Fish: return {ES::EffectSwap_ColorWithFish, MS::Mission_SwapColorFish};
        case PE::PiecesEffect_Vertical: return {ES::EffectSwap_ColorWithVer, MS::Mission_SwapColorHorVer};
        case PE::PiecesEffect_Horizontal: return {ES::EffectSwap_ColorWithHor, MS::Mission_SwapColorHorVer};
        default: return {ES::EffectSwap_ColorWithBomb, MS::Mission_SwapColorBomb};
    }
}

}  // namespace

// ---- A colour bomb ----

MatchEffectDelay* MatchControl::effectColorPiecesMatch(Pieces& colorPieces, PiecesType piecesType) {
    const MatchConfig& config = level.config();
    const BoardGlobals& g = level.boardGlobals();
    std::vector<RecordColorMatch> willMatchRecordList;
    // Reuses a finished blast's storage. Targets are appended without clearing, so a spare list
    // must come back empty.
    if (!spareColorTargets_.empty()) {
        willMatchRecordList = std::move(spareColorTargets_.back());
        spareColorTargets_.pop_back();
    }
    // Without an aim colour no piece is claimed, yet the blast is still queued and posted with an
    // empty list.
    if (piecesType != PT::PiecesType_None) {
        // Top row first, left to right: the order in which the beam reaches the pieces.
        for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
            for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
                Pieces* pieces = level.getPiecesWithPos(c, r);
                if (pieces == nullptr || pieces->PiecesType != piecesType ||
                    !isPiecesCouldAimedByColorEffect(pieces) || !level.isMatchValidAtColumnRow(c, r)) {
                    continue;
                }
                const MatchItem* items = level.getItemsAtColumnRow(c, r);
                // A target is noted by cell and id rather than by pointer, together with whether a
                // top-order item lay on the cell at the moment of aiming.
                willMatchRecordList.push_back(RecordColorMatch{
                    c, r, pieces->ObjUUID(), items != nullptr && items->isHaveTopOrderItem()});
                // Claimed until the blast reaches it.
                pieces->increaseDropLock(1);
                pieces->increaseSwapLock();
                // This lock makes isPiecesCouldAimedByColorEffect refuse the piece, so a later
                // colour bomb neither counts nor lists it. It is taken under a setting, so code
                // that releases it has to follow the same setting.
                if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
                    pieces->increaseBeEffectMatchLock();
                }
                pieces->NormalMatchEnable = false;
            }
        }
    }
    // Counted before the list is moved into the record, as the local list is empty afterwards. The
    // count also sets how long the bomb stays: with a need time of 0.5, waits of 0.2 and 0.3 and
    // 0.1 per target, 8 targets give 0.5 + 0.3 + 0.2 + 0.8 = 1.8.
    const std::size_t targets = willMatchRecordList.size();
    auto& blast = static_cast<ColorMatchDelay&>(queueDelayMatch(std::make_unique<ColorMatchDelay>(
        colorPieces.Column, colorPieces.Row, piecesType, colorPieces.ObjUUID(),
        std::move(willMatchRecordList), config.Cof_ColorEffectMatchWaitTime_1, level.uuidCreator())));
    if (!spareIdLists_.empty()) {
        blast.clearedIDList = std::move(spareIdLists_.back());
        spareIdLists_.pop_back();
    }
    // Room for one id per target, so the list need not grow as long as it holds no more than that.
    blast.clearedIDList.reserve(targets);
    if (holdsJam(level.getItemsAtColumnRow(colorPieces.Column, colorPieces.Row))) {
        blast.matchInfo.attackJam = true;
    }
    MsgColorMatch msg;
    msg.colorPieces = &colorPieces;
    msg.targetPiecesType = piecesType;
    // Borrows the member's storage for the post and gets it back afterwards. The record keeps its
    // own list, so the message is filled with a copy.
    msg.willMatchRecordList = std::move(colorMsgList_);
    msg.willMatchRecordList.assign(blast.willMatchRecordList.begin(), blast.willMatchRecordList.end());
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    colorMsgList_ = std::move(msg.willMatchRecordList);
    // The bomb stays on the board while its targets go one after another.
    colorPieces.MatchProcessTime = config.Cof_PiecesMatchNeedTime +
                                   (config.Cof_ColorEffectMatchWaitTime_2 +
                                    (config.Cof_ColorEffectMatchWaitTime_1 +
                                     config.Cof_ColorEffectMatchEachWaitTime * static_cast<float>(targets)));
    // The queue owns the record; the pointer is good for as long as the record stays there.
    return &blast;
}

// Counts the pieces that can be aimed at, colour by colour, and returns the colour with the most,
// or PiecesType_None if no colour that passes the filters has a piece. The counts live in a member
// that is reset at the start of the call, so results do not carry over.
PiecesType MatchControl::getColorAimPiecesType(bool excludeMission, bool onlyBaseColorType) {
    // The colours are entered once, from NormalPiecesTypeOrder, and later calls just set them to
    // zero. The set of colours therefore stays as it was at the first call.
    if (colorAimPiecesCount.empty()) {
        for (const PT type : level.NormalPiecesTypeOrder) {
            colorAimPiecesCount[type] = 0;
        }
    } else {
        for (auto& entry : colorAimPiecesCount) {
            entry.second = 0;
        }
    }
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            const Pieces* pieces = level.getPiecesWithPos(c, r);
            // Also turns down empty cells, so pieces can be dereferenced below.
            if (!isPiecesCouldAimedByColorEffect(pieces)) {
                continue;
            }
            // Colours another colour bomb already aims at keep 0.
            const bool* aimed = level.normalPiecesTypeColorAim.tryGet(pieces->PiecesType);
            if (aimed != nullptr && *aimed) {
                continue;
            }
            // A type that was not entered above has no counter and is passed over, so it can never
            // be chosen.
            if (std::int32_t* count = colorAimPiecesCount.tryGet(pieces->PiecesType)) {
                *count += 1;
            }
        }
    }
    PT chosen = PT::PiecesType_None;
    // Starting at 0 with a strict comparison keeps a colour with no pieces from winning. Counts of
    // 5, 8 and 8 pick the second colour; counts of 0 throughout leave PiecesType_None.
    std::int32_t best = 0;
    for (const auto& [type, count] : colorAimPiecesCount) {
        // Without a host there are no missions to ask about, and the filter lets the colour
        // through.
        if (excludeMission && host_ != nullptr && host_->checkPiecesTypeInMission(type)) {
            continue;
        }
        if (onlyBaseColorType && type == PT::PiecesType_Balloon) {
            continue;
        }
        if (count > best) {  // a tie keeps the earlier colour
            best = count;
            chosen = type;
        }
    }
    return chosen;
}

// Accepts null, so a board lookup can be passed in directly. The piece must be idle, neither
// swapping nor combining, free of the effect-match lock, on a valid cell and of a type that
// matches normally; the last test below is for covering items.
bool MatchControl::isPiecesCouldAimedByColorEffect(const Pieces* pieces) const {
    if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None || pieces->BeInSwapping ||
        pieces->BeInCombining || pieces->isBeEffectMatchLocked() ||
        !level.isMatchValidAtColumnRow(pieces->Column, pieces->Row) || !pieces->isCouldNormalMatchType()) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
    // A cell without items has nothing that could cover the piece.
    return items == nullptr || !items->isHaveOverCoverPieces();
}

// ---- A colour bomb swapped with a plain or a special piece ----

void MatchControl::swap_effectColorWithNormalMatch(Pieces& colorPieces, Pieces& normalPieces,
                                                   PiecesType aimPiecesType) {
    // The blast itself carries jam from the colour bomb's own cell (effectColorPiecesMatch).
    handleNormalMatchCreateJam(cellOf(colorPieces), cellOf(normalPieces));
    // The colour bomb alone enters a match here. The plain piece is hit by this blast just when
    // the scan in effectColorPiecesMatch finds it among the aim colour's pieces.
    piecesIntoMatchOfSwapEffect(colorPieces, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithNormal);
    if (host_ != nullptr) {
        host_->swapEffectGetScore(ES::EffectSwap_ColorWithNormal, &colorPieces, nullptr);
    }
    // Runs last and ends by setting the bomb's MatchProcessTime, so that value is the one that
    // stands after the swap.
    effectColorPiecesMatch(colorPieces, aimPiecesType);
}

// Gathers the aim colour's pieces behind the swapped special piece, claims them all and hands them
// to one timed record. The colour bomb is the first argument whichever piece was moved;
// effectPiecesSwapToMatch sorts that out.
void MatchControl::swap_effectColorWithEffectMatch(Pieces& colorPieces, Pieces& otherPieces,
                                                   PiecesType aimPiecesType) {
    const ColorWithEffectKind kind = colorWithEffectKind(otherPieces.EffectType());
    const bool jam = handleNormalMatchCreateJam(cellOf(colorPieces), cellOf(otherPieces));
    piecesIntoMatchOfSwapEffect(colorPieces, MT::MatchType_SwapEffect, kind.swapType);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(kind.mission, colorPieces.Column, colorPieces.Row);
        host_->swapEffectGetScore(kind.swapType, &colorPieces, nullptr);
    }

    // The swapped special piece first, then the aim colour's pieces from the top row down.
    std::vector<PiecesRef> targets;
    // Added without the tests the others must pass, so the list holds at least one piece even when
    // there is no aim colour.
    targets.emplace_back(&otherPieces);
    if (aimPiecesType != PT::PiecesType_None) {
        const BoardGlobals& g = level.boardGlobals();
        for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
            for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
                Pieces* pieces = level.getPiecesWithPos(c, r);
                // The two swapped pieces are skipped by address. otherPieces is already in the
                // list, and a second entry would lock it twice.
                if (pieces == nullptr || pieces == &colorPieces || pieces == &otherPieces ||
                    pieces->PiecesType != aimPiecesType || !isPiecesCouldAimedByColorEffect(pieces) ||
                    !colorWithEffectTakes(otherPieces, *pieces)) {
                    continue;
                }
                targets.emplace_back(pieces);
            }
        }
    }
    const MatchConfig& config = level.config();
    // The swapped special piece is claimed along with the rest, so whatever releases the targets
    // must treat it the same way.
    for (const PiecesRef& ref : targets) {
        Pieces& pieces = *ref;
        pieces.NormalMatchEnable = false;
        pieces.increaseDropLock(1);
        pieces.increaseSwapLock();
        if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
            pieces.increaseBeEffectMatchLock();
        }
    }

    MsgColorWithNormalEffectMatch msg;
    msg.colorPieces = &colorPieces;
    msg.effectPieces = &otherPieces;
    msg.targetPiecesType = aimPiecesType;
    msg.piecesRecordList.reserve(targets.size());
    // The message and the count below must be taken before the list is moved into the record.
    for (const PiecesRef& ref : targets) {
        msg.piecesRecordList.push_back(ref.get());
    }
    const auto count = static_cast<float>(targets.size());

    auto record = std::make_unique<ColorWithNormalEffectDelay>(
        kind.swapType, colorPieces.ObjUUID(), std::move(targets), aimPiecesType, config, level.uuidCreator());
    // Set while the record is still held here; after the next line the pointer is null.
    record->matchInfo.attackJam = jam;
    queueDelayMatch(std::move(record));
    post(level, msg);

    // The colour bomb stays while its targets turn; automatic matches wait until the record
    // hands the turned pieces over.
    colorPieces.MatchProcessTime =
        config.Cof_PiecesMatchNeedTime +
        (config.Cof_ColorEffectMatchWaitTime_2 +
         (config.Cof_ColorEffectMatchWaitTime_1 + config.Cof_ColorEffectMatchEachWaitTime * count));
    // Holds automatic matches back for this swap alone; effectColorPiecesMatch and the swap of two
    // colour bombs leave the gap as it is.
    _autoMatchTimeGap = 999999.0f;
}

// ---- Two colour bombs swapped together ----

void MatchControl::swap_effectColorWithEffectColorMatch(Pieces& piecesA, Pieces& piecesB) {
    const CoordinateInt cellA = cellOf(piecesA);
    const CoordinateInt cellB = cellOf(piecesB);
    const bool jam = handleNormalMatchCreateJam(cellA, cellB);
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithColor);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithColor);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapColorColor, cellA.column, cellA.row);
        host_->swapEffectGetScore(ES::EffectSwap_ColorWithColor, &piecesA, &piecesB);
    }
    // matchInfo belongs to the base record, so the returned reference needs no cast here. The
    // record gets the two cells and a wait time, with no list of targets.
    MatchEffectDelay& record = queueDelayMatch(std::make_unique<ColorWithColorMatchDelay>(
        cellA.column, cellA.row, cellB.column, cellB.row, level.config().Cof_ColorWithColorMatchWaitTime,
        level.uuidCreator()));
    record.matchInfo.attackJam = jam;

    MsgColorWithColorMatch msg;
    // The message names the two pieces and carries no cells, so a listener has to read positions
    // from the pieces.
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    post(level, msg);
}

}  // namespace m3
