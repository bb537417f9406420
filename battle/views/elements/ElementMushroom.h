#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementMushroom: a mushroom of two layers: up, then down, then gone.
class ElementMushroom : public plat::Cloneable<ElementMushroom, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -322;  // Mushroom

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void LoadBreath(std::int32_t level);
    // 1: turns down; 0: goes; any other level is logged and changes nothing.
    void ClearByLevel(std::int32_t level);
};

}  // namespace m3
