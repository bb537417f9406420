#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemHoney: honey over the piece (or over a bear in honey): what lies below cannot drop, swap or
// match normally.
class ItemHoney : public ItemBase {
public:
    ItemHoney(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum /*matchType*/, PiecesType /*piecesType*/) const override {
        return true;
    }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
};

}  // namespace m3
