#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include "platform/base/Math.h"

#include <cstdint>

namespace m3 {

// ElementDogFood: a bowl that sends a food token to the target counter at each hit and stays
// until the engine closes it.
class ElementDogFood : public plat::Cloneable<ElementDogFood, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -317;  // DogFood
    static constexpr double kCloseDelay = 0.5;

    bool _isBlockClick = false;  // from the hit until the token leaves

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { PlaySpine("breath", false); }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }
    void Close();

private:
    void SendToken(plat::Vec3 from, MissionTypeEnum missionType);
};

}  // namespace m3
