/*
 * Three components that fit a node to another node's size. The scaler and the full-screen one work
 * once at start and change only the scale, as a ratio of the other size to their own. The anchor
 * works every frame and changes size and position: the size step settles the margins in effect,
 * and the position step uses them to centre the frame.
 */
#include "ui/framework/UIScaler.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace m3::ui {
namespace {

// An even split where the margins give none (they add up to 0).
float leftShare(float a, float b) {
    // Margins 10 and 30 give 0.25, so the first side takes a quarter.
    return a + b != 0.0f ? a / (a + b) : 0.5f;
}

// Places a node in its parent's space; a rect-driven node keeps the place through its anchored
// position, which the layout writes back into the transform.
void placeLocal(plat::Node& node, plat::Vec3 local) {
    // The anchored position moves by the same distance as the local one: from x 10 to 25 it gains
    // 15. The current position must be read before setLocalPosition, or the difference would be
    // zero.
    if (auto* rect = node.getComponent<plat::RectTransform>()) {
        const plat::Vec3 current = node.transform().localPosition();
        rect->setAnchoredPosition(rect->anchoredPosition() +
                                  plat::Vec2{local.x - current.x, local.y - current.y});
    }
    node.transform().setLocalPosition(local);
}

}  // namespace

// ---- UIScaler ----

void UIScaler::start() {
    // A parent set beforehand is kept; a node with neither that nor a parent of its own is left
    // alone.
    if (!targetParent.alive()) {
        if (!node().parent()) return;
        targetParent = plat::Ref<plat::Node>(*node().parent());
    }
    targetRectTransform = targetParent->getComponent<plat::RectTransform>();
    if (!targetRectTransform) return;
    // Sizes must be current before they are compared.
    plat::Node* root = &node();
    while (root->parent()) root = root->parent();
    // Starts from the topmost node, because the sizes compared can depend on ancestors above the
    // target.
    plat::LayoutRebuilder::rebuildNow(*root);
    // Both work on the scale already there: a 400 x 300 node in a 1200 x 600 parent gets 2 from
    // the height, then 3 from the width, 6 in all. Calling either again multiplies again.
    if (fitParentHeight) FitHeight();
    if (fitParentWidth) FitWidth();
}

void UIScaler::FitHeight() {
    const auto* own = node().getComponent<plat::RectTransform>();
    if (targetRectTransform && own) Fit(targetRectTransform->rect().height, own->rect().height);
}

void UIScaler::FitWidth() {
    const auto* own = node().getComponent<plat::RectTransform>();
    if (targetRectTransform && own) Fit(targetRectTransform->rect().width, own->rect().width);
}

void UIScaler::Fit(float parentSize, float ownSize) {
    if (ownSize <= 0.0f) return;  // nothing to scale against
    float factor = parentSize / ownSize;
    // A factor of 1 leaves the scale as it was, so a node larger than its parent is not shrunk.
    if (fitOnlyTheScaleIncrease && factor <= 1.0f) factor = 1.0f;
    node().transform().setLocalScale(node().transform().localScale() * factor);
}

// ---- MyAnchor ----

void MyAnchor::awake() {
    _rectTransform = node().getComponent<plat::RectTransform>();
}

// Guards what the two calculation steps dereference. They don't check it themselves, so a direct
// caller must make sure this holds.
bool MyAnchor::IsLegal() const {
    return node().parent() && _rectTransform && Target.alive() && Target->parent();
}

void MyAnchor::Calculate() {
    if (!IsLegal()) return;
    // Size goes first: it sets the effective margins that CalculatePosition reads.
    CalculateSizeDelta();
    CalculatePosition();
}

void MyAnchor::CalculateSizeDelta() {
    _reallLeft = Left;
    _reallRight = Right;
    _reallTop = Top;
    _reallBottom = Bottom;
    const auto* target = Target->getComponent<plat::RectTransform>();
    const plat::Vec2 s = target ? plat::Vec2{target->rect().width, target->rect().height} : plat::Vec2{};
    // Negative margins can shrink the frame, but not below zero.
    float w = std::max(s.x + Left + Right, 0.0f);
    float h = std::max(s.y + Top + Bottom, 0.0f);
    // Below the minimum, the room beside the target is shared in the ratio of the margins. Target
    // 50, margins 10 and 30, minimum 120: 90 is too small, so the 70 left over splits into 17.5
    // and 52.5.
    if (UseMinSize && w < MinWidth) {
        _reallLeft = leftShare(Left, Right) * (MinWidth - s.x);
        _reallRight = MinWidth - s.x - _reallLeft;
        w = MinWidth;
    }
    if (UseMinSize && h < MinHight) {
        _reallTop = leftShare(Top, Bottom) * (MinHight - s.y);
        _reallBottom = MinHight - s.y - _reallTop;
        h = MinHight;
    }
    _rectTransform->setSizeDelta({w, h});
}

void MyAnchor::CalculatePosition() {
    // The world position is taken before the frame moves, because it is also what puts the target
    // back afterwards.
    const plat::Vec3 p = Target->transform().position();
    const plat::Vec3 q = node().parent()->transform().inverseTransformPoint(p);
    // Uneven margins shift the centre by half their difference: left 20 and right 40 move it 10 to
    // the right.
    placeLocal(node(),
               {q.x + (_reallRight - _reallLeft) * 0.5f, q.y + (_reallTop - _reallBottom) * 0.5f, 0.0f});
    // It is usually a child and would move with the frame.
    if (plat::Node* parent = Target->parent())
        placeLocal(*Target, parent->transform().inverseTransformPoint(p));
}

// ---- UIFullScreen ----

void UIFullScreen::start() {
    plat::Node* root = &node();
    while (root->parent()) root = root->parent();
    // The topmost node must carry a Canvas; otherwise the picture keeps its scale.
    const auto* canvasRect =
        root->getComponent<plat::Canvas>() ? root->getComponent<plat::RectTransform>() : nullptr;
    const auto* own = node().getComponent<plat::RectTransform>();
    if (!canvasRect || !own || own->rect().width <= 0.0f || own->rect().height <= 0.0f) return;
    const float byHeight = canvasRect->rect().height / own->rect().height;
    const float byWidth = canvasRect->rect().width / own->rect().width;
    float factor = 0.0f;
    // Height wins over width, and width over the larger of the two; with no flag set nothing is
    // scaled. A 1080 x 1920 picture on a 1080 x 2400 canvas has ratios 1.25 and 1, so the last
    // choice takes 1.25 and covers both sides.
    if (IsFitHeight) {
        factor = byHeight;
    } else if (IsFitWidth) {
        factor = byWidth;
    } else if (IsFitHeightOrWidth) {
        factor = std::max(byHeight, byWidth);
    } else {
        return;
    }
    if (FitOnlyTheScaleIncrease && factor <= 1.0f) factor = 1.0f;
    // With IsUseNewScale the factor replaces the node's scale; otherwise it multiplies it.
    const plat::Vec3 base = IsUseNewScale ? plat::Vec3{1.0f, 1.0f, 1.0f} : node().transform().localScale();
    node().transform().setLocalScale(base * factor);
}

}  // namespace m3::ui
