#include "platform/anim/SkeletonData.h"

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace m3::plat {

Result<std::shared_ptr<const SkeletonData>> SkeletonData::fromJson(std::string_view json) {
    using namespace animjson;
    return parse<std::shared_ptr<const SkeletonData>>(json, "skeleton data", [](const nlohmann::json& root) {
        auto d = std::make_shared<SkeletonData>();
        // Sets keep the duplicate checks linear in what the file holds.
        std::unordered_set<std::string> bones, skins, events, animations;
        d->name_ = animjson::text(member(root, "name"), "name");
        for (const auto& b : array(member(root, "bones"), "bones", kMaxEntries)) {
            BoneData bone;
            bone.name = animjson::text(member(b, "name"), "name");
            bone.x = numberOr(b, "x", 0.0f);
            bone.y = numberOr(b, "y", 0.0f);
            bone.rotation = numberOr(b, "rotation", 0.0f);
            bone.scaleX = numberOr(b, "scaleX", 1.0f);
            bone.scaleY = numberOr(b, "scaleY", 1.0f);
            if (bones.insert(bone.name).second) d->bones_.push_back(std::move(bone));
        }
        if (root.contains("skins")) {
            for (const auto& s : array(root.at("skins"), "skins", kMaxEntries)) {
                std::string skin = animjson::text(s, "skins");
                if (skins.insert(skin).second) d->skins_.push_back(std::move(skin));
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
                    if (!events.contains(ev.name))
                        throw DataError("animation '" + anim.name + "' fires undeclared event '" + ev.name +
                                        "'");
                    if (ev.time < 0.0f || ev.time > anim.duration) {
                        throw DataError("an event of animation '" + anim.name + "' lies outside it");
                    }
                    anim.events.push_back(std::move(ev));
                }
            }
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const auto& x, const auto& y) { return x.time < y.time; });
            if (animations.insert(anim.name).second) d->animations_.push_back(std::move(anim));
        }
        if (root.contains("preview")) d->preview_ = animjson::text(root.at("preview"), "preview");
        return std::shared_ptr<const SkeletonData>(std::move(d));
    });
}

Result<std::shared_ptr<const SkeletonData>> SkeletonData::loadFile(const std::filesystem::path& path) {
    Result<std::string> text = readAnimationDataFile(path, kMaxFileBytes);
    if (!text) return makeError(text.error());
    auto read = fromJson(text.value());
    if (!read) return makeError(path.string() + ": " + read.error());
    return read;
}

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

bool SkeletonData::hasSkin(std::string_view name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

bool SkeletonData::hasEvent(std::string_view name) const {
    return std::find(events_.begin(), events_.end(), name) != events_.end();
}

}  // namespace m3::plat
