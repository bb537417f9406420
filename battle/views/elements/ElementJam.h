#pragma once

#include "battle/views/elements/ElementSignleSpriteBase.h"

#include <cstdint>

namespace m3 {

// ElementJam: a jam cover; it stays until the level ends.
class ElementJam : public plat::Cloneable<ElementJam, ElementSignleSpriteBase> {
public:
    static constexpr std::int32_t kLayer = -493;        // Jam
    static constexpr std::int32_t kGrowLayer = -492;    // Jam_Spine_Grow
    static constexpr std::int32_t kSplashLayer = -269;  // Effect_Jam

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadSprite("Item_Jam"); }
};

}  // namespace m3
