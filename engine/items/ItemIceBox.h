#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemIceBox: an ice box over a piece, riding it as it moves: the piece cannot swap.
class ItemIceBox : public ItemBase {
public:
    ItemIceBox(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    bool isAttachPieces() const override { return true; }
    float itemMatchProcessTime() const override;

    PiecesRef attachedPieces() const override { return AttachPieces; }

    // ---- Fields ----
    PiecesRef AttachPieces;  // the piece it encloses; set by the caller after placing
};

}  // namespace m3
