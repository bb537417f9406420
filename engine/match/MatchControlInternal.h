#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <initializer_list>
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

// The start of a swapped fish combination's step: the swapped pieces still on the board go off
// as the combination (briefly), then msg, the combination's step 2, is posted.
template <class Msg>
void setOffSwappedPieces(MatchControl& control, std::initializer_list<Pieces*> swapped, EffectSwapEnum swap,
                         Msg& msg) {
    for (Pieces* pieces : swapped) {
        if (pieces != nullptr) {
            control.piecesIntoMatchOfSwapEffect(*pieces, MatchTypeEnum::MatchType_SwapEffect, swap);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    msg.matchStep = 2;
    post(control.getLevel(), msg);
}

// The flight of a fish swapped with a line or a bomb: its own fish (mix), a plain one more on a
// double-fish level, launched after the hit around the centre (roundMix).
inline void launchFishOfCombination(MatchControl& control, CoordinateInt center, const Pieces* fish,
                                    FishMixType mix, FishMixType roundMix) {
    const PiecesType type = fish != nullptr ? fish->PiecesType : PiecesType::PiecesType_None;
    std::vector<FishFlyInfo>& fishList = control.comboFlightList();
    addComboFish(fishList, type, mix, center, objectIdOf(fish));
    if (control.getLevel().DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = control.fishRoundMatch(center.column, center.row, roundMix);
    control.strikeFishFly(fishList, round);
}

}  // namespace m3::match_internal
