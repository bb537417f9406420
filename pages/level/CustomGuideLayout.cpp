/*
 * Reads and writes node positions so that they agree with the rect placement. Each read first
 * syncs the nearest rect at or above the node, and each write goes through SetLocal, which moves a
 * rect by its anchored position.
 */
#include "pages/level/CustomGuideLayout.h"

#include "pages/rewards/SolWidget.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

namespace m3::guideview {

namespace {

void syncChain(plat::Node& node) {
    for (plat::Node* n = &node; n; n = n->parent())
        if (plat::RectTransform* rect = n->getComponent<plat::RectTransform>()) {
            rect->syncPlacement();  // the chain above comes with it
            return;
        }
}

}  // namespace

plat::Vec3 LocalOf(plat::Node& node) {
    syncChain(node);
    return node.transform().localPosition();
}

void SetLocal(plat::Node& node, plat::Vec3 at) {
    if (plat::RectTransform* rect = node.getComponent<plat::RectTransform>()) {
        rect->syncPlacement();
        const plat::Vec3 now = node.transform().localPosition();
        // Moves the anchor offset by the distance still to go, so the node's anchors need not be
        // known: from local x 10 to 30 adds 20 to whatever offset it had.
        rect->setAnchoredPosition(rect->anchoredPosition() + plat::Vec2{at.x - now.x, at.y - now.y});
        rect->syncPlacement();
    }
    // Runs for rect nodes too, since the anchored position has no z.
    node.transform().setLocalPosition(at);
}

plat::Vec3 WorldOf(plat::Node& node) {
    syncChain(node);
    return node.transform().position();
}

void SetWorld(plat::Node& node, plat::Vec3 at) {
    plat::Node* parent = node.parent();
    // The world point is converted through the parent, so the parent's placement must be current
    // first.
    if (parent) syncChain(*parent);
    SetLocal(node, parent ? parent->transform().inverseTransformPoint(at) : at);
}

void Reparent(plat::Node& node, plat::Node& parent) {
    const plat::Vec3 world = WorldOf(node);
    node.setParent(&parent, true);
    // Written again after the move, so that a rect's anchored position fits the new parent.
    SetWorld(node, world);
}

plat::SkeletonGraphic* LoadSkeleton(const std::string& asset, plat::Node* holder, const std::string& group) {
    if (!holder) return nullptr;
    plat::Node* made = SolWidget::LoadTemplate(asset, holder, group, false);
    if (!made) return nullptr;
    SetLocal(*made, {0, 0, 0});
    plat::SkeletonGraphic* skeleton = made->getComponent<plat::SkeletonGraphic>();
    if (!skeleton) {
        LogUtil::LogError("guide: the template " + asset + " holds no skeleton");
        return nullptr;
    }
    skeleton->setRaycastTarget(false);
    AnimationHelper::SetDefaultMix(skeleton, 0.0f);
    return skeleton;
}

}  // namespace m3::guideview
