/*
 * Sets up a stone tied to one colour, fixed at construction, and filters neighbouring hits by it.
 * Both round-match answers compare against MatchPiecesType, while the direct effect answer ignores
 * colour.
 */
#include "engine/items/ItemColourStone.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

ItemColourStone::ItemColourStone(MatchUUIDCreator& uuidCreator, std::int32_t level,
                                 PiecesType matchPiecesType)
    : ItemBase(uuidCreator, ItemTypeEnum::ItemType_ColourStone, level) {
    setElementType(MyElement::Ele_ColourStone);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_ItemColourStone;
    MatchPiecesType = matchPiecesType;
}

bool ItemColourStone::itemNeedPiecesRoundMatch(PiecesType matchType) const {
    return matchType == MatchPiecesType;
}

// Both conditions must hold: a colour effect of another colour is turned away, and so is a
// matching colour arriving with a different match type.
bool ItemColourStone::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const {
    return matchType == MatchTypeEnum::MatchType_Color && piecesType == MatchPiecesType;
}

bool ItemColourStone::isFishFirstMatchTarget() const {
    return isMatchStateNone();
}

float ItemColourStone::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemColourStone;
}

float ItemColourStone::itemMatchRecoverTime() const {
    return config().Cof_MatchTime_ItemColourStone;
}

}  // namespace m3
