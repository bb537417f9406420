#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementLamp: a lamp of two looks (2 and above closed, 1 open); the last hit sends its icon to
// the target counter and the lamp goes.
class ElementLamp : public plat::Cloneable<ElementLamp, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -323;  // Lamp
    static constexpr double kTokenDelay = 0.5;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadBreath(); }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void HandleOnResetData() override { _pendingBeforeGoing = 0; }
    void AutoUpgrade();
    void ShowRaisedLevel() override;  // closed again, or back from going
    void LoadBreath();
    static std::string BreathName(std::int32_t level);  // "" below 1: a lamp going breathes nothing

private:
    void SendToken(plat::Vec3 from, MissionTypeEnum missionType);
    void OneLessBeforeGoing();
    std::int32_t _pendingBeforeGoing = 0;  // the last animation and the token's start
};

}  // namespace m3
