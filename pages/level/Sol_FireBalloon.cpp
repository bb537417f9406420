/*
 * Binds the balloon's images once and swaps the balloon sprite by level. InitializeUI has to run
 * before InitData, since Img_Balloon is empty until then; later calls to it return at once, so a
 * reused balloon can go through both again.
 */
#include "pages/level/Sol_FireBalloon.h"

#include "pages/level/LevelLook.h"
#include "pages/rewards/SolWidget.h"

#include "core/log/GString.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

namespace m3 {

Sol_FireBalloon* Sol_FireBalloon::Initialization(const std::string& assetName, plat::Node* parent,
                                                 bool setDefaultTransformInfo, bool active,
                                                 const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_FireBalloon>(assetName, parent, setDefaultTransformInfo, active,
                                                      groupName, isPermanent);
}

void Sol_FireBalloon::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_Basket = SolWidget::Part<plat::Image>(node(), "Img_Basket");
    Img_Balloon = SolWidget::Part<plat::Image>(node(), "Img_Balloon");
    Img_Award = SolWidget::Part<plat::Image>(node(), "Img_Award");
}

// The level fills the {0} of BALLOON_SPRITE, after its fixed zero: level 2 gives "balloon_img_02".
std::string Sol_FireBalloon::BalloonSprite(std::int32_t level) {
    const std::string args[] = {std::to_string(level)};
    return GString::Format(BALLOON_SPRITE, args);
}

void Sol_FireBalloon::InitData(std::int32_t level) {
    LevelLook::SetSprite(Img_Balloon.get(), BalloonSprite(level));
}

}  // namespace m3
