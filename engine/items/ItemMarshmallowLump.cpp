/*
 * Sets up a bottom-layer lump with score and recover time from the config; hits are handled by
 * ItemBase.
 */
#include "engine/items/ItemMarshmallowLump.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemMarshmallowLump::ItemMarshmallowLump(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Marshmallow_Lump, level) {
    setElementType(MyElement::Ele_Marshmallow_Lump);
    orderType = OrderTypeEnum::OrderType_Bottom;
    EnableWithTransBoard = true;
    // The score setting is shared with the net, while each of the two has its own time setting.
    MatchBaseScore = config().Cof_Score_ItemMarshmallow;
}

bool ItemMarshmallowLump::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemMarshmallowLump::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemMarshmallow_Lump;
}

}  // namespace m3
