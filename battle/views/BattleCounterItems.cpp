/*
 * Shows short-lived counters on the battle board and sends them back to the pools when they are
 * done. InitData fills a widget, notes its spawn order and starts playback through playThenDo,
 * whose callback leads to returnToPool. The noted order lets a late callback notice that the
 * widget has been handed out again. The score pop-up takes longer: its in and breath states run
 * beside a counting tween, and the end of the count starts the out state. Sorting orders are set
 * apart from this, in start.
 */
#include "battle/views/BattleCounterItems.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/NormalPieceBase.h"

#include "ui/framework/UIBase.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace m3 {
namespace {

// Back to the battle pools while it is still the spawn it was; without pools, hidden.
void returnToPool(plat::Component& widget, std::uint64_t use) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (pools == nullptr) {
        widget.node().setActive(false);
        return;
    }
    // A callback can arrive after the widget went back and was spawned again. Its order then
    // differs from the noted one, and the new use must not be cut short. A use of 0 skips the
    // comparison.
    if (use != 0 && pools->SpawnOrder(widget) != use) return;
    pools->DespawnComponent(&widget, false);
}

// Plays a state of the animator and calls done when it has run once through (timed by its clip
// length). A state that cannot play calls done at once: nothing else would ever end it.
void playThenDo(plat::Component& widget, plat::Animator* animator, std::string_view state,
                std::function<void()> done) {
    // Reported before the playability test, so the observer also hears of states that then do not
    // play.
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("anim", state);
    const float length =
        animator != nullptr ? AnimationHelper::GetAnimationLengthByName(animator, state) : 0.0f;
    // Here done runs inside this call, so the widget may already be back in its pool when
    // playThenDo returns. A caller that passes a returning callback must not set up the widget
    // afterwards.
    if (animator == nullptr || length <= 0.0f || !widget.node().activeInHierarchy()) {
        LogUtil::LogWarning("counter: " + std::string(state) + " cannot play on " + widget.node().name() +
                            "; it goes at once");
        done();
        return;
    }
    animator->play(std::string(state), 0, 0.0f);
    // The reference is tested before done runs because some callers capture a bare this in done,
    // which must not be used once the widget is gone.
    const plat::Ref<plat::Component> held(widget);
    plat::Tweens::of(widget.node().platform())
        .delayedCall(
            widget.node(), length,
            [held, done = std::move(done)] {
                if (held.get() != nullptr) done();
            },
            plat::TimeBase::Scaled);
}

// Without pools the result is 0, which returnToPool reads as nothing to compare.
std::uint64_t spawnUse(const plat::Component& widget) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    return pools != nullptr ? pools->SpawnOrder(widget) : 0;
}

// With a screen order of 100 the icon gets 125 and the number canvas 126, so the number lies over
// its icon. Either part may be absent.
void layer(plat::SpriteRenderer* icon, plat::Canvas* canvas, std::int32_t screen) {
    if (icon != nullptr) icon->setSortingOrder(screen + counter_items::kIconAbove);
    if (canvas != nullptr) {
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(screen + counter_items::kNumberAbove);
    }
}

}  // namespace

// A running battle decides the order whatever the flag says. The top page is asked only without
// one, and 0 is the answer when there is no page either.
std::int32_t counter_items::ScreenSortingOrder(bool fallBackToTopPage) {
    if (const BattleManager* battle = BattleManager::getInstance())
        return battle->CurrentBattleUIData.SortingOrder;
    if (!fallBackToTopPage) return 0;
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    const ui::UIBase* top = windows != nullptr ? windows->GetCurrentUIManager() : nullptr;
    return top != nullptr ? top->SortingOrder : 0;
}

// ---- BattleCollectItem ----

void BattleCollectItem::start() {
    // Passing true lets this item follow the top page when no battle exists; the two PK widgets
    // pass false and get 0 there.
    layer(_collectIcon.get(), _numCanvas.get(), counter_items::ScreenSortingOrder(true));
}

// A type other than the two tested loads nothing, so the icon keeps the sprite it already has.
void BattleCollectItem::InitData(const BattleCollectData& data) {
    if (data.Type == BattleManager::kCollectRedChess)
        LoadSprite(_collectIcon.get(),
                   NormalPieceBase::UseNewPieces() ? "sj_battle_qizi_r_new" : "sj_battle_qizi_r");
    else if (data.Type == BattleManager::kCollectFish)
        LoadSprite(_collectIcon.get(), "sj_battle_qizi_p");
    if (plat::Text* number = _collectNum.get()) number->setText("+" + std::to_string(data.CollectCount));
    node().transform().setLocalPosition(data.LocalPos);
    // Read before playback starts, since playThenDo may call the callback at once and the order
    // has to belong to this spawn.
    const std::uint64_t use = spawnUse(*this);
    playThenDo(*this, _animator.get(), kAnimation, [this, use] { returnToPool(*this, use); });
}

