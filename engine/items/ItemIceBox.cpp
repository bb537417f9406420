/*
 * Sets up a cover that blocks swapping of its piece, with score and process time from the config.
 * The constructor leaves AttachPieces unset.
 */
#include "engine/items/ItemIceBox.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemIceBox::ItemIceBox(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_IceBox, level) {
    setElementType(MyElement::Ele_IceBox);
    orderType = OrderTypeEnum::OrderType_Top;
    // Swapping is the sole restriction set here; drop and normal match keep the base defaults.
    isForbidPiecesSwap = true;
    MatchBaseScore = config().Cof_Score_ItemIceBox;
}

bool ItemIceBox::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemIceBox::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemIceBox;
}

}  // namespace m3
