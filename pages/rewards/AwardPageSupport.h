#pragma once

// Small steps the award pages share: showing a part, the pages' texts, effects under a part, a clip on
// a widget's animation node, a page sound, and a value tween applied on every step to its owner.
//
// Main thread only.

#include "platform/anim/Ease.h"
#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3::ui {
class AwardObjBase;
}

namespace m3 {

class ParticleEntity;

namespace awardpage {

// The page's hold on the window handler's input block: set and freed once each, whatever the order
// of the page's steps.
class InputHold {
public:
    void Set(bool on);
    bool IsOn() const { return on_; }

private:
    bool on_ = false;
};

void Show(plat::Node* node, bool on);
void ClearText(plat::Text* text);
// The text shown with its key's words and the title's pop.
void SetTitle(plat::Text* text, const std::string& key);
// The text's scale and alpha both at v.
void ScaleAndFade(plat::Text* text, float v);
// The effect under parent at that order and local position; none (logged) when it cannot be had.
ParticleEntity* LoadEffectUnder(const char* name, plat::Node* parent, std::int32_t order, bool setMinimum,
                                plat::Vec3 position);
// The legacy clip of that name on the node, when the node carries it; false otherwise.
bool PlayClip(plat::Node* node, const char* clip);
void PlaySound(const char* name);  // volume 1, at most once in 0.1 s

// The stepwise entrance: each(i) for i = 0 .. count - 1, `step` seconds of real time apart, then done
// after the wait that follows the last; the whole ends with owner.
plat::SequenceHandle StepInTurn(plat::Object& owner, std::size_t count, double step,
                                std::function<void(std::size_t)> each, std::function<void()> done);
// The single award's bounce, 0 -> 1.15 -> 0.98 -> 1.03 -> 1 over 0.47 s, then done; ends with owner.
plat::SequenceHandle Bounce(plat::Object& owner, plat::Node& node, std::function<void()> done);
// Grows the widget's animation node from 0 to 1 in 0.25 s with an out-back ease (its effect with it
// when asked); false, logged, for a widget without one.
bool ZoomIn(ui::AwardObjBase& widget, bool withEffect);

// A value from `from` to `to` in real time, handed with its owner to apply on every step; the tween
// ends with the owner.
template <class T, class F>
plat::TweenHandle Grow(T& owner, float from, float to, double seconds, plat::Ease ease, F apply) {
    auto value = std::make_shared<float>(from);
    plat::Ref<T> self(owner);
    plat::TweenProperty<float> property{plat::Ref<plat::Object>(owner), [value] { return *value; },
                                        [value, self, apply = std::move(apply)](const float& v) {
                                            *value = v;
                                            if (T* o = self.get()) apply(*o, v);
                                        }};
    plat::TweenHandle tween = plat::Tweens::of(owner.platform()).to(std::move(property), to, seconds);
    tween.setEase(ease);
    tween.setUpdate(plat::TimeBase::Unscaled);
    return tween;
}

}  // namespace awardpage

}  // namespace m3
