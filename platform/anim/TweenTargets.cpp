/*
 * Turns scene values into TweenProperty objects, each holding a weak reference to the owner and a
 * pair of closures that read and write the value. Transform values pass through nodeProperty(),
 * component values through componentProperty(), and axisOf() wraps a whole vector property to
 * expose one of its numbers. Nothing is read or written while a property is being made: the
 * closures run later and see the object as it is at that moment. Rotations are tweened as Euler
 * angles, which eulerAngles() takes out of a quaternion.
 */
#include "platform/anim/TweenTargets.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

// fmod keeps the sign, so -30 comes back as -30 and is lifted to 330. A tiny negative angle plus
// 360 rounds to 360 itself, and the last line turns that into 0 to keep the result below 360.
float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

template <class Get, class Set>
TweenProperty<Vec3> nodeProperty(Node& node, Get get, Set set) {
    Node* n = &node;  // written only while the tween's Ref to the node is alive
    return {Ref<Object>(node), [n, get] { return get(n->transform()); },
            [n, set](const Vec3& v) { set(n->transform(), v); }};
}

// A property of a component, read and written only while the tween's Ref to it is alive.
template <class V, class C, class Get, class Set>
TweenProperty<V> componentProperty(C& component, Get get, Set set) {
    C* c = &component;
    return {Ref<Object>(component), [c, get] { return get(*c); }, [c, set](const V& v) { set(*c, v); }};
}

}  // namespace

// Reads the angles off the simplest matrix entries: m12 is -sin x, m02 and m22 are sin y and cos y
// times cos x, m10 and m11 are sin z and cos z times cos x. The quaternion must have unit length
// for this to hold. x comes from asin and so lies in -90 to 90 before wrapping: a turn of 120
// about x alone reads back as (60, 180, 180), the same orientation in other numbers.
Vec3 eulerAngles(Quat q) {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // Rounding can push the sine just past 1, where asin returns NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.26 degrees of straight up or down, cos x is so small that the two atan2 calls
    // would work on little but rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {  // looking straight up or down: the y and z turns share one axis
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        y = std::atan2(-m20, m00);
    }
    return {wrapDegrees(x * kDegrees), wrapDegrees(y * kDegrees), wrapDegrees(z * kDegrees)};
}

TweenProperty<Vec3> positionOf(Node& node) {
    return nodeProperty(
        node, [](const Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.setPosition(v); });
}

TweenProperty<Vec3> localPositionOf(Node& node) {
    return nodeProperty(
        node, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
}

TweenProperty<Vec3> localScaleOf(Node& node) {
    return nodeProperty(
        node, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.setLocalScale(v); });
}

// A ValueTween on this property blends the three angles as plain numbers: from 350, an end of 370
// turns 20 degrees forward, while an end of 10 turns 340 degrees back.
TweenProperty<Vec3> eulerAnglesOf(Node& node) {
    return nodeProperty(
        node, [](const Transform& t) { return eulerAngles(t.rotation()); },
        [](Transform& t, Vec3 v) { t.setRotation(Quat::fromEuler(v)); });
}

TweenProperty<Vec3> localEulerAnglesOf(Node& node) {
    return nodeProperty(
        node, [](const Transform& t) { return eulerAngles(t.localRotation()); },
        [](Transform& t, Vec3 v) { t.setLocalRotation(Quat::fromEuler(v)); });
}

TweenProperty<float> axisOf(TweenProperty<Vec3> property, int axis) {
    // Returning a reference lets one lambda serve both the read and the write; an axis other than
    // 0 or 1 means z.
    auto pick = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    auto get = property.get;
    auto set = property.set;
    return {property.target,
            [get, pick] {
                Vec3 v = get();
                return pick(v);
            },
            [get, set, pick](const float& value) {
                // Reading the vector again at each write lets an x tween and a y tween run on the
                // same node together.
                Vec3 v = get();
                pick(v) = value;
                set(v);
            }};
}

TweenProperty<float> axisOf(TweenProperty<Vec2> property, int axis) {
    const int a = std::clamp(axis, 0, 1);
    auto get = property.get;
    auto set = property.set;
    return {property.target, [get, a] { return a == 0 ? get().x : get().y; },
            [get, set, a](const float& v) {
                Vec2 cur = get();
                (a == 0 ? cur.x : cur.y) = v;
                set(cur);
            }};
}

TweenProperty<Vec2> anchoredPositionOf(RectTransform& rect) {
    return componentProperty<Vec2>(
        rect, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.setAnchoredPosition(v); });
}

TweenProperty<Vec2> sizeDeltaOf(RectTransform& rect) {
    return componentProperty<Vec2>(
        rect, [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vec2 v) { r.setSizeDelta(v); });
}

TweenProperty<Color> colorOf(Graphic& graphic) {
    return componentProperty<Color>(
        graphic, [](const Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.setColor(c); });
}

TweenProperty<float> alphaOf(Graphic& graphic) {
    return componentProperty<float>(
        graphic, [](const Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            Color c = g.color();
            c.a = a;
            g.setColor(c);
        });
}

TweenProperty<float> alphaOf(CanvasGroup& group) {
    return componentProperty<float>(
        group, [](const CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.setAlpha(a); });
}

TweenProperty<Color> colorOf(SpriteRenderer& renderer) {
    return componentProperty<Color>(
        renderer, [](const SpriteRenderer& r) { return r.color(); },
        [](SpriteRenderer& r, Color c) { r.setColor(c); });
}

TweenProperty<float> alphaOf(SpriteRenderer& renderer) {
    return componentProperty<float>(
        renderer, [](const SpriteRenderer& r) { return r.color().a; },
        [](SpriteRenderer& r, float a) {
            Color c = r.color();
            c.a = a;
            r.setColor(c);
        });
}

TweenProperty<float> fillAmountOf(Image& image) {
    return componentProperty<float>(
        image, [](const Image& i) { return i.fillAmount(); },
        [](Image& i, float v) {
            i.setFillAmount(v);
            i.setVerticesDirty();  // the fill is part of the mesh
        });
}

TweenProperty<float> valueOf(Slider& slider) {
    return componentProperty<float>(
        slider, [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); });
}

TweenProperty<float> alphaOf(SkeletonAnimation& skeleton) {
    return componentProperty<float>(
        skeleton, [](const SkeletonAnimation& a) { return a.skeleton() ? a.skeleton()->alpha : 1.0f; },
        [](SkeletonAnimation& a, float v) {
            // Asked for on each write, because setSkeletonData() can drop the built skeleton while
            // the tween runs.
            if (a.skeleton()) a.skeleton()->alpha = v;
        });
}

}  // namespace m3::plat
