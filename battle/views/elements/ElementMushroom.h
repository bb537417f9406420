#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementMushroom: a mushroom of two looks: up while unripe (level 2 or more), then down (ripe,
// level 1), then gone.
class ElementMushroom : public plat::Cloneable<ElementMushroom, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -322;  // Mushroom

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void LoadBreath(std::int32_t level);
    // 2 or more: stays up; 1: turns down; 0: goes; a level below 0 is logged and changes nothing.
    void ClearByLevel(std::int32_t level);
};

}  // namespace m3
