#pragma once

#include "engine/blocks/MyElement.h"

#include <cstdint>

namespace m3 {

// MultiCBRandomEle: elements to place at random in one section of an oversize board.
struct MultiCBRandomEle {
    MultiCBRandomEle(MyElement type_, std::int32_t level_, std::int32_t count_)
        : type(type_), level(level_), count(count_) {}

    MyElement type;
    std::int32_t level;
    std::int32_t count;
};

}  // namespace m3
