/*
 * Shows a head's icon and frame and moves the head over the map. DoMoveHead records start, target
 * and callback, then Step carries the move on with each dt it is given. A walk finishes on
 * arrival, while a jump first waits out its end clip; both end in Finish, which runs the callback.
 */
#include "pages/city/Sol_Prop_Head_City.h"

#include "pages/city/CityHeads.h"
#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"

#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace m3 {

Sol_Prop_Head_City* Sol_Prop_Head_City::Bind(plat::Node& node) {
    Sol_Prop_Head_City* head = node.getComponent<Sol_Prop_Head_City>();
    if (!head) head = &node.addComponent<Sol_Prop_Head_City>();
    head->InitializeUI();
    return head;
}

void Sol_Prop_Head_City::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Tran_Ani = SolWidget::PartNode(node(), "Tran_Ani");
    Tran_Scale = SolWidget::PartNode(node(), "Tran_Ani/Tran_Scale");
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Tran_Scale/Img_Icon");
    Img_Frame = SolWidget::Part<plat::Image>(node(), "Tran_Ani/Tran_Scale/Img_Frame");
    // Never tapped: a head standing over a level button must let its taps through.
    for (plat::Image* image : {node().getComponent<plat::Image>(), Img_Icon.get(), Img_Frame.get()})
        if (image) image->setRaycastTarget(false);
    OnLoadedUIObj();
}

void Sol_Prop_Head_City::InitData(const std::string& id, const std::string& frame) {
    _headId = id;
    if (id.empty() || !ConfigUtil::ConfigItemData().Find(id)) _headId = UserDataManager::GetDefaultHead();
    UserDataManager* user = UserDataManager::instance();
    LoadData(_headId, user ? user->GetUserData().MaxPassLevelId : 0, 0);
    LoadHeadFrame(frame);
}

void Sol_Prop_Head_City::LoadIcon() {
    // Config is read only when HasConfig is set; otherwise the icon keeps its picture.
    if (HasConfig) WidgetLook::SetSprite(Img_Icon.get(), Config.Icon);
}

void Sol_Prop_Head_City::LoadHeadFrame(const std::string& frame) {
    WidgetLook::SetSprite(Img_Frame.get(), frame.empty() ? "set_face_k_2" : frame);
}

void Sol_Prop_Head_City::SetScale(plat::Vec3 scale) {
    if (plat::Node* s = Tran_Scale.get()) s->transform().setLocalScale(scale);
}

void Sol_Prop_Head_City::SetEnable(bool enable) {
    if (plat::Image* image = node().getComponent<plat::Image>()) image->setEnabled(enable);
    if (plat::Button* button = node().getComponent<plat::Button>()) button->setEnabled(enable);
}

void Sol_Prop_Head_City::DoBreathAni() {
    if (plat::Node* ani = Tran_Ani.get()) AnimationHelper::PlayAnimation(ani, kBreathClip);
}

void Sol_Prop_Head_City::DoIdleAni() {
    if (plat::Node* ani = Tran_Ani.get()) AnimationHelper::PlayAnimation(ani, kIdleClip);
}

void Sol_Prop_Head_City::DoMoveHead(bool isJump, plat::Vec2 end, plat::Vec3 scale, float height,
                                    float duration, std::function<void()> callback) {
    const plat::RectTransform* rect = node().getComponent<plat::RectTransform>();
    // Without a RectTransform the move starts from the local position instead.
    _from = rect ? rect->anchoredPosition()
                 : plat::Vec2{node().transform().localPosition().x, node().transform().localPosition().y};
    _to = end;
    _jump = isJump;
    _height = height;
    // A negative duration becomes 0, which Step treats as already arrived.
    _duration = std::max(0.0, double{duration});
    _time = 0.0;
    // Only a jump applies this scale; a walk leaves the head's size alone.
    _scale = scale;
    _callback = std::move(callback);
    _endClip = false;
    _moving = true;
    if (isJump) SetScale(scale * 0.5f);
    // Places the head at once instead of a frame later. With a duration of 0 a walk also finishes
    // here, so its callback runs before DoMoveHead returns.
    Step(0.0);
}

bool Sol_Prop_Head_City::Step(double dt) {
    if (!_moving) return false;
    if (_endClip) {
        _clipLeft -= dt;
        // The small tolerance absorbs rounding left by the repeated subtraction, which could
        // otherwise cost one more frame.
        if (_clipLeft <= 1e-9) Finish();
        // The callback run by Finish may have started another move, so the answer is read from
        // _moving afterwards.
        return _moving;
    }
    // Capped at the duration so the head can't overshoot: at 0.4 of 0.5 seconds, a dt of 0.2 gives
    // 0.5.
    _time = std::min(_duration, _time + dt);
    const double t = _duration > 0.0 ? _time / _duration : 1.0;
    // Fast at first, slow at the end: at t = 0.5 the head has covered 1 - 0.25 = 0.75 of the way.
    const auto eased = static_cast<float>(1.0 - (1.0 - t) * (1.0 - t));  // out-quadratic
    const plat::Vec2 at =
        _jump ? CityHeadJumpPoint(_from, _to, _height, eased) : _from + (_to - _from) * eased;
    SolWidget::SetLocalPosition(node(), {at.x, at.y, 0.0f});
    if (_jump) {
        const double half = _duration * 0.5;
        // Full size is reached halfway through the jump. With a duration of 0.8, a time of 0.2
        // gives grow 0.5 and 0.75 of the scale; from 0.4 on it is the whole scale.
        const auto grow = static_cast<float>(half > 0.0 ? std::min(1.0, _time / half) : 1.0);
        SetScale(_scale * (0.5f + 0.5f * grow));
    }
    if (_time < _duration) return true;
    if (!_jump) {
        Finish();
        return false;
    }
    // The jump lands on its end clip; a head without it (or its animator) goes on at once.
    plat::Node* ani = Tran_Ani.get();
    plat::Animator* animator = ani ? ani->getComponent<plat::Animator>() : nullptr;
    _clipLeft = animator ? AnimationHelper::GetAnimationLengthByName(animator, kEndClip) : 0.0;
    if (ani && _clipLeft > 0.0) AnimationHelper::PlayAnimation(ani, kEndClip);
    _endClip = true;
    if (_clipLeft <= 0.0) Finish();
    return _moving;
}

void Sol_Prop_Head_City::Finish() {
    _moving = false;
    _endClip = false;
    // The callback is taken out and the flags are cleared before it runs, so it may call
    // DoMoveHead without its new callback and state being wiped here.
    std::function<void()> done = std::move(_callback);
    _callback = {};
    if (done) done();
    if (_jump) DoBreathAni();
}

}  // namespace m3
