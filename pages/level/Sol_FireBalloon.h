#pragma once

// Sol_FireBalloon: the win-streak balloon shown where giving up would end a streak; its balloon
// picture follows the streak (1 to 3).
//
// Main thread only.

#include "battle/BattleHelper.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class Node;
}  // namespace m3::plat

namespace m3 {

class Sol_FireBalloon : public plat::Cloneable<Sol_FireBalloon> {
public:
    static constexpr const char* BALLOON_SPRITE = "balloon_img_0{0}";

    static Sol_FireBalloon* Initialization(const std::string& assetName, plat::Node* parent,
                                           bool setDefaultTransformInfo = true, bool active = true,
                                           const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();  // binds the parts once
    void InitData(std::int32_t level);
    static std::string BalloonSprite(std::int32_t level);

    MissionTypeEnum MissionType{};  // kept for the entry it sits in; not used
    plat::Ref<plat::Image> Img_Basket;
    plat::Ref<plat::Image> Img_Balloon;
    plat::Ref<plat::Image> Img_Award;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
