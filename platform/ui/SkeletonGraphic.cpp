#include "platform/ui/SkeletonGraphic.h"

#include "platform/Platform.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

const std::string& SkeletonGraphic::name() const {
    static const std::string none;
    return hasNode() ? node().name() : none;
}

void SkeletonGraphic::awake() {
    initialize();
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
        slotSprites_.push_back(std::move(sprite));
    }
    setVerticesDirty();
}

void SkeletonGraphic::populateMesh(VertexHelper& vh) {
    quadSprites_.clear();
    const Skeleton* pose = skeleton();
    if (!pose || pose->data().slots().empty()) {
        Graphic::populateMesh(vh);
        if (vh.currentVertCount() > 0) quadSprites_.push_back(preview);
        return;
    }
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const float fx = pose->flipX ? -1.0f : 1.0f;
    const float fy = pose->flipY ? -1.0f : 1.0f;
    const std::vector<SlotData>& slots = pose->data().slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotData& slot = slots[i];
        if (slot.width <= 0.0f || slot.height <= 0.0f) continue;
        const Bone& bone = pose->bones()[static_cast<std::size_t>(slot.bone)];
        const Color tint = color();
        const Color32 c =
            Color32::fromColor({tint.r * slot.color[0], tint.g * slot.color[1], tint.b * slot.color[2],
                                tint.a * slot.color[3] * std::clamp(pose->alpha, 0.0f, 1.0f)});
        const std::shared_ptr<const Sprite>& sprite = i < slotSprites_.size() ? slotSprites_[i] : nullptr;
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (sprite && sprite->textureWidth > 0 && sprite->textureHeight > 0) {
            const float tw = static_cast<float>(sprite->textureWidth);
            const float th = static_cast<float>(sprite->textureHeight);
            uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw,
                  sprite->rect.height / th};
        }
        const float cs = std::cos(slot.rotation * kRadians);
        const float sn = std::sin(slot.rotation * kRadians);
        auto corner = [&](float dx, float dy, float u, float v) {
            const Vec2 inBone{slot.x + cs * dx - sn * dy, slot.y + sn * dx + cs * dy};
            const Vec2 p = bone.toSkeleton(inBone);
            UIVertex vert;
            vert.position = {p.x * fx, p.y * fy, 0.0f};
            vert.color = c;
            vert.uv0 = {u, v};
            return vert;
        };
        const float hw = slot.width * 0.5f;
        const float hh = slot.height * 0.5f;
        vh.addQuad(corner(-hw, -hh, uv.xMin(), uv.yMin()), corner(-hw, hh, uv.xMin(), uv.yMax()),
                   corner(hw, hh, uv.xMax(), uv.yMax()), corner(hw, -hh, uv.xMax(), uv.yMin()));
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
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &SkeletonGraphic::animationStep));
}

void SkeletonGraphic::animationStep() {
    if (isActiveAndEnabled()) update(platform().time().deltaTime());
}

}  // namespace m3::plat
