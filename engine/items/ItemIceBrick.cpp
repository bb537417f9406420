/*
 * Sets up a top-layer brick that occupies its cell and holds the piece there, with score and
 * timings read from the match config. Level loss on a hit is left to ItemBase.
 */
#include "engine/items/ItemIceBrick.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemIceBrick::ItemIceBrick(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_IceBrick, level) {
    setElementType(MyElement::Ele_IceBrick);
    orderType = OrderTypeEnum::OrderType_Top;
    IsOccupyTerrain = true;
    // Drop, swap and normal match are all blocked, so the piece stays put while the brick stands.
    isForbidPiecesDrop = true;
    isForbidPiecesSwap = true;
    IsForbidPiecesNormalMatch = true;
    MatchBaseScore = config().Cof_Score_ItemIceBrick;
}

// Accepts an effect next to it for a color match alone; the piece type plays no part.
bool ItemIceBrick::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemIceBrick::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemIceBrick::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemIceBrick;
}

float ItemIceBrick::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemIceBrick;
}

}  // namespace m3
