#pragma once

// SkeletonData: a skeleton as data (*.skel.json): bones with their setup placement, slots that
// attach a sprite to a bone, skins, the event names, and animations with a duration, events at
// times and keyframed bone tracks.
//
//   {"name":"Fx_Bomb","bones":[{"name":"root"},{"name":"hand","parent":"root","x":20,"y":35,"rotation":90}],
//    "slots":[{"name":"fist","bone":"hand","sprite":"fx_fist","x":10,"width":40,"height":20,
//              "color":[1,0.5,0.5,1]}],
//    "skins":["default",{"name":"gold","attachments":{"fist":"fx_fist_gold"}}],"events":["hit"],
//    "animations":[{"name":"idle","duration":1.0,"events":[{"name":"hit","t":0.5}],
//                   "bones":{"hand":{"rotate":[{"t":0,"angle":0},{"t":1,"angle":45}],
//                                    "translate":[{"t":0.5,"x":5,"y":0}],"scale":[{"t":0,"x":1,"y":2}]}},
//                   "slots":{"fist":{"attachment":[{"t":0,"name":"fx_fist_open"},{"t":1,"name":null}]}}}],
//    "preview":"fx_bomb_preview"}
//
// A bone's placement is in its parent's space (a bone without a parent: the skeleton node's own
// space, in its units); a parent is declared before its children. Slots draw in their order; a
// slot's sprite is a rect of width x height centred at (x, y), turned by rotation, in its bone's
// space. Track keys add to the setup pose (translate, rotate) or scale it, straight between keys,
// holding the first key before it and the last after it. An animation event must name a declared
// event; a name given twice keeps its first entry.
//
// A skin is a name, or a name with attachments: the sprite it puts on some slots in place of the
// slot's own. An animation's attachment keys step (no blend): from a key's time on the slot shows
// the key's sprite, or nothing for a null name; before its first key the slot keeps its setup.

#include "platform/base/Result.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for none
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees about z
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string sprite;  // "" draws the rect in its colour
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

struct BoneKey {
    float time = 0.0f;
    float x = 0.0f;  // the angle of a rotate key
    float y = 0.0f;
};

// Keys by time; value() is the straight blend between the keys around t.
struct BoneTrack {
    std::vector<BoneKey> keys;
    bool empty() const { return keys.empty(); }
    BoneKey value(float t) const;
};

struct BoneTimeline {
    int bone = 0;
    BoneTrack rotate;
    BoneTrack translate;
    BoneTrack scale;
};

struct SkinAttachment {
    int slot = 0;
    std::string sprite;
};

struct SkinData {
    std::string name;
    std::vector<SkinAttachment> attachments;  // one per slot at most
};

struct AttachmentKey {
    float time = 0.0f;
    std::string sprite;
    bool visible = true;  // false: the slot shows nothing from this key on
};

// Keys by time; at() is the key in force at t, null before the first.
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
    const AttachmentKey* at(float t) const;
};

struct SkeletonEventData {
    std::string name;
    float time = 0.0f;  // seconds into the animation
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<SkeletonEventData> events;  // by time
    std::vector<BoneTimeline> bones;        // in bone order, one per bone that moves
    std::vector<SlotTimeline> slots;        // in slot order, one per slot that changes
};

class SkeletonData {
public:
    static constexpr std::size_t kMaxEntries = 4096;  // of each list
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    static Result<std::shared_ptr<const SkeletonData>> fromJson(std::string_view text);
    static Result<std::shared_ptr<const SkeletonData>> loadFile(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::string>& skins() const { return skins_; }
    const SkinData* findSkin(std::string_view name) const;
    const std::vector<std::string>& events() const { return events_; }
    const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
    const std::string& preview() const { return preview_; }

    const SkeletonAnimationData* findAnimation(std::string_view name) const;
    const BoneData* findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;  // -1 for none
    bool hasSkin(std::string_view name) const;
    bool hasEvent(std::string_view name) const;

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::string> skins_;
    std::vector<SkinData> skinData_;  // beside skins_, same order
    std::vector<std::string> events_;
    std::vector<SkeletonAnimationData> animations_;
    std::string preview_;
};

}  // namespace m3::plat
