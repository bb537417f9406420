#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementHardStone: a stone of five layers; each hit plays its crack step, then the breath of
// what is left.
class ElementHardStone : public plat::Cloneable<ElementHardStone, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -334;  // HardStone

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void LoadBreath(std::int32_t level);
    static std::string BreathName(std::int32_t level);  // level 5: breath_1 .. level 1: breath_5
    static std::string StepName(std::int32_t level);    // level 4: 1_2 .. level 1: 4_5
};

}  // namespace m3
