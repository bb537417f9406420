#pragma once

// Sol_Target_BattleMain: one target counter of the in-level screen: the target's icon, how many
// are still needed, a tick once none are, and a flash when a collected piece lands on it.
//
// Main thread only.

#include "battle/BattleUIData.h"
#include "battle/EnterBattleData.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>

namespace m3::plat {
class Animator;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Target_BattleMain : public plat::Cloneable<Sol_Target_BattleMain> {
public:
    static constexpr const char* HIT_ANIMATION = "Ani_TargetScale";
    static constexpr const char* TICK_ANIMATION = "in";

    Sol_Target_BattleMain() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_Target_BattleMain(const Sol_Target_BattleMain& other)
        : plat::Cloneable<Sol_Target_BattleMain>(other) {}

    MissionTypeEnum MissionType{};
    std::int32_t Remain = 0;

    void InitializeUI();
    void InitData(MissionTypeEnum missionType, std::int32_t count, ELevelType levelType,
                  std::int32_t levelId);
    void ChangeCount(std::int32_t count);
    void DoTargetHitAni();
    void OnTargetHitAniEnd() { ShowLightIcon(false); }
    void ShowLightIcon(bool on);
    plat::Node* Icon() const;

    plat::Ref<plat::Image> Img_Icon, Img_Icon_Light;
    plat::Ref<plat::Text> Txt_Count;
    plat::Ref<plat::Node> Tran_Tick;

private:
    void ShowCount();

    plat::Ref<plat::Animator> _scaleAnimator;
    bool _hasLoadUI = false;
};

}  // namespace m3
