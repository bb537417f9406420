#include "pages/city/Sol_CityEndlessMode.h"

#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "ui/effects/ParticleEntity.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

void setOrder(plat::Node& node, int order) {
    plat::Canvas* canvas = node.getComponent<plat::Canvas>();
    if (!canvas) canvas = &node.addComponent<plat::Canvas>();
    // Its own canvas needs its own raycaster for the button to take taps.
    if (!node.getComponent<plat::GraphicRaycaster>()) node.addComponent<plat::GraphicRaycaster>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
}

// The effect under holder at order, made once: a second set-up keeps it and takes the new order.
void effectAt(plat::Ref<plat::Node>& made, plat::Node* holder, const char* name, int order) {
    if (!holder) return;
    if (!made.alive())
        if (plat::Node* fx = SolWidget::LoadTemplate(name, holder, {}, false))
            made = plat::Ref<plat::Node>(*fx);
    if (plat::Node* fx = made.get()) {
        setOrder(*fx, order);
        if (ParticleEntity* particles = fx->getComponent<ParticleEntity>()) {
            particles->SetSortingOrder(order);
            particles->PlayParticleSystem();
        }
    }
}

}  // namespace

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
    setOrder(node(), order);
    if (callBack) {
        plat::Ref<plat::Image> bg = RImg_Bg;
        callBack({[bg](const std::string& texture) { WidgetLook::SetSprite(bg.get(), texture); }, kLobbyBg,
                  1440, 2335, "jpg"});
        plat::Ref<plat::Image> cloud = RImg_Cloud;
        callBack({[cloud](const std::string& texture) { WidgetLook::SetSprite(cloud.get(), texture); },
                  kLobbyCloud, 1971, 762, "png"});
    }
    effectAt(_crown, Tran_Crown.get(), kCrownEffect, order);
    effectAt(_coin, Tran_Coin.get(), kCoinEffect, order);
    if (plat::Button* button = Btn_Enter.get()) setOrder(button->node(), order + 5);
    effectAt(_btnEffect, Tran_BtnEffect.get(), kButtonEffect, order + 6);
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
