/*
 * Walks a list of pieces, one per elapsed wait, turns those that can change into the swapped
 * effect and either queues each to go off or releases it to normal play. What lies on top of a
 * piece decides between the two, together with the break-with-top setting. checkIndex carries the
 * position from one call to the next. Once the list is through, the gap for the automatic matches
 * is set on the match control, the aimed colour is freed and the record completes.
 */
#include "engine/match/ColorWithNormalEffectDelay.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

#include <utility>
#include <vector>

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using match_internal::post;

}  // namespace

// The record covers a list of pieces and has no cell of its own, hence the -1 origin; positions
// are read from each piece when its turn comes.
ColorWithNormalEffectDelay::ColorWithNormalEffectDelay(
    EffectSwapEnum effectSwapType, std::uint64_t colorPiecesID, std::vector<PiecesRef> piecesRecrodList_,
    m3::PiecesType aimPiecesType_, const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, config.Cof_EffectColorWithEffectWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_ColorWithNormalEffect, uuidCreator),
      EffectSwapType(effectSwapType),
      ColorPiecesID(colorPiecesID),
      piecesRecrodList(std::move(piecesRecrodList_)),
      aimPiecesType(aimPiecesType_) {}

void ColorWithNormalEffectDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto count = static_cast<std::int32_t>(piecesRecrodList.size());
    // With a wait between pieces above 0.001 each call handles one entry; otherwise the rest of
    // the list runs through in one call.
    while (checkIndex < count) {
        const bool last = checkIndex == count - 1;
        Pieces* pieces = piecesRecrodList[static_cast<std::size_t>(checkIndex)].get();
        // A piece that is gone (removed since it was listed) is passed over.
        if (pieces != nullptr) {
            const std::int32_t c = pieces->Column;
            const std::int32_t r = pieces->Row;
            if (matchInfo.attackJam) {
                control.tryCreateJamAtColumnRow(c, r, true);
            }
            // Without a top item that needs the effect, the piece goes off by itself. If one is
            // set off, the piece goes off only when breaking is disabled and the item's level
            // reads 0 or less after the hit. A level still at 1 keeps the piece in place.
            bool goesAlone = true;
            bool topSetOff = false;
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr;
                top != nullptr && top->itemNeedEffectMatch()) {
                control.itemIntoMatchStart(*top, MatchInfoDef(MT::MatchType_Color));
                topSetOff = true;
                goesAlone = !config.Cof_ColorWithNormalEffectBreakWithTopEle && top->ItemLevel() <= 0;
            }
            // With breaking enabled, a top item that was set off uses up the beam, and the piece
            // beneath keeps its old effect. With breaking disabled the piece is turned even if the
            // item remains above it.
            if (!(topSetOff && config.Cof_ColorWithNormalEffectBreakWithTopEle) && pieces->couldBeCombine()) {
                bool changed = true;
                switch (EffectSwapType) {
                    case ES::EffectSwap_ColorWithHor:
                    case ES::EffectSwap_ColorWithVer:
                        // Both line swaps share this draw, so the direction of the swapped line
                        // does not decide that of the turned pieces; each one draws for itself.
                        pieces->changePiecesEffect(level.RandomInt(1, 100) < 51 ? PE::PiecesEffect_Horizontal
                                                                                : PE::PiecesEffect_Vertical);
                        break;
                    case ES::EffectSwap_ColorWithBomb:
                        pieces->changePiecesEffect(PE::PiecesEffect_Bomb);
                        break;
                    case ES::EffectSwap_ColorWithFish:
                        pieces->changePiecesEffect(PE::PiecesEffect_Fish);
                        break;
                    default: changed = false; break;
                }
                // The collect call runs after the effect has changed, so the host sees the piece
                // in its new form. The host may be absent.
                if (changed && control.host() != nullptr) {
                    control.host()->tryCollectMarkWithFixedPieces(
                        *pieces, CustomMarkCollectTypeEnum::CustomMarkCollect_ColorEffectChange);
                }
            }
            // Only a piece that stays behind gets its swap and drop locks back here. One that goes
            // off is handed to the automatic match with those locks untouched by this step.
            if (goesAlone) {
                pieces->BeColorEffectHit = true;
                control.piecesIntoAutoMatch(*pieces);
            } else {
                pieces->NormalMatchEnable = true;
                pieces->decreaseSwapLock();
                pieces->decreaseDropLock(1);
                if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
                    pieces->decreaseBeEffectMatchLock();
                }
            }
            MsgColorWithNormalEffectMatchInProcess msg;
            msg.pieces = pieces;
            msg.willAutoMatch = goesAlone;
            msg.colorPiecesID = ColorPiecesID;
            msg.isTheLastOne = last;
            post(level, msg);
        }
        // Advancing before the possible return makes the next call resume at the following piece.
        // After the last piece the loop ends without another wait.
        ++checkIndex;
        if (checkIndex >= count) {
            break;
        }
        if (config.Cof_EffectColorWithEffectEachWaitTime > 0.001f) {
            DelayTime = config.Cof_EffectColorWithEffectEachWaitTime;
            return;
        }
    }
    // The turned pieces start going off after this wait.
    control._autoMatchTimeGap = config.Cof_EffectColorWithEffectWaitTime_2;
    // An empty list comes straight here once the first wait is over, so the colour is freed in
    // that case too.
    if (aimPiecesType != PT::PiecesType_None) {
        level.normalPiecesTypeColorAim[aimPiecesType] = false;
    }
    MatchComplete = true;
}

}  // namespace m3
