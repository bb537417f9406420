/*
 * Moves a colour bomb's strike forward each time its wait runs out, with the progress kept in
 * matchStep and checkIndex between calls. The first phase marks the aimed pieces in list order and
 * posts a message for each. After a further wait, and an optional pass that opens the pieces to
 * normal matching, the last phase gives back their locks and matches them. Pieces are looked up by
 * id again in each phase, because one may vanish or start matching between steps. Both paths that
 * complete the record also free the aimed colour.
 */
#include "engine/match/ColorMatchDelay.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

#include <utility>
#include <vector>

namespace m3 {

namespace {

using PT = PiecesType;
using match_internal::post;

}  // namespace

ColorMatchDelay::ColorMatchDelay(std::int32_t column, std::int32_t row, m3::PiecesType piecesType,
                                 std::uint64_t colorPiecesID,
                                 std::vector<RecordColorMatch> willMatchRecordList_, float timeSet,
                                 MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Color, uuidCreator),
      PiecesType(piecesType),
      ColorPiecesID(colorPiecesID),
      willMatchRecordList(std::move(willMatchRecordList_)) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Color;
}

void ColorMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto count = static_cast<std::int32_t>(willMatchRecordList.size());
    auto clearAimMark = [&] {
        // Within the class the name PiecesType means the member, so the enum is reached through
        // the PT alias. With no aimed colour there is no flag to reset.
        if (PiecesType != PT::PiecesType_None) {
            level.normalPiecesTypeColorAim[PiecesType] = false;
        }
    };

    if (matchStep == 0) {
        if (count == 0) {
            // Nothing was reachable: the bomb's colour is free again for the next colour bomb.
            clearAimMark();
            MatchComplete = true;
            return;
        }
        // With a wait above 0.001 this loop marks one record per call: three records take three
        // steps. With no such wait all three are marked in one call. DelayTime is set, not added
        // to, so a long frame never marks two records to catch up.
        while (checkIndex < count) {
            const RecordColorMatch& target = willMatchRecordList[static_cast<std::size_t>(checkIndex)];
            Pieces* pieces = level.getPiecesWithID(target.piecesID);
            if (pieces != nullptr && pieces->MatchState == MatchState::MatchState_None) {
                const std::int32_t c = pieces->Column;
                const std::int32_t r = pieces->Row;
                if (matchInfo.attackJam) {
                    control.tryCreateJamAtColumnRow(c, r, true);
                }
                const MatchItem* items = level.getItemsAtColumnRow(c, r);
                ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr;
                if (top != nullptr && top->ElementType() == MyElement::Ele_Fly) {
                    control.tryMatchFlyAtColumnRow(c, r, matchInfo);
                }
                MsgColorMatchInProcess msg;
                msg.pieces = pieces;
                // The piece counts as covered only while its top item is not matching itself. This
                // is read after the fly hit above, so it sees the state that hit left behind.
                msg.beCovered = top != nullptr && top->MatchState == MatchState::MatchState_None;
                pieces->BeColorEffectHit = true;
                msg.colorPiecesID = ColorPiecesID;
                msg.isTheLastOne = checkIndex == count - 1;
                post(level, msg);
            }
            // The index moves on even when the piece is gone or already matching, so one lost
            // target cannot stall the beam.
            ++checkIndex;
            if (checkIndex < count) {
                if (config.Cof_ColorEffectMatchEachWaitTime > 0.001f) {
                    DelayTime = config.Cof_ColorEffectMatchEachWaitTime;
                    return;
                }
                continue;
            }
            // Returning here even when the second wait is zero puts the clearing in a later call
            // than the last mark.
            matchStep = 1;
            DelayTime =
                config.Cof_ColorEffectMatchWaitTime_2 > 0.001f ? config.Cof_ColorEffectMatchWaitTime_2 : 0.0f;
            return;
        }
        return;
    }

    if (matchStep == 1 && config.Cof_ColorEffectMatchCombineEnable) {
        // One frame in which the targets may match normally first.
        for (const RecordColorMatch& target : willMatchRecordList) {
            if (Pieces* pieces = level.getPiecesWithID(target.piecesID)) {
                pieces->NormalMatchEnable = true;
            }
        }
        matchStep = 2;
        return;
    }

    // Reached with matchStep 1 when combining is off, or with 2 one step after the combining pass.
    clearedIDList.clear();
    for (const RecordColorMatch& target : willMatchRecordList) {
        Pieces* pieces = level.getPiecesWithID(target.piecesID);
        // A piece that began matching in the meantime is left to that match: its locks are not
        // touched here and its id stays out of the end message.
        if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None) {
            continue;
        }
        clearedIDList.push_back(target.piecesID);
        pieces->decreaseDropLock(1);
        pieces->decreaseSwapLock();
        if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
            pieces->decreaseBeEffectMatchLock();
        }
        pieces->NormalMatchEnable = true;
        // A piece being combined gets its locks back but is not matched here.
        if (!pieces->BeInCombining) {
            control.tryMakePiecesMatch(pieces, matchInfo);
        }
        // The match attempt may leave the piece standing; its hit mark is then taken off again.
        if (pieces->MatchState == MatchState::MatchState_None) {
            pieces->BeColorEffectHit = false;
        }
    }
    clearAimMark();
    MsgColorMatchEnd msg;
    // The message carries a pointer to the member list, so its contents last only until the list
    // is refilled or this record is destroyed.
    msg.targetPiecesIDList = &clearedIDList;
    post(level, msg);
    MatchComplete = true;
}

}  // namespace m3
