/*
 * Reads a skeleton from JSON into data that is handed out as const, and answers lookups by name or
 * time on it. fromJson() goes through bones, slots, skins, events and animations in that order,
 * since each section resolves its names against the ones before it. Names of bones and slots
 * become indices on the way, so a Skeleton can index its arrays directly. A bad reference or a
 * time out of range throws DataError within the callback given to parse(). Tracks are sorted by
 * time here, and the searches in SlotTimeline::at() and BoneTrack::value() depend on it.
 */
#include "platform/anim/SkeletonData.h"

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace m3::plat {

namespace {

// The keys of one track of a bone, sorted by time; a key outside the animation is an error.
BoneTrack readTrack(const nlohmann::json& list, const char* what, const char* xKey, const char* yKey,
                    float fallback, float duration, const std::string& where) {
    using namespace animjson;
    BoneTrack track;
    for (const auto& k : array(list, what, SkeletonData::kMaxEntries)) {
        // An axis left out takes the fallback, which is 0 for tracks that add and 1 for scale: a
        // scale key with only "y":2 reads as (1, 2). Rotate tracks pass no yKey and keep the angle
        // in x.
        BoneKey key{number(member(k, "t"), "t"), numberOr(k, xKey, fallback),
                    yKey ? numberOr(k, yKey, fallback) : 0.0f};
        // Both ends are allowed: with a duration of 1.0 a key at 1.0 passes and one at 1.01
        // throws.
        if (key.time < 0.0f || key.time > duration)
            throw DataError("a " + std::string(what) + " key of " + where + " lies outside the animation");
        track.keys.push_back(key);
    }
    // Stable, because two keys at one time make a jump: value() blends towards the first of them
    // and goes on from the second, so their file order counts.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
    return track;
}

// A skin's sprites by slot name; a slot named twice keeps its first sprite.
template <class SlotIndex>
std::vector<SkinAttachment> readSkinAttachments(const nlohmann::json& list, const std::string& skin,
                                                const SlotIndex& slotIndex) {
    using namespace animjson;
    // items() would also walk an array, giving "0", "1" and so on as slot names, so the type is
    // checked first.
    if (!list.is_object()) throw DataError("\"attachments\" of skin '" + skin + "' is not an object");
    if (list.size() > SkeletonData::kMaxEntries) throw DataError("\"attachments\" has too many entries");
    std::vector<SkinAttachment> out;
    std::unordered_set<int> seen;
    for (const auto& [slotName, sprite] : list.items()) {
        const int slot = slotIndex(slotName);
        // Skeleton::setSkin() writes to the index unchecked, so an unknown slot has to stop here.
        if (slot < 0) throw DataError("skin '" + skin + "' names no slot '" + slotName + "'");
        SkinAttachment attachment{slot, animjson::text(sprite, "attachments")};
        if (seen.insert(slot).second) out.push_back(std::move(attachment));
    }
    return out;
}

// An animation's attachment keys per slot, by time; a key outside the animation is an error.
template <class SlotIndex>
std::vector<SlotTimeline> readSlotTimelines(const nlohmann::json& lines, const SkeletonAnimationData& anim,
                                            const SlotIndex& slotIndex) {
    using namespace animjson;
    if (!lines.is_object()) throw DataError("\"slots\" of animation '" + anim.name + "' is not an object");
    if (lines.size() > SkeletonData::kMaxEntries) throw DataError("\"slots\" has too many entries");
    std::vector<SlotTimeline> out;
    for (const auto& [slotName, t] : lines.items()) {
        SlotTimeline line;
        line.slot = slotIndex(slotName);
        if (line.slot < 0)
            throw DataError("animation '" + anim.name + "' changes no slot '" + slotName + "'");
        if (t.contains("attachment")) {
            for (const auto& k : array(t.at("attachment"), "attachment", SkeletonData::kMaxEntries)) {
                AttachmentKey key;
                key.time = number(member(k, "t"), "t");
                const nlohmann::json& name = member(k, "name");
                // A null name makes a hiding key, whose sprite stays empty. It still needs a time
                // within the animation.
                key.visible = !name.is_null();
                if (key.visible) key.sprite = animjson::text(name, "name");
                if (key.time < 0.0f || key.time > anim.duration)
                    throw DataError("an attachment key of slot '" + slotName + "' in '" + anim.name +
                                    "' lies outside the animation");
                line.keys.push_back(std::move(key));
            }
        }
        // Of several keys at one time the last in the file is in force, as at() takes the last key
        // not later than t. The stable sort keeps that order.
        std::stable_sort(line.keys.begin(), line.keys.end(),
                         [](const AttachmentKey& x, const AttachmentKey& y) { return x.time < y.time; });
        out.push_back(std::move(line));
    }
    // items() goes by name, so this brings the lines into slot order. Each slot has one line at
    // most, the object's keys being unique, so the sort need not be stable.
    std::sort(out.begin(), out.end(),
              [](const SlotTimeline& x, const SlotTimeline& y) { return x.slot < y.slot; });
    return out;
}

}  // namespace

// Finds the first key later than t and steps back one. With keys at 0 and 1, t = 0.5 gives the key
// at 0, and t = 1 gives the key at 1, which then holds to the end. The pointer leads into keys and
// lasts only while that vector is unchanged.
const AttachmentKey* SlotTimeline::at(float t) const {
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const AttachmentKey& k) { return time < k.time; });
    return after == keys.begin() ? nullptr : &*(after - 1);
}

