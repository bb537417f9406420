#pragma once

// Page_Award: the simple award page the award window opens: the awards as plain widgets in a grid
// (six awards put the first in a top slot of its own), a back glow, an optional ribbon and a tap to
// continue, which closes the page once and runs the opener's close action afterwards. The page works
// on its own copy of the opener's list. After bad arguments or an empty list the shade and the back
// key still close it.
//
// Main thread only.

#include "data/UserData.h"
#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>
#include <vector>

namespace m3::plat {
class Node;
}

namespace m3 {

class ParticleEntity;
class Sol_Award;
class Sol_Continue;
class Sol_Spine_Ribbon;

class Page_Award : public MyUIBase {
public:
    static constexpr const char* BACK_GLOW = "fx_ui_reward_backglow";
    static constexpr const char* GET_SOUND = "sfx_CommonAwardGet";

    Page_Award();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // [list of Award, close action (WindowCallback or function, may be empty), ribbon colour]
    void InitData(const ui::WindowArgs& args) override;
    void HandleOnShadeClick() override { OnContinueBtnClick(); }
    void OnSystemBack() override { OnContinueBtnClick(); }
    void OnRelease() override;
    void OnContinueBtnClick();

    const std::vector<Award>& Awards() const { return _awards; }
    const std::vector<plat::Ref<Sol_Award>>& SolAwards() const { return _solAwards; }
    Sol_Spine_Ribbon* Ribbon() const;
    Sol_Continue* Continue() const;
    bool IsClosing() const { return _closing; }

    plat::Ref<plat::Node> Tran_Spine_Ribbon;
    plat::Ref<plat::Node> Tran_Award_6_1;
    plat::Ref<plat::Node> Tran_AwardList;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Continue;

private:
    void Clear();
    void CreateAwardList();

    std::vector<Award> _awards;  // the page's copy
    std::function<void()> _handleOnClose;
    plat::Ref<Sol_Spine_Ribbon> _solSpineRibbon;
    std::vector<plat::Ref<Sol_Award>> _solAwards;
    plat::Ref<ParticleEntity> _backGlow;
    plat::Ref<Sol_Continue> _continue;
    bool _closing = false;
};

}  // namespace m3
