#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementPoppingCandy: a candy of up to seven levels that jumps at each hit and sends itself to
// the target counter.
class ElementPoppingCandy : public plat::Cloneable<ElementPoppingCandy, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -321;  // PoppingCandy

    bool _isBlockClick = false;  // while a hit animation plays

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadBreath(); }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }
    void LoadBreath();
    static std::string HitName(std::int32_t level);    // level after the hit
    static std::string ClickName(std::int32_t level);  // click_1 .. click_6
};

}  // namespace m3
