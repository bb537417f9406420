#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include <cstdint>

namespace m3 {

// ElementButter: a butter cell; draws nothing itself (its control draws the floor). Its clear
// sounds and counts; the view stays until the level ends.
class ElementButter : public plat::Cloneable<ElementButter, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -293;  // Butter

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override {}
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
};

}  // namespace m3
