/*
 * Sets up a vine as a top-layer item that forbids its piece to drop or swap, and lets it be a
 * fish's first target only while its match state is none; one setting gives both match times.
 */
#include "engine/items/ItemVine.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemVine::ItemVine(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Vine, level) {
    setElementType(MyElement::Ele_Vine);
    orderType = OrderTypeEnum::OrderType_Top;
    isForbidPiecesDrop = true;
    isForbidPiecesSwap = true;
    MatchBaseScore = config().Cof_Score_ItemVine;
}

bool ItemVine::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemVine::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemVine;
}

float ItemVine::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemVine;
}

}  // namespace m3
