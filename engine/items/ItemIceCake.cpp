/*
 * Sets up a bottom-layer ice item and reads its score and timings from the match config. It sets
 * no forbid flag, so the piece above keeps its freedom.
 */
#include "engine/items/ItemIceCake.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemIceCake::ItemIceCake(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_IceCake, level) {
    setElementType(MyElement::Ele_Ice);
    orderType = OrderTypeEnum::OrderType_Bottom;
    MatchBaseScore = config().Cof_Score_ItemIceCake;
}

float ItemIceCake::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemIceCake;
}

float ItemIceCake::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemIceCake;
}

}  // namespace m3
