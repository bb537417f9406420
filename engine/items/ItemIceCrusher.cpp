/*
 * Builds the head and tail cells of a crusher and funnels every hit into the head. The head owns
 * the level and the record of match ids, so one match that touches several cells counts once. A
 * hit here just lowers the level; RemainIceCount is not touched, and the two may differ until the
 * tail has been crushed down.
 */
#include "engine/items/ItemIceCrusher.h"

#include "engine/core/MatchConfig.h"

#include <algorithm>
#include <cstddef>

namespace m3 {

namespace {
// Limits the room reserved up front, not the level itself.
constexpr std::int32_t kMaxRecordRoom = 64;
}  // namespace

ItemIceCrusher::ItemIceCrusher(MatchUUIDCreator& uuidCreator, ItemIceCrusher* realityIceCrusher,
                               DirectionTypeEnum directionType, std::int32_t level)
    : ItemMultiLink(uuidCreator, ItemTypeEnum::ItemType_IceCrusher, level, realityIceCrusher,
                    SquareCornerTypeEnum::SquareCorner_None) {
    setElementType(MyElement::Ele_IceCrusher);
    orderType = OrderTypeEnum::OrderType_Pieces;
    IsOccupyTerrain = true;
    MatchBaseScore = config().Cof_Score_Common;
    DirectionType = directionType;
    Direction = directionToCoordinate(directionType);
    // Tail cells skip this, because their hits are forwarded and never consult a record of their
    // own.
    if (isReality()) {
        RemainIceCount = level;
        // Room for one id per level; capped so a bad level value cannot claim memory (the record
        // grows past its room if ever asked).
        createBrokenIDRecord(static_cast<std::size_t>(std::clamp(level, 0, kMaxRecordRoom)));
    }
}

bool ItemIceCrusher::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType /*piecesType*/) const {
    return matchType == MatchTypeEnum::MatchType_Color;
}

float ItemIceCrusher::itemMatchProcessTime() const {
    return config().Cof_MatchTime_ItemIceCrusher;
}

bool ItemIceCrusher::itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) {
    if (!isReality()) {
        return getRealityPart().itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    }
    if (ItemLevel() < 1) {
        return false;
    }
    // Id 0 means no id, so such hits are never filtered as repeats. With id 7 on the head and two
    // tail cells, the first call takes levels and the other two return false.
    if (matchInfo.matchUUID != 0) {
        if (checkBrokenIDRepeat(matchInfo.matchUUID)) {
            return false;
        }
        recordBrokenID(matchInfo.matchUUID);
    }
    setItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    return true;
}

}  // namespace m3
