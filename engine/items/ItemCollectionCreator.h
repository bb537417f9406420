#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemCollectionCreator: one cell of a 2x2 machine that charges under hits and, charged at level 1,
// turns a piece into a collectable (its control does that) until it has made its count.
class ItemCollectionCreator : public ItemMultiLink {
public:
    // realityObject: the left-top part, or null for it; level: collectables to make in all.
    ItemCollectionCreator(MatchUUIDCreator& uuidCreator, ItemCollectionCreator* realityObject,
                          std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // A part forwards to the main part, which refuses below level 2 (charged) and takes the levels,
    // not below 1; then it reacts.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    static constexpr std::int32_t CC_Max_Level = 4;  // level of an uncharged creator
    // The main part's count, from any part.
    std::int32_t getRemainCollectionCreateNum() const;
    void setRemainCollectionCreateNum(std::int32_t num);

    // ---- Fields ----
    std::int32_t remainCollectionCreateNum = 0;  // main part: collectables still to make
};

}  // namespace m3