BoneKey BoneTrack::value(float t) const {
    // An empty track gives zeros, which as a scale would collapse the bone, so
    // Skeleton::applyAnimation() asks empty() first.
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The returns above leave t strictly between the first and last key times, so both after and
    // the key before it exist.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const BoneKey& k) { return time < k.time; });
    const BoneKey& b = *after;
    const BoneKey& a = *(after - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Angles 0 at time 0 and 45 at time 1 give 22.5 at 0.5. Angles are blended as plain numbers,
    // with no shorter way round: from 350 to 10 the bone turns back through 180.
    return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Result<std::shared_ptr<const SkeletonData>> SkeletonData::fromJson(std::string_view json) {
    using namespace animjson;
    return parse<std::shared_ptr<const SkeletonData>>(json, "skeleton data", [](const nlohmann::json& root) {
        auto d = std::make_shared<SkeletonData>();
        // Sets keep the duplicate checks linear in what the file holds.
        std::unordered_set<std::string> skins, events, animations;
        std::unordered_map<std::string, int> bones;  // name to index
        // Gives -1 for a name not read yet; each caller turns that into an error that names the
        // culprit.
        auto boneIndex = [&](const std::string& name) {
            const auto it = bones.find(name);
            return it == bones.end() ? -1 : it->second;
        };
        d->name_ = animjson::text(member(root, "name"), "name");
        for (const auto& b : array(member(root, "bones"), "bones", kMaxEntries)) {
            BoneData bone;
            bone.name = animjson::text(member(b, "name"), "name");
            bone.x = numberOr(b, "x", 0.0f);
            bone.y = numberOr(b, "y", 0.0f);
            bone.rotation = numberOr(b, "rotation", 0.0f);
            bone.scaleX = numberOr(b, "scaleX", 1.0f);
            bone.scaleY = numberOr(b, "scaleY", 1.0f);
            if (b.contains("parent")) {
                const std::string parent = animjson::text(b.at("parent"), "parent");
                // Only earlier bones are in the map, so a bone that names itself or a later one as
                // parent fails. This rules out cycles and gives each parent a lower index than its
                // child, which Skeleton::updateWorldTransform() needs for its single pass.
                bone.parent = boneIndex(parent);
                if (bone.parent < 0)
                    throw DataError("bone '" + bone.name + "' names parent '" + parent +
                                    "', no bone before it");
            }
            // The index is the vector's size before the push, so map and vector stay in step. A
            // repeated name is still checked but then dropped, and later references go to the
            // first bone. emplace() copies the name before the bone is moved.
            if (bones.emplace(bone.name, static_cast<int>(d->bones_.size())).second)
                d->bones_.push_back(std::move(bone));
        }
        std::unordered_map<std::string, int> slots;  // name to index
        // Declared outside the "slots" block because skins and animations use it too. In a file
        // without slots it gives -1 for every name.
        auto slotIndex = [&](const std::string& name) {
            const auto it = slots.find(name);
            return it == slots.end() ? -1 : it->second;
        };
        if (root.contains("slots")) {
            for (const auto& sl : array(root.at("slots"), "slots", kMaxEntries)) {
                SlotData slot;
                slot.name = animjson::text(member(sl, "name"), "name");
                const std::string bone = animjson::text(member(sl, "bone"), "bone");
                slot.bone = boneIndex(bone);
                if (slot.bone < 0) throw DataError("slot '" + slot.name + "' names no bone '" + bone + "'");
                if (sl.contains("sprite")) slot.sprite = animjson::text(sl.at("sprite"), "sprite");
                slot.x = numberOr(sl, "x", 0.0f);
                slot.y = numberOr(sl, "y", 0.0f);
                slot.rotation = numberOr(sl, "rotation", 0.0f);
                slot.width = numberOr(sl, "width", 0.0f);
                slot.height = numberOr(sl, "height", 0.0f);
                // Zero is allowed and is the default: such a slot exists and can be named, but
                // Skeleton::slotQuads() leaves it out.
                if (slot.width < 0.0f || slot.height < 0.0f)
                    throw DataError("slot '" + slot.name + "' has a negative size");
                if (sl.contains("color")) {
                    const auto& c = array(sl.at("color"), "color", 4);
                    if (c.size() != 4)
                        throw DataError("slot '" + slot.name + "': \"color\" needs four numbers");
                    for (std::size_t i = 0; i < 4; ++i)
                        slot.color[i] = std::clamp(number(c[i], "color"), 0.0f, 1.0f);
                }
                if (slots.emplace(slot.name, static_cast<int>(d->slots_.size())).second)
                    d->slots_.push_back(std::move(slot));
            }
        }
        if (root.contains("skins")) {
            for (const auto& s : array(root.at("skins"), "skins", kMaxEntries)) {
                SkinData skin;
                // An entry that is not an object is taken as a bare name. Such a skin has no
                // attachments, and under it each slot shows its own sprite.
                if (s.is_object()) {
                    skin.name = animjson::text(member(s, "name"), "name");
                    if (s.contains("attachments"))
                        skin.attachments = readSkinAttachments(s.at("attachments"), skin.name, slotIndex);
                } else {
                    skin.name = animjson::text(s, "skins");
                }
                // Both lists grow together and only for a new name, so an index means the same
                // skin in each. The name is copied into skins_ before the skin is moved away.
                if (skins.insert(skin.name).second) {
                    d->skins_.push_back(skin.name);
                    d->skinData_.push_back(std::move(skin));
                }
            }
        }
        if (root.contains("events")) {
            for (const auto& e : array(root.at("events"), "events", kMaxEntries)) {
                std::string name = animjson::text(e, "events");
                if (events.insert(name).second) d->events_.push_back(std::move(name));
            }
        }
        for (const auto& a : array(member(root, "animations"), "animations", kMaxEntries)) {
            SkeletonAnimationData anim;
            anim.name = animjson::text(member(a, "name"), "name");
            anim.duration = number(member(a, "duration"), "duration");
            if (anim.duration < 0.0f)
                throw DataError("animation '" + anim.name + "' has a negative duration");
            if (a.contains("events")) {
                for (const auto& e : array(a.at("events"), "events", kMaxEntries)) {
                    SkeletonEventData ev{animjson::text(member(e, "name"), "name"),
                                         number(member(e, "t"), "t")};
                    // The set was filled from the root's "events" above, so a file without that
                    // list can't have events in its animations.
                    if (!events.contains(ev.name))
                        throw DataError("animation '" + anim.name + "' fires undeclared event '" + ev.name +
                                        "'");
                    if (ev.time < 0.0f || ev.time > anim.duration) {
                        throw DataError("an event of animation '" + anim.name + "' lies outside it");
                    }
                    anim.events.push_back(std::move(ev));
                }
            }
            // Events at the same time stay in file order.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const auto& x, const auto& y) { return x.time < y.time; });
            if (a.contains("bones")) {
                const auto& tracks = a.at("bones");
                if (!tracks.is_object())
                    throw DataError("\"bones\" of animation '" + anim.name + "' is not an object");
                if (tracks.size() > kMaxEntries) throw DataError("\"bones\" has too many entries");
                for (const auto& [boneName, t] : tracks.items()) {
                    BoneTimeline line;
                    line.bone = boneIndex(boneName);
                    if (line.bone < 0)
                        throw DataError("animation '" + anim.name + "' moves no bone '" + boneName + "'");
                    const std::string where = "bone '" + boneName + "' in '" + anim.name + "'";
                    // A track that is absent stays empty, and Skeleton::applyAnimation() then
                    // leaves that channel of the bone as it is.
                    if (t.contains("rotate"))
                        line.rotate =
                            readTrack(t.at("rotate"), "rotate", "angle", nullptr, 0.0f, anim.duration, where);
                    if (t.contains("translate"))
                        line.translate =
                            readTrack(t.at("translate"), "translate", "x", "y", 0.0f, anim.duration, where);
                    if (t.contains("scale"))
                        line.scale = readTrack(t.at("scale"), "scale", "x", "y", 1.0f, anim.duration, where);
                    anim.bones.push_back(std::move(line));
                }
                std::sort(anim.bones.begin(), anim.bones.end(),
                          [](const BoneTimeline& x, const BoneTimeline& y) { return x.bone < y.bone; });
            }
            // Needs anim.name and anim.duration already set, for the range check and the error
            // texts.
            if (a.contains("slots")) anim.slots = readSlotTimelines(a.at("slots"), anim, slotIndex);
            // A second animation of the same name has been checked in full by now, so an error in
            // it fails the file even though the animation itself is dropped.
            if (animations.insert(anim.name).second) d->animations_.push_back(std::move(anim));
        }
        if (root.contains("preview")) d->preview_ = animjson::text(root.at("preview"), "preview");
        return std::shared_ptr<const SkeletonData>(std::move(d));
    });
}

// A read error is passed on as it is, while an error in the content gets the path put in front,
// since fromJson() doesn't know the file.
Result<std::shared_ptr<const SkeletonData>> SkeletonData::loadFile(const std::filesystem::path& path) {
    Result<std::string> text = readAnimationDataFile(path, kMaxFileBytes);
    if (!text) return makeError(text.error());
    auto read = fromJson(text.value());
    if (!read) return makeError(path.string() + ": " + read.error());
    return read;
}

// Null when there is none. The pointer leads into this object, so it must not outlive the
// SkeletonData.
const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& a : animations_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

const BoneData* SkeletonData::findBone(std::string_view name) const {
    for (const auto& b : bones_) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

// The index also fits the slots of a Skeleton made from this data, which Skeleton::findSlot()
// relies on.
int SkeletonData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// A skin without attachments is still found, so null means only that the name is unknown.
const SkinData* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skinData_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool SkeletonData::hasSkin(std::string_view name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

// True for a declared event, whether or not an animation fires it.
bool SkeletonData::hasEvent(std::string_view name) const {
    return std::find(events_.begin(), events_.end(), name) != events_.end();
}

}  // namespace m3::plat
