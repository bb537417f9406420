#pragma once

// Page_BattlePassActivityActivate: the celebration after the pass was bought: three taps (the first
// two also advance by themselves after 3 s) walk its texts, then it closes back to the city and
// opens the battle pass page, whose rows play their unlock. The last step runs once: later taps
// are ignored and a pending auto-advance is killed.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_BattlePassActivityActivate : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_BattlePassActivityActivate";
    static constexpr const char* kInAni = "Page_BattlePassActivityActivate_tran_ani_in";
    static constexpr const char* kOutAni = "Page_BattlePassActivityActivate_tran_ani_out";
    static constexpr double kAutoAdvance = 3.0;

    Page_BattlePassActivityActivate();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args[0], a std::function<void()> when given: run once the battle pass page was asked for.
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnContinueBtnClick();

    std::int32_t ClickStep() const { return _clickStep; }

    plat::Ref<plat::Node> Tran_Ani, Tran_FlyPar, Tran_PassAwardFx, Tran_Award, Tran_Head, Tran_Heart,
        Tran_Box, Tran_Continue, Tran_ContinueEffect;
    plat::Ref<plat::Text> Txt_Des, Txt_Name, Txt_Continue;
    plat::Ref<plat::Image> Img_Head, Img_HeadFrame;
    plat::Ref<plat::Button> Btn_Continue;

private:
    void ArmAutoAdvance();
    void ShowTexts();
    void Finish();
    double ClipLength(const char* clip) const;

    std::int32_t _clickStep = 0;
    bool _finished = false;
    bool _blocked = false;
    std::function<void()> _callBack;
    plat::TweenHandle _checkClickTw;
    plat::Ref<plat::Node> _fx1, _fx2, _fx3;
};

}  // namespace m3::events
