#pragma once

#include "engine/blocks/MyElement.h"

#include <cstdint>

namespace m3 {

// GiftPiecesRandomEle: one possible content of a gift piece and its weight.
struct GiftPiecesRandomEle {
    GiftPiecesRandomEle(MyElement type_, std::int32_t level_, std::int32_t probability_)
        : type(type_), level(level_), probability(probability_) {}

    MyElement type;
    std::int32_t level;
    std::int32_t probability;
};

}  // namespace m3
