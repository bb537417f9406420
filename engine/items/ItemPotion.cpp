#include "engine/items/ItemPotion.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemPotion::ItemPotion(MatchUUIDCreator& uuidCreator, ItemPotion* realityObject,
                       SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_Potion, PotionNum, realityObject, cornerType) {
    setElementType(MyElement::Ele_Potion);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemPotion;
    SortIndex = sortIndexForCorner(cornerType);
    if (isReality()) {
        createBrokenIDRecord(PotionNum);
    }
}

bool ItemPotion::itemNeedPiecesRoundMatch(PiecesType matchType) const {
    return hasPotionType(matchType);
}

bool ItemPotion::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const {
    return matchType == MatchTypeEnum::MatchType_Color && hasPotionType(piecesType);
}

float ItemPotion::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemPotion;
}

void ItemPotion::setPotionType(PiecesType p1, PiecesType p2, PiecesType p3, PiecesType p4) {
    potionTypeList = {p1, p2, p3, p4};
    if (!isReality()) {
        static_cast<ItemPotion&>(getRealityPart()).potionTypeList = potionTypeList;
    }
}

const ItemPotion::PotionTypeList& ItemPotion::getPotionTypeList() const {
    return static_cast<const ItemPotion&>(getRealityPart()).potionTypeList;
}

bool ItemPotion::hasPotionType(PiecesType piecesType) const {
    if (piecesType == PiecesType::PiecesType_None) {
        return false;
    }
    const PotionTypeList& bottles = getPotionTypeList();
    return std::find(bottles.begin(), bottles.end(), piecesType) != bottles.end();
}

std::int32_t ItemPotion::sortIndexForCorner(SquareCornerTypeEnum cornerType) {
    switch (cornerType) {
        case SquareCornerTypeEnum::SquareCorner_RightTop: return 1;
        case SquareCornerTypeEnum::SquareCorner_LeftBottom: return 2;
        case SquareCornerTypeEnum::SquareCorner_RightBottom: return 3;
        default: return 0;
    }
}

}  // namespace m3
