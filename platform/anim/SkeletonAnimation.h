#pragma once

// SkeletonAnimation: a skeleton in the world, played in the animation phase (10) on game time
// times timeScale. It initializes itself when it awakes with data.

#include "platform/anim/SkeletonPlayer.h"
#include "platform/scene/Component.h"

#include <string>

namespace m3::plat {

class SkeletonAnimation : public Cloneable<SkeletonAnimation>, public SkeletonPlayer {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other)
        : Cloneable(other),
          SkeletonPlayer(other),
          skinName(other.skinName),
          animationName(other.animationName),
          loop(other.loop) {}

    // Put on each freshly built skeleton, and started on track 0 when it awakes (when set).
    std::string skinName;
    std::string animationName;
    bool loop = false;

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
