#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemLamp: a one-cell obstacle that gains a level again when left alone (its control does that).
class ItemLamp : public ItemBase {
public:
    ItemLamp(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // The base hit, and a lamp that survives it waits two settle checks before it may gain a level.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // ---- Upgrade ----
    std::int32_t getRecoverCountDown() const { return RecoverCountDown; }
    void decreaseRecoverCountDown();  // by 1 while above 0
    void resetRecoverCountDown() { RecoverCountDown = 1; }
    bool tryUpgrade();  // +1 level; refused above level 1

    // ---- Fields ----
    std::int32_t RecoverCountDown = 1;  // settle checks still to pass before it may gain a level
};

}  // namespace m3
