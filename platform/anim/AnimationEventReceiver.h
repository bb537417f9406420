#pragma once

// AnimationEventReceiver: a component that takes the events an Animator or a legacy Animation on
// its node fires by function name. Answer true when the name is one of yours.

#include <string_view>

namespace m3::plat {

class AnimationEventReceiver {
public:
    virtual bool receiveAnimationEvent(std::string_view functionName) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace m3::plat
