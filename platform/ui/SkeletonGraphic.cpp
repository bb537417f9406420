/*
 * Joins a skeleton player to a canvas graphic: enabling it adds a step to the animation phase,
 * that step advances the player, and a new pose marks the vertices dirty so that populateMesh
 * rebuilds the quads. onBuilt caches a sprite per slot, and populateMesh fills quadSprites_
 * alongside the quads, so entry i belongs to quad i.
 */
#include "platform/ui/SkeletonGraphic.h"

#include "platform/base/Delegate.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

const std::string& SkeletonGraphic::name() const {
    // Static, so the returned reference stays valid for a graphic that has no node.
    static const std::string none;
    return hasNode() ? node().name() : none;
}

void SkeletonGraphic::awake() {
    initialize();
    if (!animationName.empty() && state()) state()->setAnimation(0, animationName, loop);
}

void SkeletonGraphic::onBuilt() {
    if (!skinName.empty()) skeleton()->setSkin(skinName);
    slotSprites_.clear();
    for (const SlotData& slot : skeleton()->data().slots()) {
        std::shared_ptr<const Sprite> sprite;
        if (!slot.sprite.empty() && hasNode()) {
            sprite = platform().ui().sprite(slot.sprite);
            if (!sprite)
                platform().log().warning("skeleton '" + name() + "': slot '" + slot.name +
                                         "' has no sprite '" + slot.sprite + "'");
        }
        // A null is pushed as well, because populateMesh finds the cached sprite by slot index.
        slotSprites_.push_back(std::move(sprite));
    }
    setVerticesDirty();
}

void SkeletonGraphic::populateMesh(VertexHelper& vh) {
    quadSprites_.clear();
    const Skeleton* pose = skeleton();
    if (!pose || pose->data().slots().empty()) {
        Graphic::populateMesh(vh);
        // preview may be null; the entry still keeps the list in step with what the base class
        // drew.
        if (vh.currentVertCount() > 0) quadSprites_.push_back(preview);
        return;
    }
    const Color tint = color();
    for (const SlotQuad& q : pose->slotQuads()) {
        const Color32 c = Color32::fromColor(
            {tint.r * q.color.r, tint.g * q.color.g, tint.b * q.color.b, tint.a * q.color.a});
        // The slot's own sprite is looked up once; another one its skin or an animation puts there
        // is looked up when drawn.
        std::shared_ptr<const Sprite> sprite;
        // The size test guards the index while slotSprites_ holds fewer entries than the data has
        // slots; the sprite is then looked up by name.
        if (q.slot < slotSprites_.size() && q.sprite == pose->data().slots()[q.slot].sprite)
            sprite = slotSprites_[q.slot];
        else if (!q.sprite.empty() && hasNode())
            sprite = platform().ui().sprite(q.sprite);
        const Rect uv = spriteUv(sprite.get());
        // Texture corners pair with q.corners by index: bottom-left, top-left, top-right,
        // bottom-right.
        const Vec2 uvs[4] = {
            {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
        UIVertex v[4];
        for (int k = 0; k < 4; ++k) {
            v[k].position = {q.corners[k].x, q.corners[k].y, 0.0f};
            v[k].color = c;
            v[k].uv0 = {uvs[k].x, uvs[k].y};
        }
        vh.addQuad(v[0], v[1], v[2], v[3]);
        quadSprites_.push_back(sprite);
    }
}

void SkeletonGraphic::onEnable() {
    Graphic::onEnable();
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .add(Delegate<>::bind(*this, &SkeletonGraphic::animationStep));
}

void SkeletonGraphic::onDisable() {
    // Binds the same object and method as onEnable did, since no delegate is stored for removal.
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &SkeletonGraphic::animationStep));
}

void SkeletonGraphic::animationStep() {
    if (isActiveAndEnabled()) update(platform().time().deltaTime());
}

}  // namespace m3::plat
