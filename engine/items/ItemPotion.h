#pragma once

#include "engine/items/ItemMultiLink.h"

#include <array>
#include <cstdint>

namespace m3 {

// ItemPotion: one cell of a 2x2 potion with four coloured bottles that matches of those colours
// empty. All cells share the main part's level (one per bottle) and state.
class ItemPotion : public ItemMultiLink {
public:
    // realityObject: the left-top part, or null for the left-top part itself.
    ItemPotion(MatchUUIDCreator& uuidCreator, ItemPotion* realityObject, SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType matchType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    // The hit aims at this part's bottle and is applied on the main part: refused below level 1
    // or for a match id already recorded; takes the levels and empties the bottle the hit's
    // colour picks (every bottle when the damage goes below 0); at 0 every part starts matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;
    // Empties one bottle of the main part. A coloured hit empties the aimed bottle when it holds
    // that colour, else the first bottle that does, else none. A colourless hit empties the aimed
    // bottle, or when it is empty the first full one from a start drawn on the board stream.
    void eliminatePotion(PiecesType matchPiecesType, std::int32_t targetIndex);

    static constexpr std::int32_t PotionNum = 4;  // bottles: the level it starts at
    using PotionTypeList = std::array<PiecesType, PotionNum>;

    // Stores the four bottle colours here and on the main part.
    void setPotionType(PiecesType p1, PiecesType p2, PiecesType p3, PiecesType p4);
    // The main part's bottles, indexed by a part's SortIndex; PiecesType_None is an empty bottle.
    const PotionTypeList& getPotionTypeList() const;
    bool hasPotionType(PiecesType piecesType) const;  // a bottle holds that colour (never None)
    // Bottle index of a corner in reading order: left-top 0, right-top 1, left-bottom 2,
    // right-bottom 3; 0 for no corner.
    static std::int32_t sortIndexForCorner(SquareCornerTypeEnum cornerType);

    // ---- Fields ----
    PotionTypeList potionTypeList{};  // main part: the bottle colours
    std::int32_t SortIndex = 0;       // this part's bottle
};

}  // namespace m3
