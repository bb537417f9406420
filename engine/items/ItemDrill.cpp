/*
 * Sets up one cell of a drill, linked to the main part when one is given. Each part gets its own
 * copy of the direction and collection values passed in.
 */
#include "engine/items/ItemDrill.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemDrill::ItemDrill(MatchUUIDCreator& uuidCreator, ItemDrill* realityObject, DirectionTypeEnum directionType,
                     PiecesType collectType, std::int32_t collectCount, std::int32_t collectSort)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_Drill, 1, realityObject,
                    SquareCornerTypeEnum::SquareCorner_None) {
    setElementType(MyElement::Ele_Drill);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    DirectionType = directionType;
    // Derived once here, so a later change of DirectionType must update Direction as well.
    Direction = directionToCoordinate(directionType);
    CollectType = collectType;
    CollectCount = collectCount;
    CollectSort = collectSort;
}

float ItemDrill::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemDrill;
}

}  // namespace m3
