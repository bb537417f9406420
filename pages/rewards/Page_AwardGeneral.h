#pragma once

// Page_AwardGeneral: the page most features present just-received rewards on: a title (or a special
// title, or the ribbon), a description, the award widgets laid out by their number, light effects
// and a continue control. The awards fly in (one) or appear in place (any number) with input blocked,
// the record's callbacks report the milestones, and continue (or a shade tap, or the back key) closes
// the page once, running the record's close action afterwards.
//
// Every path frees the input: an entrance with no widget or no animation node ends at once, and every
// wait and tween of the page stops with it. After bad arguments or an empty list the shade and the
// back key still close the page. Awards past the twelfth are not drawn (logged).
//
// Main thread only.

#include "pages/rewards/AwardPageLayout.h"
#include "pages/rewards/AwardPageSupport.h"

#include "net/api/GeneralAwardData.h"
#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::ui {
class AwardObjBase;
}

namespace m3 {

class ParticleEntity;
class Sol_Spine_Ribbon;

class Page_AwardGeneral : public MyUIBase {
public:
    static constexpr const char* CONTINUE_EFFECT = "fx_ui_continue";
    static constexpr const char* BACK_GLOW = "fx_common_award_light";
    static constexpr const char* LIGHT_BURST = "fx_common_award_light_In";
    static constexpr const char* AWARD_EFFECT = "fx_ui_reward_default";
    static constexpr const char* APPEAR_SOUND = "sfx_peice_appear";
    static constexpr const char* AWARD_CLIP = "Sol_Award_Ani";
    static constexpr int AWARD_ORDER = -20;  // below the page's own order
    static constexpr int BOMB_EFFECT_ORDER = -21;
    static constexpr int BACK_EFFECT_ORDER = -22;
    static constexpr double ZOOM_STEP = 0.03;   // seconds between two widgets' growth
    static constexpr double LEAVE_TIME = 0.15;  // the content's shrink on continue

    Page_AwardGeneral();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [GeneralAwardData]
    void HandleOnShadeClick() override;
    void OnSystemBack() override { HandleOnShadeClick(); }
    void OnCloseBtnClick() override;
    void OnRelease() override;
    void OnContinueBtnClick();

    const std::optional<GeneralAwardData>& FlyData() const { return _flyData; }
    const std::vector<plat::Ref<ui::AwardObjBase>>& AwardObjs() const { return _solAwardObjList; }
    const GeneralAwardPageLayoutData& Layout() const { return _pageLayoutData; }
    ParticleEntity* BackGlow() const;
    Sol_Spine_Ribbon* Ribbon() const;
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    bool IsClickedContinue() const { return _isClickedContinue; }
    bool IsClosing() const { return _closing; }
    bool IsInputBlocked() const { return _input.IsOn(); }

    plat::Ref<plat::Node> Tran_Spine_Congratulations;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Text> Txt_SpecialTitle;
    plat::Ref<plat::Node> Tran_Award;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Continue;
    plat::Ref<plat::Button> Btn_Continue;
    plat::Ref<plat::Text> Txt_Continue;

private:
    void Clear();
    void ShowRibbon(bool keep);
    void CreateAwardList();
    void BeginEntrance();
    void FlyIn();
    void AppearOne();
    void LoadAwardsZoomAnimation();
    void OnEntranceComplete();
    ParticleEntity* Effect(const char* name, int order, plat::Vec3 position, bool setMinimum);

    std::optional<GeneralAwardData> _flyData;
    std::vector<plat::Ref<ui::AwardObjBase>> _solAwardObjList;
    plat::Ref<ParticleEntity> _boomEffectBack;
    plat::Ref<ParticleEntity> _continueEffect;
    GeneralAwardPageLayoutData _pageLayoutData;
    plat::Ref<Sol_Spine_Ribbon> _solSpineRibbon;
    plat::SequenceHandle _entrance;  // the fly-in, bounce or stepwise zoom, with its completion
    plat::TweenHandle _lightInCall;
    plat::TweenHandle _leave;
    bool _isPlayingAnimation = false;
    bool _isClickedContinue = false;
    bool _closing = false;
    awardpage::InputHold _input;
};

}  // namespace m3
