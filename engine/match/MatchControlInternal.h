#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

// Small helpers the match control's effect and combination files and the timed effects' own
// steps share; private to engine/match.

namespace m3::match_internal {

// Lowers the record's wait by the frame; true when its next step is due now.
inline bool stepDue(MatchEffectDelay& record, float dTime) {
    record.DelayTime -= dTime;
    return record.DelayTime <= 0.0f;
}

// The items of a cell hold jam.
inline bool holdsJam(const MatchItem* items) {
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
}

// The cell's jam as the board model's element record knows it.
inline bool holdsJam(const MatchDataPool& level, CoordinateInt cell) {
    return level.getFixedElement(MyElement::Ele_Jam, cell.column, cell.row) != nullptr;
}

inline CoordinateInt cellOf(const Pieces& p) {
    return {p.Column, p.Row};
}

inline bool isLine(const Pieces& p) {
    return p.EffectType() == PiecesEffectType::PiecesEffect_Vertical ||
           p.EffectType() == PiecesEffectType::PiecesEffect_Horizontal;
}

// The fish of a fish combination, all starting at the centre.
inline void addComboFish(std::vector<FishFlyInfo>& list, PiecesType type, FishMixType mix,
                         CoordinateInt center, std::int64_t fishPiecesID) {
    FishFlyInfo& fish = list.emplace_back(type, mix, center.column, center.row);
    fish.fishPiecesID = fishPiecesID;
}

inline std::int64_t objectIdOf(const Pieces* pieces) {
    return pieces != nullptr ? static_cast<std::int64_t>(pieces->ObjUUID()) : -1;
}

template <class Msg>
void post(MatchDataPool& level, const Msg& msg) {
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3::match_internal
