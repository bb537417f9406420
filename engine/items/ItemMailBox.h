#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemMailBox: a mission collector that never wears out; closed once its mission is met.
class ItemMailBox : public ItemBase {
public:
    ItemMailBox(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // Refused when closed; otherwise accepted and the level never changes.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // ---- Fields ----
    bool IsClosed = false;  // retired: takes no more hits
};

}  // namespace m3
