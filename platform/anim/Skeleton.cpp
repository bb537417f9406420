/*
 * Poses one skeleton built from shared SkeletonData and turns the pose into quads to draw. Local
 * bone values come from the setup pose, then animations overwrite them, and updateWorldTransform()
 * derives the world placement that slotQuads() reads. So any change to a bone's local values needs
 * that update before the quads are right. Slots hold string views of sprite names owned by the
 * data, which data_ keeps alive.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3::plat {

// data must not be null, as the body reads it at once. slots_ and skinSprites_ get their full size
// before setSkin(), which writes to both by slot index. With no skins in the data, the slots' own
// sprites stay in skinSprites_.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.push_back(Bone{b});
    slots_.resize(data_->slots().size());
    skinSprites_.resize(data_->slots().size());
    for (std::size_t i = 0; i < skinSprites_.size(); ++i) skinSprites_[i] = data_->slots()[i].sprite;
    if (!data_->skins().empty()) setSkin(data_->skins().front());
    setToSetupPose();
}

void Skeleton::setSlotsToSetup() {
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = Slot{skinSprites_[i], true};
}

void Skeleton::setToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.setup.x;
        b.y = b.setup.y;
        b.rotation = b.setup.rotation;
        b.scaleX = b.setup.scaleX;
        b.scaleY = b.setup.scaleY;
    }
    setSlotsToSetup();
    updateWorldTransform();
}

// Each track present replaces its channel with a value worked out from the setup, so calls don't
// accumulate and a later one wins on the channels it has. With setup rotation 90 and a key value
// of 22.5 the bone gets 112.5. World placement is left stale for the caller to update.
void Skeleton::applyAnimation(const SkeletonAnimationData& animation, float time) {
    for (const BoneTimeline& line : animation.bones) {
        if (line.bone < 0 || static_cast<std::size_t>(line.bone) >= bones_.size()) continue;
        Bone& b = bones_[static_cast<std::size_t>(line.bone)];
        if (!line.rotate.empty()) b.rotation = b.setup.rotation + line.rotate.value(time).x;
        if (!line.translate.empty()) {
            const BoneKey k = line.translate.value(time);
            b.x = b.setup.x + k.x;
            b.y = b.setup.y + k.y;
        }
        if (!line.scale.empty()) {
            const BoneKey k = line.scale.value(time);
            b.scaleX = b.setup.scaleX * k.x;
            b.scaleY = b.setup.scaleY * k.y;
        }
    }
    for (const SlotTimeline& line : animation.slots) {
        if (line.slot < 0 || static_cast<std::size_t>(line.slot) >= slots_.size()) continue;
        const AttachmentKey* key = line.at(time);
        if (!key) continue;
        Slot& slot = slots_[static_cast<std::size_t>(line.slot)];
        slot.visible = key->visible;
        // A hiding key carries no sprite, so the slot keeps its last name while hidden.
        if (key->visible) slot.sprite = key->sprite;
    }
}

void Skeleton::updateWorldTransform() {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // Parents come before their children, so one pass in order suffices.
    for (Bone& bone : bones_) {
        const float r = bone.rotation * kRadians;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        // The local matrix scales first, then rotates: rotation 90 with scaleX 2 takes (1, 0) to
        // (0, 2).
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        if (bone.parent() < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones_[static_cast<std::size_t>(bone.parent())];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The offset is turned and scaled by the parent too: under a parent at the origin rotated
        // by 90, a child at (20, 35) lands at (-35, 20).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

std::vector<SlotQuad> Skeleton::slotQuads() const {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const float fx = flipX ? -1.0f : 1.0f;
    const float fy = flipY ? -1.0f : 1.0f;
    const std::vector<SlotData>& slots = data_->slots();
    std::vector<SlotQuad> out;
    out.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotData& slot = slots[i];
        if (slot.width <= 0.0f || slot.height <= 0.0f || !slots_[i].visible) continue;
        const Bone& bone = bones_[static_cast<std::size_t>(slot.bone)];
        const float cs = std::cos(slot.rotation * kRadians);
        const float sn = std::sin(slot.rotation * kRadians);
        const float hw = slot.width * 0.5f;
        const float hh = slot.height * 0.5f;
        SlotQuad q;
        // Skipped slots leave gaps, so a quad's place in the result is not its slot index.
        q.slot = i;
        q.sprite = slots_[i].sprite;
        const float dxs[4] = {-hw, -hw, hw, hw};
        const float dys[4] = {-hh, hh, hh, -hh};
        for (int k = 0; k < 4; ++k) {
            // Corners turn about the slot's centre, then go through the bone. The flips come last
            // and mirror about the skeleton's origin, so a single flip also reverses the corners'
            // winding.
            const Vec2 p =
                bone.toSkeleton({slot.x + cs * dxs[k] - sn * dys[k], slot.y + sn * dxs[k] + cs * dys[k]});
            q.corners[k] = {p.x * fx, p.y * fy};
        }
        q.color = {slot.color[0], slot.color[1], slot.color[2],
                   slot.color[3] * std::clamp(alpha, 0.0f, 1.0f)};
        out.push_back(q);
    }
    return out;
}

// The direction of the bone's world x axis, from -180 to 180 for a child, while a bone without
// parent returns its rotation unwrapped, such as 270.
float Bone::worldRotation() const {
    if (parent() < 0) return rotation;
    return std::atan2(c, a) * 180.0f / 3.14159265358979f;
}

float Bone::worldScaleX() const {
    return parent() < 0 ? scaleX : std::sqrt(a * a + c * c);
}

float Bone::worldScaleY() const {
    return parent() < 0 ? scaleY : std::sqrt(b * b + d * d);
}

Bone* Skeleton::findBone(std::string_view name) {
    for (Bone& b : bones_) {
        if (b.name() == name) return &b;
    }
    return nullptr;
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    const int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

bool Skeleton::setSkin(std::string_view name) {
    const SkinData* skin = data_->findSkin(name);
    if (!skin) return false;
    skin_ = std::string(name);
    // Starting again from the slots' own sprites clears what the previous skin had replaced.
    for (std::size_t i = 0; i < skinSprites_.size(); ++i) skinSprites_[i] = data_->slots()[i].sprite;
    for (const SkinAttachment& a : skin->attachments)
        skinSprites_[static_cast<std::size_t>(a.slot)] = a.sprite;
    setSlotsToSetup();
    return true;
}

}  // namespace m3::plat
