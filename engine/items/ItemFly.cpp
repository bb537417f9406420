/*
 * Sets up a top-order fly that takes hits in two ways, by level. From level 2 up a hit only marks
 * it for splitting; at level 1 it breaks. Neighbouring matches count only below level 2.
 */
#include "engine/items/ItemFly.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemFly::ItemFly(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Fly, level) {
    setElementType(MyElement::Ele_Fly);
    orderType = OrderTypeEnum::OrderType_Top;
    isForbidPiecesSwap = true;
    IsForbidPiecesNormalMatch = true;
    MatchBaseScore = config().Cof_Score_ItemFly;
}

bool ItemFly::itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const {
    return ItemLevel() < 2;
}

bool ItemFly::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color && ItemLevel() < 2;
}

// A marked fly is no target, since above level 1 it would refuse the hit.
bool ItemFly::isFishFirstMatchTarget() const {
    return isMatchStateNone() && !NeedBreakDown;
}

float ItemFly::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemFly;
}

bool ItemFly::itemMatchDecreaseLevel(std::int32_t /*decreaseLevel*/, const MatchInfoDef& /*matchInfo*/) {
    // At level 2 the first hit sets the mark and leaves the level alone; a second is refused until
    // the split.
    if (NeedBreakDown && ItemLevel() > 1) {
        return false;
    }
    if (ItemLevel() <= 1) {
        setItemLevel(ItemLevel() - 1);
        if (ItemLevel() < 1) {
            setItemLevel(0);
            // Starts the break directly, setting the state and its timer together.
            MatchState = MatchState::MatchState_Matching;
            MatchProcessTime = itemMatchProcessTime();
        }
    } else {
        NeedBreakDown = true;
    }
    return true;
}

}  // namespace m3
