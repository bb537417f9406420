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
    SkeletonAnimation(const SkeletonAnimation& other) : Cloneable(other), SkeletonPlayer(other) {}

    using SkeletonPlayer::update;
    const std::string& name() const;  // its node's name

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void animationStep();
};

}  // namespace m3::plat
