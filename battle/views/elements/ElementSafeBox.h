#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementSafeBox: a two-by-two safe of five levels, opened one transition at a time.
class ElementSafeBox : public plat::Cloneable<ElementSafeBox, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -320;  // SafeBox
    static constexpr float kRightOfCentre = 0.05f;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;

    static std::string SoundFor(std::int32_t level);          // empty: none
    static BattleObjectType ParticleFor(std::int32_t level);  // 0: none
};

}  // namespace m3
