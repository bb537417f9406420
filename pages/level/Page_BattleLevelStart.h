#pragma once

// Page_BattleLevelStart: the short banner that lists the level's targets when play is about to
// begin. It closes itself after TIME_SHADE_DISAPPEAR seconds of game time (so a slowed game keeps
// it longer), and its opener starts play when it has closed (BannerOpener).
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

namespace m3::plat {
class Image;
class Node;
}  // namespace m3::plat

namespace m3 {

class Page_BattleLevelStart : public MyUIBase {
public:
    static constexpr float TIME_SHADE_DISAPPEAR = 1.5f;  // seconds of game time
    static constexpr const char* TARGET_ASSET = "Sol_Target_LevelStart";

    Page_BattleLevelStart();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    plat::Node* PlayCommonAnimationObj() const override { return Tran_Move.get(); }
    void InitData(const ui::WindowArgs& args) override;  // the arguments are not used
    void OnRelease() override;

    plat::Ref<plat::Node> Tran_Move;
    plat::Ref<plat::Image> Img_BG;
    plat::Ref<plat::Node> Tran_TargetList;

private:
    void FillTargets();
    void DoClose();

    plat::TweenHandle _closeCall;
    bool _waitingForTop = false;
};

}  // namespace m3
