#pragma once

// Page_Award_GoldStage: the short celebration before the win page of a first gold-stage win: the
// badge with the level number pops in, the title and the description bounce in, four effects play on
// a fixed timeline, and a tap to continue scales in at 0.5 s, when input is freed. A tap on it, the
// shade or the back key closes the page once; the opener's close callback then goes on. The page
// grants nothing. Its timeline stops with it, so an early close also frees the input it blocked.
//
// Main thread only.

#include "pages/rewards/AwardPageSupport.h"

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <vector>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

// One step of a bounce: the scale to reach and the step's length in seconds.
struct EffectBoundData {
    plat::Vec3 scale;
    float delay = 0.0f;
};

class Page_Award_GoldStage : public MyUIBase {
public:
    static constexpr const char* BURST = "fx_teshuguanka_baozha";
    static constexpr const char* GLOW = "fx_teshuguanka_glow";
    static constexpr const char* FIREWORKS = "fx_teshuguanka_yanhua";
    static constexpr const char* CONFETTI = "fx_teshuguanka_lihua";
    static constexpr const char* SOUND = "sfx_get_goldstage";
    static constexpr double INPUT_FREE_AT = 0.5;  // seconds after InitData

    Page_Award_GoldStage();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [ELevelType, level id]
    void HandleOnShadeClick() override;
    void OnSystemBack() override { HandleOnShadeClick(); }
    void OnRelease() override;

    static plat::SequenceHandle CustomBoundEffect(plat::Node& trans,
                                                  const std::vector<EffectBoundData>& datas);

    bool IsInputBlocked() const { return _input.IsOn(); }
    bool IsClosing() const { return _closing; }

    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_GoldStage;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Continue;

private:
    void LoadContinueEffectInfo();
    void LoadEffects();
    void Effect(const char* name, int order);

    plat::SequenceHandle _timeline;
    awardpage::InputHold _input;
    bool _closing = false;
};

}  // namespace m3
