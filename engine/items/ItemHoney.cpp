/*
 * Sets the flags that make this cover block the piece below, and reads its timings from the match
 * config. The level countdown is left to ItemBase.
 */
#include "engine/items/ItemHoney.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemHoney::ItemHoney(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Honey, level) {
    setElementType(MyElement::Ele_Honey);
    orderType = OrderTypeEnum::OrderType_Top;
    IsOccupyTerrain = true;
    EnableWithTransBoard = true;
    // These three flags work together: dropping one would free the piece for that action while the
    // cover is still there.
    isForbidPiecesDrop = true;
    isForbidPiecesSwap = true;
    IsForbidPiecesNormalMatch = true;
}

bool ItemHoney::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemHoney::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemHoney;
}

float ItemHoney::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemHoney;
}

}  // namespace m3
