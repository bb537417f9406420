#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemColourStone: a stone in the place of a piece that neighbouring matches of its own colour
// wear down.
class ItemColourStone : public ItemBase {
public:
    ItemColourStone(MatchUUIDCreator& uuidCreator, std::int32_t level, PiecesType matchPiecesType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType matchType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;

    // ---- Fields ----
    m3::PiecesType MatchPiecesType = PiecesType::PiecesType_None;  // the colour it asks for
};

}  // namespace m3
