#pragma once

// SpriteRenderAnimation: a frame-by-frame sprite animation. It shows SpriteFrames one after the
// other at FPS frames per second, forward or backward (Foward false), looping or once; a one-shot
// stops past its last frame, calls OnComplete and, with HideOnComplete, deactivates its object.
// A loop calls OnStepComplete at each wrap. It plays when it starts (DoOnstart), each time it is
// enabled (DoOnEnable) or on PlayFromZeroFrame. Each shown frame goes to the SpriteFrameTarget
// components on the same object (a sprite renderer).

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

// What shows the frames: implemented by the sprite renderer of the object.
class SpriteFrameTarget {
public:
    virtual void showSprite(std::string_view sprite) = 0;

protected:
    ~SpriteFrameTarget() = default;
};

class SpriteRenderAnimation : public plat::Cloneable<SpriteRenderAnimation> {
public:
    float FPS = 5.0f;
    float LimitTime = 1.0f;                 // a one-shot whose timer reached it no longer advances
    std::vector<std::string> SpriteFrames;  // sprite names
    bool DoOnstart = false;
    bool DoOnEnable = false;
    bool Loop = false;
    bool Foward = true;
    bool HideOnComplete = false;
    std::function<void()> OnComplete;
    std::function<void()> OnStepComplete;

    int FrameCount() const;  // logs a warning without sprites
    void PlayFromZeroFrame();
    void PlayFromOldFrame();
    void Stop() { isPlaying_ = false; }
    bool CheckIsPlaying() const { return isPlaying_; }
    void SetSprite(int index);

    int currentFrame() const { return currentFrame_; }
    const std::string& shownSprite() const { return shown_; }

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    int32_t currentFrame_ = 0;
    float timer_ = 0.0f;
    bool isPlaying_ = false;
    std::string shown_;
};

}  // namespace m3
