#pragma once

#include "engine/board/OrderedMap.h"
#include "engine/items/DropElementTypeEnum.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

// ElementDropExitData: how a spawner (or every spawner, as a default) creates one kind of
// dropped element: the gap range between two, a maximum, and the weights of its levels.
struct ElementDropExitData {
    std::int32_t minCreateGap = 0;
    std::int32_t maxCreateGap = 0;
    std::int32_t maxCreateNum = 0;  // 0 or less: no maximum
    // (key, weight): a level for obstacle kinds, a PiecesEffectType value for special pieces.
    std::vector<std::pair<std::int32_t, std::int32_t>> levelProbability;
};

// ElementDropControlData: the level's spawn rule of one kind of dropped element.
struct ElementDropControlData {
    explicit ElementDropControlData(DropElementTypeEnum dropType_ = DropElementTypeEnum::DropElementType_None)
        : dropType(dropType_) {}
    ElementDropControlData(DropElementTypeEnum dropType_, std::int32_t minNumOnChessboard_,
                           std::int32_t minCreateGap, std::int32_t maxCreateGap)
        : dropType(dropType_), minNumOnChessboard(minNumOnChessboard_) {
        defaultExitData.minCreateGap = minCreateGap;
        defaultExitData.maxCreateGap = maxCreateGap;
    }

    DropElementTypeEnum dropType;
    std::int32_t minNumOnChessboard = 0;                          // how many should be on the board
    ElementDropExitData defaultExitData;                          // for spawners without their own entry
    OrderedMap<std::int32_t, ElementDropExitData> fixedExitData;  // encoded spawner cell -> its rule
};

}  // namespace m3
