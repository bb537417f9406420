/*
 * Sets up a top-layer net that pins the piece below, with score and process time from the config.
 * Hits are handled by ItemBase.
 */
#include "engine/items/ItemMarshmallowNet.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMarshmallowNet::ItemMarshmallowNet(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Marshmallow_Net, level) {
    setElementType(MyElement::Ele_Marshmallow_Net);
    orderType = OrderTypeEnum::OrderType_Top;
    EnableWithTransBoard = true;
    // Drop and swap are blocked, but the normal match flag is left alone, so this code does not
    // bar the piece from matching.
    isForbidPiecesDrop = true;
    isForbidPiecesSwap = true;
    MatchBaseScore = config().Cof_Score_ItemMarshmallow;
}

bool ItemMarshmallowNet::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemMarshmallowNet::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemMarshmallow_Net;
}

}  // namespace m3
