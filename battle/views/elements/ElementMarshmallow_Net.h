/*
 * Shows the net over a lump: it idles once bound, plays an entry when it grows during play, and on
 * a hit leaves and lets the lump beneath react.
 */
#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementMarshmallow_Net: a net grown over a marshmallow lump.
class ElementMarshmallow_Net : public plat::Cloneable<ElementMarshmallow_Net, ElementSignleSpineBase> {
public:
    // Higher than the lump's three layers (-488 to -486).
    static constexpr std::int32_t kLayer = -329;  // Marshmallow_Net

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { PlaySpine("breath_net", false); }
    void PlayAppearAnimation();
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
};

}  // namespace m3
