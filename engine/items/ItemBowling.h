#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemBowling: one cell of a 2x2 bowling set: the first hit opens its door, then six hits of
// different matches knock it down. All cells share the main part's level and state.
class ItemBowling : public ItemMultiLink {
public:
    // realityObject: the left-top part, or null for the left-top part itself.
    ItemBowling(MatchUUIDCreator& uuidCreator, ItemBowling* realityObject, SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType matchType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    // A part forwards to the main part. A closed door opens first (a hit of damage 1 ends there);
    // then one level per match id, at 0 every part starts matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    static constexpr std::int32_t BowlingNum = 6;  // pins: the level it starts at
    bool isDoorOpened() const;                     // the main part's door, from any part

    // ---- Fields ----
    bool doorOpen = false;  // main part: the first hit opened it
};

}  // namespace m3
