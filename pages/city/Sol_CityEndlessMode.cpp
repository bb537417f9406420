/*
 * Fills the endless-mode panel and keeps its button in step with the event state. Bind attaches
 * the component and finds the parts, InitData then requests two pictures and creates the effects,
 * and UpdateUI sets the label and switches the button effect. ShowBtnAni calls UpdateUI twice, at
 * once and again after a delay, the second time together with a press effect. That effect is
 * created at the order InitData stored.
 */
#include "pages/city/Sol_CityEndlessMode.h"

#include "pages/city/CityEffect.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

// The search for ".." covers the whole name, so "a..b" is refused as well as "../a".
bool LoadBgFromDiskData::IsSafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

Sol_CityEndlessMode* Sol_CityEndlessMode::Bind(plat::Node& node) {
    Sol_CityEndlessMode* panel = node.getComponent<Sol_CityEndlessMode>();
    if (!panel) panel = &node.addComponent<Sol_CityEndlessMode>();
    panel->InitializeUI();
    return panel;
}

void Sol_CityEndlessMode::InitializeUI() {
    // A second pass would add the click delegate again and run HandleBtnClick twice per click.
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    RImg_Bg = SolWidget::Part<plat::Image>(node(), "RImg_Bg");
    Tran_BtnAni = SolWidget::PartNode(node(), "Tran_BtnAni");
    Btn_EndlessMode = SolWidget::Part<plat::Button>(node(), "Tran_BtnAni/Btn_EndlessMode");
    Txt_EndlessMode = SolWidget::Part<plat::Text>(node(), "Tran_BtnAni/Btn_EndlessMode/Txt_EndlessMode");
    Tran_FxCrown = SolWidget::PartNode(node(), "Tran_FxCrown");
    Tran_FxGold1 = SolWidget::PartNode(node(), "Tran_FxGold1");
    Tran_FxGold2 = SolWidget::PartNode(node(), "Tran_FxGold2");
    RImg_Cloud = SolWidget::Part<plat::Image>(node(), "RImg_Cloud");
    if (plat::Button* button = Btn_EndlessMode.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_CityEndlessMode::OnBtnClick));
}

void Sol_CityEndlessMode::InitData(int order, const std::function<void(LoadBgFromDiskData)>& callBack) {
    _order = order;
    CityCanvasAt(node(), order);
    // callBack is held by reference because ask runs only within this call; the image goes into
    // the inner callback by value, since a picture may arrive after InitData has returned.
    auto ask = [&callBack](plat::Ref<plat::Image> image, const char* name, std::int32_t w, std::int32_t h,
                           const char* ending) {
        if (!callBack) return;
        if (!LoadBgFromDiskData::IsSafeName(name)) {
            LogUtil::LogError(std::string("Sol_CityEndlessMode: refused picture name ") + name);
            return;
        }
        callBack({[image](const std::string& texture) { WidgetLook::SetSprite(image.get(), texture); }, name,
                  w, h, ending});
    };
    ask(RImg_Bg, kLobbyBg, 1440, 2335, "jpg");
    ask(RImg_Cloud, kLobbyCloud, 1971, 762, "png");
    CityEffectAt(_crown, Tran_FxCrown.get(), kCrownEffect, order);
    CityEffectAt(_gold1, Tran_FxGold1.get(), kCoinEffect, order);
    CityEffectAt(_gold2, Tran_FxGold2.get(), kCoinEffect, order);
    if (plat::Button* button = Btn_EndlessMode.get()) CityCanvasAt(button->node(), order + 5);
    CityEffectAt(_btnFx, Tran_BtnAni.get(), kButtonEffect, order);
    // The effect stays hidden until UpdateUI decides, so UpdateUI belongs after InitData.
    if (plat::Node* fx = _btnFx.get()) fx->setActive(false);
}

void Sol_CityEndlessMode::UpdateUI(EEndlessModeActivityTimeState state, std::int32_t endlessLevel,
                                   bool noScoreYet) {
    if (plat::Text* label = Txt_EndlessMode.get()) {
        // With endlessLevel 7 the label gets 8 when noScoreYet is true and 7 when it is false.
        if (state == EEndlessModeActivityTimeState::Join)
            DisplayExtensions::SetStr(*label, kLevelKey, {endlessLevel + (noScoreYet ? 1 : 0)});
        else
            DisplayExtensions::SetStr(*label, kJoinKey);
    }
    if (plat::Node* fx = _btnFx.get()) fx->setActive(noScoreYet);
}

void Sol_CityEndlessMode::ShowBtnAni(EEndlessModeActivityTimeState state, std::int32_t endlessLevel) {
    UpdateUI(state, endlessLevel, false);
    if (plat::Node* holder = Tran_BtnAni.get()) {
        // The holder may be gone when the first clip ends, so the callback checks it again through
        // a reference instead of keeping the raw pointer.
        plat::Ref<plat::Node> held(*holder);
        AnimationHelper::PlayAnimation(holder, kInAnimation, [held] {
            if (plat::Node* again = held.get()) AnimationHelper::PlayAnimation(again, kLoopAnimation);
        });
    }
    _press.kill();
    _press = plat::Tweens::of(platform()).delayedCall(*this, kPressDelay, [this, state, endlessLevel] {
        if (plat::Node* old = _pressFx.get()) old->destroy();
        CityEffectAt(_pressFx, Tran_BtnAni.get(), kPressEffect, _order);
        // This matters when calls overlap: with calls at 0 s and 1 s, the first effect appears at
        // 0.5 s and is due to end at 2.5 s. The second replaces it at 1.5 s, and without this kill
        // the old timer would destroy the new effect at 2.5 s instead of 3.5 s.
        _pressEnd.kill();
        _pressEnd = plat::Tweens::of(platform()).delayedCall(*this, kPressSeconds, [this] {
            if (plat::Node* fx = _pressFx.get()) fx->destroy();
        });
        UpdateUI(state, endlessLevel, true);
    });
}

void Sol_CityEndlessMode::OnBtnClick() {
    if (HandleBtnClick) HandleBtnClick();
}

}  // namespace m3
