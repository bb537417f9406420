#pragma once

// Tween adapters: the TweenProperty of each tweenable value of the scene. A new kind of target
// (a rect transform's anchored position, a graphic's colour, a canvas group's alpha) is one such
// function: the owning object as target, a getter and a setter.

#include "platform/anim/Tween.h"
#include "platform/base/Math.h"

#include <functional>
#include <string>
#include <utility>

namespace m3::plat {

class CanvasGroup;
class Graphic;
class Image;
class Node;
class RectTransform;
class Slider;
class SkeletonAnimation;
class SpriteRenderer;

// ---- Transform ----
TweenProperty<Vec3> positionOf(Node& node);
TweenProperty<Vec3> localPositionOf(Node& node);
TweenProperty<Vec3> localScaleOf(Node& node);
TweenProperty<Vec3> eulerAnglesOf(Node& node);       // world rotation, degrees Z-X-Y
TweenProperty<Vec3> localEulerAnglesOf(Node& node);  // local rotation, degrees Z-X-Y

// One axis (0 x, 1 y, 2 z) of a vector property; the other axes are left as they are at each write.
TweenProperty<float> axisOf(TweenProperty<Vec3> property, int axis);

// One axis (0 x, 1 y) of a 2-D property.
TweenProperty<float> axisOf(TweenProperty<Vec2> property, int axis);

// ---- UI and renderers (target: the component) ----
TweenProperty<Vec2> anchoredPositionOf(RectTransform& rect);
TweenProperty<Vec2> sizeDeltaOf(RectTransform& rect);
TweenProperty<Color> colorOf(Graphic& graphic);  // images, texts, skeleton graphics
TweenProperty<float> alphaOf(Graphic& graphic);  // the colour's alpha; rgb left as they are
TweenProperty<float> alphaOf(CanvasGroup& group);
TweenProperty<Color> colorOf(SpriteRenderer& renderer);
TweenProperty<float> alphaOf(SpriteRenderer& renderer);
TweenProperty<float> fillAmountOf(Image& image);
TweenProperty<float> valueOf(Slider& slider);  // notifies its listeners as it moves
// The skeleton's alpha; reads 1 and writes nothing until the skeleton is built.
TweenProperty<float> alphaOf(SkeletonAnimation& skeleton);

// ---- Plain values ----
template <class V>
TweenProperty<V> valueOf(Object& owner, std::function<V()> get, std::function<void(const V&)> set) {
    return {Ref<Object>(owner), std::move(get), std::move(set)};
}

// Euler angles (degrees, each in [0, 360)) of a rotation, for the order Z, then X, then Y.
Vec3 eulerAngles(Quat rotation);

}  // namespace m3::plat
