#pragma once

// SkeletonGraphic: a skeletal animation drawn in a canvas. It plays like a world skeleton (the
// same skeleton state, advanced in the animation phase on game time times timeScale) and draws
// as its preview sprite (a quad when none). skinName, when set, is put on each freshly built
// skeleton; alpha is the graphic's colour alpha.

#include "platform/anim/SkeletonPlayer.h"
#include "platform/ui/Image.h"

#include <string>

namespace m3::plat {

class SkeletonGraphic : public Cloneable<SkeletonGraphic, Graphic>, public SkeletonPlayer {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other)
        : Cloneable(other),
          SkeletonPlayer(other),
          skeletonName(other.skeletonName),
          skinName(other.skinName),
          animationName(other.animationName),
          loop(other.loop),
          preview(other.preview) {}

    std::string skeletonName;
    std::string skinName;
    std::string animationName;  // started on track 0 when it awakes (when set)
    bool loop = false;
    std::shared_ptr<const Sprite> preview;

    using SkeletonPlayer::update;
    const std::string& name() const;  // its node's name

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onBuilt() override;

private:
    void animationStep();
};

}  // namespace m3::plat
