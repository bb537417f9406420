#pragma once

// MyUIBase: the base of every game page. It gives the window handler's life-cycle calls their
// common behaviour: entry and exit animations (the left-top corner, the pop of the main panel and
// the dimming shade, side by side), the full-screen open and close sounds, the shade 50 below the
// page, and empty hooks a page overrides. A page's own ReturnBack plays the exit animations first
// and only then asks the window handler to close it; a page released while its animations run
// drops their completion.
//
// Main thread only.

#include "ui/framework/UIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <functional>
#include <string>

namespace m3::plat {
class Animator;
}

namespace m3 {

class MyUIBase : public ui::UIBase {
public:
    static constexpr const char* COMMON_CONTROLLER = "Commonpanel_Controller";
    static constexpr const char* COMMON_IN_ANIMATION_NAME = "Commonpanel_in_Anim";
    static constexpr const char* COMMON_OUT_ANIMATION_NAME = "Commonpanel_out_Anim";
    static constexpr const char* POPUP_IN_AUDIO_NAME = "sfx_CommonWindowAppear";
    static constexpr const char* POPUP_OUT_AUDIO_NAME = "sfx_CommonWindowDisappear";
    static constexpr const char* FULL_SCREEN_IN_AUDIO_NAME = "sfx_fullscreen_in";
    static constexpr const char* FULL_SCREEN_OUT_AUDIO_NAME = "sfx_fullscreen_out";
    static constexpr const char* LEFT_TOP_CONTROLLER = "Common_Gold_Controller";
    static constexpr const char* LEFT_TOP_IN_ANIMATION_NAME = "Common_Gold_in_Anim";
    static constexpr const char* LEFT_TOP_OUT_ANIMATION_NAME = "Common_Gold_out_Anim";
    static constexpr int SORTING_ORDER_INTERVAL = 100;
    static constexpr int SHADE_BELOW_PAGE = 50;
    // The pop: up by 1.5 %, down to 98.7 %, back, in 0.096 + 0.096 + 0.08 s.
    static constexpr float POP_UP_SCALE = 1.015f;
    static constexpr float POP_DOWN_SCALE = 0.987f;
    static constexpr float POP_UP_TIME = 0.096f;
    static constexpr float POP_DOWN_TIME = 0.096f;
    static constexpr float POP_BACK_TIME = 0.08f;

    int _shadeSortingOrder() const { return SortingOrder - SHADE_BELOW_PAGE; }

    // ---- Overrides of the page base ----
    void DoLoadUIObj() override;
    void Reshow(const ui::WindowArgs* args) override;
    void ReshowAndRefocus(const ui::WindowArgs* args) override;
    void ReshowAndNotRefocus(const ui::WindowArgs* args) override;
    void RefocusAndNotReshow(const ui::WindowArgs* args) override;
    void Refocus(const ui::WindowArgs* args) override;
    void HideAndLoseFocus() override;
    void LoseFocus() override;
    void Hide() override;
    void DoRelease() override;
    void ReturnBack(int depth, ui::WindowCallback onComplete, bool callLifeTimeMethod, bool allowNoWindow,
                    const ui::WindowArgs* args) override;
    void ReturnBack(const std::string& windowName, ui::WindowCallback onComplete, bool callLifeTimeMethod,
                    bool allowNoWindow, const ui::WindowArgs* args) override;
    using ui::UIBase::ReturnBack;

    // ---- Hooks of a page (empty here) ----
    virtual void OnAllComeInAnimationComplete() {}
    virtual void OnReshow(const ui::WindowArgs* args) { (void)args; }
    virtual void OnReshowAndRefocus(const ui::WindowArgs* args) { (void)args; }
    virtual void OnReshowAndNotRefocus(const ui::WindowArgs* args) { (void)args; }
    virtual void OnRefocusAndNotReshow(const ui::WindowArgs* args) { (void)args; }
    virtual void OnRefocus(const ui::WindowArgs* args) { (void)args; }
    virtual void OnHideAndLoseFocus() {}
    virtual void OnLoseFocus() {}
    virtual void OnHide() {}

    // Corner, pop and shade side by side; the completion runs once all three are done, unless the
    // page has been released by then.
    void DoAllAnimation(bool isIn, std::function<void()> onComplete);

    bool IsPopRunning() const { return _animationInSeq.isActive(); }

private:
    void CheckCreateLeftTopCorner();
    void PlayCornerAnimation(bool isIn, std::function<void()> done);
    void PlayScaleAnimation(bool isIn, std::function<void()> done);
    void PlayShadeAnimation(bool isIn, std::function<void()> done);
    void CheckPlayFullScreenAudio(bool isIn);

    plat::Ref<plat::Animator> _leftTopCornerAnim;
    plat::SequenceHandle _animationInSeq;
};

}  // namespace m3
