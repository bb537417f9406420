#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementMarshmallow_Lump: a marshmallow lump; a new one spreads from its source's side.
class ElementMarshmallow_Lump : public plat::Cloneable<ElementMarshmallow_Lump, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -488;        // Marshmallow_Lump
    static constexpr std::int32_t kSpreadLayer = -486;  // Honey_Down, while it spreads
    static constexpr std::int32_t kGrownLayer = -487;   // Spine_Marshmallow_Lump, once spread

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { PlaySpine("breath_lump", false); }
    void Spread(const ItemBase* sourceItem);
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnNetCleared();  // the net over it went

    // The spread's animation by the new lump's and its source's board positions; empty for a
    // diagonal one.
    static std::string SpreadAnimation(float sourceX, float sourceY, float newX, float newY);
};

}  // namespace m3
