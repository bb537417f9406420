/*
 * Runs a tap prompt built from an effect, a text and a button that covers the tap area. Once the
 * views are bound, OnLoadedUIObj hooks the button, and a tap then goes through OnClick to whatever
 * handler the owner stored. InitData makes the effect under its holder and then orders the text
 * above it, so it needs bound views. The three public scale calls share one routine and differ
 * only in target, time and easing.
 */
#include "pages/rewards/Sol_Continue.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/util/DisplayUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

void ScaleNow(plat::Node* node, float scale) {
    if (node) node->transform().setLocalScale({scale, scale, scale});
}

}  // namespace

void Sol_Continue::DeclareViews(SolViewTable& v) {
    v.DeclareView("Txt_Continue", "Txt_Continue", Txt_Continue);
    v.DeclareView("Tran_ContinueEffect", "Tran_ContinueEffect", Tran_ContinueEffect);
    v.DeclareView("Btn_Click", "Btn_Click", Btn_Click);
}

void Sol_Continue::OnLoadedUIObj() {
    if (plat::Button* button = Btn_Click.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_Continue::OnClick));
}

ParticleEntity* Sol_Continue::Effect() const {
    return _effect.get();
}

void Sol_Continue::InitData(std::int32_t sortingOrder, bool canClick) {
    // A live effect is kept, so repeated calls only refresh the tap state and the order. If
    // loading failed or the effect has since died, the next call tries again.
    if (!_effect.alive() && Tran_ContinueEffect.alive()) {
        if (ResourceManager* resources = ResourceManager::instance()) {
            if (ParticleEntity* effect = LoadEffect(*resources, EFFECT, Tran_ContinueEffect.get()))
                _effect = plat::Ref<ParticleEntity>(*effect);
        }
    }
    if (plat::Button* button = Btn_Click.get()) button->setInteractable(canClick);
    // Comes after the effect is made, because the text's order is taken from the effect's highest
    // one.
    SetSortingOrder(sortingOrder);
}

void Sol_Continue::SetHandleClick(std::function<void()> action) {
    // The button is shown even for an empty action; OnClick then does nothing.
    if (plat::Button* button = Btn_Click.get()) button->node().setActive(true);
    _handleClick = std::move(action);
}

void Sol_Continue::OnClick() {
    if (_handleClick) _handleClick();
}

void Sol_Continue::SetEffectButtonActive(bool on) {
    if (Tran_ContinueEffect.alive()) Tran_ContinueEffect->setActive(on);
    if (plat::Text* text = Txt_Continue.get()) text->node().setActive(on);
    if (plat::Button* button = Btn_Click.get()) button->node().setActive(on);
}

void Sol_Continue::SetSortingOrder(std::int32_t order) {
    ParticleEntity* effect = _effect.get();
    if (effect) effect->SetSortingOrder(order);
    plat::Text* text = Txt_Continue.get();
    if (!text) return;
    // With order 10 and an effect reaching up to 14 the text gets 15; without an effect it gets
    // 11.
    const std::int32_t top = effect ? effect->MaxSortingOrder() : order;
    DisplayUtil::AddCanvas(&text->node(), false);
    DisplayUtil::SetCanvasSortingOrder(&text->node(), top + 1);
}

void Sol_Continue::ScaleShow() {
    Scale(1.0f, SHOW_TIME, true);
}

void Sol_Continue::ScaleHide() {
    Scale(0.0f, HIDE_TIME, false);
}

void Sol_Continue::ScaleZero() {
    Scale(0.0f, 0.0, false);
}

// Effect and text tween (a running scale of theirs stops first); the click area jumps.
void Sol_Continue::Scale(float to, double seconds, bool outBack) {
    plat::Tweens& tweens = plat::Tweens::of(platform());
    plat::Text* text = Txt_Continue.get();
    for (plat::Node* n : {Tran_ContinueEffect.get(), text ? &text->node() : nullptr}) {
        if (!n) continue;
        // An older tween left running would go on writing its own scale over the new one.
        tweens.killTarget(*n);
        // ScaleZero passes zero seconds and lands here, so the prompt is gone at once, with no
        // tween.
        if (seconds <= 0.0) {
            ScaleNow(n, to);
        } else {
            plat::TweenHandle t = tweens.scale(*n, to, seconds);
            if (outBack) t.setEase(plat::Ease::OutBack);
        }
    }
    // The tap area has its full size from the start of a show and none from the start of a hide,
    // whatever the tween is doing.
    if (plat::Button* button = Btn_Click.get()) ScaleNow(&button->node(), to);
}

}  // namespace m3
