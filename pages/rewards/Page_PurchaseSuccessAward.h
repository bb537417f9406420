#pragma once

// Page_PurchaseSuccessAward: what a completed purchase delivered: a gold title, the items by their
// number with a leading gold pile in the large top slot (the pack's own sprite), gold sparkles on the
// gold-like items, and a continue control. The awards grow in place with input blocked; continue or
// the shade closes the page once. Every path frees the input (no known item, a single widget without
// animation node, the page closed mid-entrance); awards past the ninth are not drawn (logged).
//
// Main thread only.

#include "pages/rewards/AwardPageLayout.h"
#include "pages/rewards/AwardPageSupport.h"

#include "data/UserData.h"
#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <functional>
#include <optional>
#include <string>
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

struct PurchaseSuccessAwardData {
    std::vector<Award> Awards;
    std::string GoldFile;  // the pack's gold sprite, shown on a leading gold award; empty for none
    std::function<void()> HandleOnAwardFlyInComplete;
    float EndScaleCoefficient = 1.0f;
    std::string Title;  // text key; empty for none
};

class Page_PurchaseSuccessAward : public MyUIBase {
public:
    static constexpr const char* WHITE_LIGHT = "fx_pass_reward_WhiteLight";
    static constexpr const char* STAR = "fx_common_star";
    static constexpr const char* OPEN_SOUND = "sfx_wheel_get_award";
    static constexpr const char* TITLE_COLOUR = "#ffea00";
    static constexpr int AWARD_ORDER = 5;  // above the page's own order
    static constexpr int BUTTON_ORDER = 10;
    static constexpr int GOLD_EFFECT_ORDER = 3;
    static constexpr double ZOOM_STEP = 0.03;

    Page_PurchaseSuccessAward();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // [PurchaseSuccessAwardData]
    void HandleOnShadeClick() override;
    void OnSystemBack() override { HandleOnShadeClick(); }
    void OnRelease() override;
    void OnContinueBtnClick();

    // The white light's height under a gold widget's effect node, by the pack's sprite.
    static float WhiteLightY(const std::string& goldFile);
    // Gold, or the gold-like item of type 9 and sub-type 2.
    static bool IsGoldLike(const ConfigItem& item) {
        return item.Type == 5 || (item.Type == 9 && item.SubType == 2);
    }

    const std::vector<plat::Ref<ui::AwardObjBase>>& AwardObjs() const { return _solAwardObjList; }
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }
    bool IsClosing() const { return _isClickedContinue; }

    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Node> Tran_Award;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Continue;
    plat::Ref<plat::Text> Txt_Continue;
    plat::Ref<plat::Button> Btn_Continue;

private:
    void Clear();
    void CreateAwardList();
    void AddGoldEffect(ui::AwardObjBase& widget);
    void OnEntranceComplete();

    std::optional<PurchaseSuccessAwardData> _flyData;
    std::vector<plat::Ref<ui::AwardObjBase>> _solAwardObjList;
    std::vector<bool> _goldLike;  // per widget
    PurchaseSuccessAwardPageLayoutData _pageLayoutData;
    plat::SequenceHandle _entrance;
    bool _isPlayingAnimation = false;
    bool _isClickedContinue = false;
    awardpage::InputHold _input;
};

}  // namespace m3
