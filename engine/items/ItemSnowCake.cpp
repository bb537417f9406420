/*
 * Sets up a snow cake with its score and times from the config, and answers which effects and fish
 * may pick it; the hit itself is left to the base class.
 */
#include "engine/items/ItemSnowCake.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemSnowCake::ItemSnowCake(MatchUUIDCreator& uuidCreator, std::int32_t level)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_Snow, level) {
    setElementType(MyElement::Ele_Snow);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemSnowCake;
}

bool ItemSnowCake::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

bool ItemSnowCake::isFishFirstMatchTarget() const {
    // Once a match state is set, fish no longer prefer it.
    return isMatchStateNone();
}

float ItemSnowCake::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemSnowCake;
}

float ItemSnowCake::itemMatchRecoverTime() const {
    // Shares the match time's config value, so tuning one changes both.
    return config().Cof_MatchTime_ItemSnowCake;
}

}  // namespace m3
