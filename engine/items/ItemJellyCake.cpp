/*
 * Sets up one cell of the cake, which takes hits and counts levels apart from its neighbours. The
 * match questions all depend on the cell's own level, so a used-up cell stops asking for hits
 * while the others go on. Hits are not forwarded to the main part.
 */
#include "engine/items/ItemJellyCake.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

ItemJellyCake::ItemJellyCake(MatchUUIDCreator& uuidCreator, ItemJellyCake* belongJellyCake,
                             SquareCornerTypeEnum cornerType)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_JellyCake, 2, belongJellyCake, cornerType) {
    // The 2 passed to the base above is this cell's level; a full cake therefore needs eight
    // levels of damage.
    setElementType(MyElement::Ele_JellyCake);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemJellyCake;
}

bool ItemJellyCake::itemNeedEffectMatch() const {
    return ItemLevel() > 0;
}

bool ItemJellyCake::itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const {
    return ItemLevel() > 0;
}

bool ItemJellyCake::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return ItemLevel() > 0 && matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemJellyCake::isFishFirstMatchTarget() const {
    return ItemLevel() > 0;
}

float ItemJellyCake::itemMatchRecoverTime() const {
    return config().Cof_MatchRecoverTime_JellyCake;
}

bool ItemJellyCake::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& /*matchInfo*/) {
    if (ItemLevel() < 1) {
        return false;
    }
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    // Reacts even when the hit brings the cell to 0: from level 2, two hits of 1 give two
    // reactions and a third is refused.
    itemIntoMatchRecover();
    return true;
}

}  // namespace m3
