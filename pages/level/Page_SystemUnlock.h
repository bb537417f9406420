#pragma once

// Page_SystemUnlock: announces a feature that has become available: its animated icon, its title
// image (following the icon's "control_title" bone) and its unlock text, from the system table's
// row of the id given. A tap anywhere plays the exits and closes the page 0.3 s (real time) later.
// Input is blocked while the continue hint comes in and during the exit; both blocks end on every
// path (a missing clip, the page released early). An unknown id leaves the page empty; a tap still
// closes it. The page is kept for repeated use: each opening starts from an empty page.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Image;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class ParticleEntity;

class Page_SystemUnlock : public MyUIBase {
public:
    static constexpr const char* RESOURCE_GROUP = "Page_SystemUnlock";
    static constexpr const char* BACK_GLOW = "fx_ui_reward_backglow";
    static constexpr const char* CONTINUE_EFFECT = "fx_ui_continue";
    static constexpr const char* HINT_IN = "Continue_Button_In_Anim";
    static constexpr const char* HINT_OUT = "Continue_Button_Out_Anim";
    static constexpr double EXIT_SECONDS = 0.3;

    Page_SystemUnlock();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [system id]
    void HandleOnShadeClick() override;
    void OnRelease() override;

    const std::string& SystemId() const { return _sysId; }
    bool HasContent() const { return _hasContent; }
    bool IsInputBlocked() const { return _inputBlocked; }
    bool IsClosing() const { return _closing; }
    plat::SkeletonGraphic* Icon() const;

    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Ribbon;
    plat::Ref<plat::Node> Tran_Icon;
    plat::Ref<plat::Text> Txt_UnlockDes;
    plat::Ref<plat::Image> Img_Words;
    plat::Ref<plat::Node> Tran_Continue;
    plat::Ref<plat::Node> Tran_ContinueEffect;

private:
    void Clear();
    void LoadIcon(const std::string& asset);
    void ShowContinueHint();
    void BlockInput(bool on);

    std::string _sysId;
    plat::Ref<plat::SkeletonGraphic> _icon;
    plat::Ref<ParticleEntity> _continueEffect;
    plat::Ref<ParticleEntity> _backGlow;
    plat::TweenHandle _hintWait;
    plat::TweenHandle _exitWait;
    bool _hasContent = false;
    bool _inputBlocked = false;
    bool _closing = false;
};

}  // namespace m3
