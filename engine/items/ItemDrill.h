#pragma once

#include "engine/items/DirectionTypeEnum.h"
#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemDrill: one of the two cells of a drill pointing in DirectionType (the main part and its tip
// one step along it). It collects matched pieces of CollectType and, full, bores through the board
// (its control does that). Nothing else hits it.
class ItemDrill : public ItemMultiLink {
public:
    // realityObject: the main part, or null for the main part itself.
    ItemDrill(MatchUUIDCreator& uuidCreator, ItemDrill* realityObject, DirectionTypeEnum directionType,
              PiecesType collectType, std::int32_t collectCount, std::int32_t collectSort);

    // ---- Answers ----
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;

    // ---- Fields ----
    DirectionTypeEnum DirectionType = DirectionTypeEnum::Direction_None;
    CoordinateInt Direction{0, 0};                             // cell step of DirectionType
    m3::PiecesType CollectType = PiecesType::PiecesType_None;  // the colour it collects
    std::int32_t CollectCount = 0;                             // pieces still to collect
    std::int32_t CollectSort = 0;  // rank among drills that could take the same piece
};

}  // namespace m3