void BattleCollectItem::PlayAnimation() {
    plat::Tweens& tweens = plat::Tweens::of(node().platform());
    tweens.scale(node(), plat::Vec3{1.0f, 1.0f, 1.0f}, 0.3);
    const plat::Vec3 at = node().transform().localPosition();
    tweens.localMove(node(), {at.x, at.y + 3.0f, at.z}, 1.5).setEase(plat::Ease::InOutQuad);
    if (plat::SpriteRenderer* icon = _collectIcon.get()) tweens.fade(*icon, 0.0f, 1.0).setDelay(0.5);
    const std::uint64_t use = spawnUse(*this);
    // The fade waits 0.5 s and lasts 1.0 s, so it ends at 1.5 s together with the move, and its
    // completion can return the widget. Without a number text there is no such fade to hang the
    // return on, so a delayed call waits the same 1.5 s.
    if (plat::Text* number = _collectNum.get()) {
        tweens.fade(*number, 0.0f, 1.0).setDelay(0.5).onComplete([this, use] { returnToPool(*this, use); });
    } else {
        tweens.delayedCall(
            node(), 1.5, [this, use] { returnToPool(*this, use); }, plat::TimeBase::Unscaled);
    }
}

// A reference member added to the class needs its own line here, or a copy keeps that reference
// unmapped.
void BattleCollectItem::remapReferences(const plat::RefRemap& remap) {
    BattleEntityBase::remapReferences(remap);
    _collectIcon = remap(_collectIcon);
    _numCanvas = remap(_numCanvas);
    _collectNum = remap(_collectNum);
    _animator = remap(_animator);
}

// ---- BattleAnHourPKItem ----

void BattleAnHourPKItem::start() {
    layer(_icon.get(), _numCanvas.get(), counter_items::ScreenSortingOrder(false));
}

// Plays the state name of the collect item, so this widget's animator needs a clip length under
// that name; without one the widget goes back at once. The number text is not written here.
void BattleAnHourPKItem::InitData(plat::Vec3 localPosition) {
    node().transform().setLocalPosition(localPosition);
    const std::uint64_t use = spawnUse(*this);
    playThenDo(*this, _animator.get(), BattleCollectItem::kAnimation,
               [this, use] { returnToPool(*this, use); });
}

void BattleAnHourPKItem::remapReferences(const plat::RefRemap& remap) {
    // Calls the component's version directly because this class does not derive from
    // BattleEntityBase.
    plat::Component::remapReferences(remap);
    _icon = remap(_icon);
    _numCanvas = remap(_numCanvas);
    _txt_Num = remap(_txt_Num);
    _animator = remap(_animator);
}

// ---- BattleAnHourPK ----

void BattleAnHourPK::start() {
    layer(_icon.get(), _numCanvas.get(), counter_items::ScreenSortingOrder(false));
}

// The breath state gets an empty callback: nothing follows from its end, as the count started in
// InitData decides when the widget leaves.
void BattleAnHourPK::PlayAnimation() {
    const plat::Ref<BattleAnHourPK> held(*this);
    playThenDo(*this, _ani.get(), "BattleAnHourPK_ani_in", [held] {
        if (BattleAnHourPK* live = held.get())
            playThenDo(*live, live->_ani.get(), "BattleAnHourPK_ani_breath", [] {});
    });
}

void BattleAnHourPK::InitData(const BattleAnHourPKData& data) {
    PlayAnimation();
    plat::Text* number = _num.get();
    if (number != nullptr) number->setText("+" + std::to_string(data.Score));
    // Raised by one unit, so a LocalPos of (2, 3, 0) puts the pop-up at (2, 4, 0).
    node().transform().setLocalPosition(data.LocalPos + plat::Vec3{0.0f, 1.0f, 0.0f});
    const std::uint64_t use = spawnUse(*this);
    const plat::Ref<BattleAnHourPK> held(*this);
    // The getter and the setter are separate closures that outlive this call, so they share the
    // current count through the heap.
    auto shown = std::make_shared<std::int32_t>(0);
    // A negative score counts to 0. The setter cuts fractions off, so a tween value of 7.9 shows
    // as +7.
    const std::int32_t score = std::max(0, data.Score);
    plat::TweenProperty<float> count{plat::Ref<plat::Object>(node()),
                                     [shown] { return static_cast<float>(*shown); },
                                     [shown, held](const float& value) {
                                         *shown = static_cast<std::int32_t>(value);
                                         BattleAnHourPK* live = held.get();
                                         if (live != nullptr && live->_num.get() != nullptr)
                                             live->_num->setText("+" + std::to_string(*shown));
                                     }};
    // The setter writes the text only when the tween runs it, so the starting +0 is put in
    // directly.
    if (number != nullptr) number->setText("+0");
    plat::Tweens::of(node().platform())
        .to(std::move(count), static_cast<float>(score), kCountTime)
        .onComplete([held, use] {
            BattleAnHourPK* live = held.get();
            if (live == nullptr) return;
            playThenDo(*live, live->_ani.get(), "BattleAnHourPK_ani_out", [held, use] {
                BattleAnHourPK* widget = held.get();
                if (widget == nullptr) return;
                // This class has no ResetData of its own, so the canvas scale is put back here
                // before the widget reaches the pool.
                if (plat::Canvas* canvas = widget->_numCanvas.get())
                    canvas->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
                returnToPool(*widget, use);
            });
        });
}

void BattleAnHourPK::remapReferences(const plat::RefRemap& remap) {
    BattleEntityBase::remapReferences(remap);
    _icon = remap(_icon);
    _numCanvas = remap(_numCanvas);
    _num = remap(_num);
    _ani = remap(_ani);
}

}  // namespace m3
