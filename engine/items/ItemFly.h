#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemFly: a fly over a piece, riding it as it moves: the piece cannot swap or match normally. A
// hit at level 2 or more marks it to break down (its control splits it).
class ItemFly : public ItemBase {
public:
    ItemFly(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType matchType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    bool isAttachPieces() const override { return true; }
    float itemMatchProcessTime() const override;
    // Ignores the damage. Refused while marked to break down above level 1; at level 1 or below
    // takes one level (breaking at 0); at 2 or more only marks it to break down.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    PiecesRef attachedPieces() const override { return AttachPieces; }

    // ---- Fields ----
    PiecesRef AttachPieces;      // the piece it sits on; set by the caller after placing
    bool NeedBreakDown = false;  // splits at the next settle point
};

}  // namespace m3
