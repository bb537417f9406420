#include "pages/city/Sol_CityEndlessMode.h"

#include "pages/city/CityEffect.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_CityEndlessMode* Sol_CityEndlessMode::Bind(plat::Node& node) {
    Sol_CityEndlessMode* panel = node.getComponent<Sol_CityEndlessMode>();
    if (!panel) panel = &node.addComponent<Sol_CityEndlessMode>();
    panel->InitializeUI();
    return panel;
}

void Sol_CityEndlessMode::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    RImg_Bg = SolWidget::Part<plat::Image>(node(), "RImg_Bg");
    RImg_Cloud = SolWidget::Part<plat::Image>(node(), "RImg_Cloud");
    Tran_Crown = SolWidget::PartNode(node(), "Tran_Crown");
    Tran_Coin = SolWidget::PartNode(node(), "Tran_Coin");
    Btn_Enter = SolWidget::Part<plat::Button>(node(), "Btn_Enter");
    Txt_Level = SolWidget::Part<plat::Text>(node(), "Btn_Enter/Txt_Level");
    Tran_BtnEffect = SolWidget::PartNode(node(), "Btn_Enter/Tran_BtnEffect");
    if (plat::Button* button = Btn_Enter.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_CityEndlessMode::OnEnterClick));
}

void Sol_CityEndlessMode::InitData(int order, const std::function<void(LoadBgFromDiskData)>& callBack) {
    _order = order;
    CityCanvasAt(node(), order);
    if (callBack) {
        plat::Ref<plat::Image> bg = RImg_Bg;
        callBack({[bg](const std::string& texture) { WidgetLook::SetSprite(bg.get(), texture); }, kLobbyBg,
                  1440, 2335, "jpg"});
        plat::Ref<plat::Image> cloud = RImg_Cloud;
        callBack({[cloud](const std::string& texture) { WidgetLook::SetSprite(cloud.get(), texture); },
                  kLobbyCloud, 1971, 762, "png"});
    }
    CityEffectAt(_crown, Tran_Crown.get(), kCrownEffect, order);
    CityEffectAt(_coin, Tran_Coin.get(), kCoinEffect, order);
    if (plat::Button* button = Btn_Enter.get()) CityCanvasAt(button->node(), order + 5);
    CityEffectAt(_btnEffect, Tran_BtnEffect.get(), kButtonEffect, order + 6);
    if (plat::Node* fx = _btnEffect.get()) fx->setActive(false);
}

void Sol_CityEndlessMode::UpdateUI(EEndlessModeActivityTimeState state, std::int32_t endlessLevel,
                                   bool noScoreYet) {
    if (plat::Text* label = Txt_Level.get()) {
        if (state == EEndlessModeActivityTimeState::Join)
            DisplayExtensions::SetSimpleStr(*label, std::to_string(endlessLevel + (noScoreYet ? 1 : 0)));
        else
            DisplayExtensions::SetStr(*label, kJoinKey);
    }
    if (plat::Node* fx = _btnEffect.get()) fx->setActive(noScoreYet);
}

void Sol_CityEndlessMode::OnEnterClick() {
    if (HandleBtnClick) HandleBtnClick();
}

}  // namespace m3
