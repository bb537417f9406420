#pragma once

// SkeletonData: a skeleton as data (*.skel.json): bones with their setup placement, skins, the
// event names, and animations with a duration and events at times.
//
//   {"name":"Fx_Bomb","bones":[{"name":"root"},{"name":"hand","x":20,"y":35,"rotation":90}],
//    "skins":["default","gold"],"events":["hit"],
//    "animations":[{"name":"idle","duration":1.0,"events":[{"name":"hit","t":0.5}]}],
//    "preview":"fx_bomb_preview"}
//
// Bone x and y are in the skeleton node's own space, in its units. An animation event must name
// a declared event; a name given twice keeps its first entry.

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
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees about z
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct SkeletonEventData {
    std::string name;
    float time = 0.0f;  // seconds into the animation
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<SkeletonEventData> events;  // by time
};

class SkeletonData {
public:
    static constexpr std::size_t kMaxEntries = 4096;  // of each list
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    static Result<std::shared_ptr<const SkeletonData>> fromJson(std::string_view text);
    static Result<std::shared_ptr<const SkeletonData>> loadFile(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<std::string>& skins() const { return skins_; }
    const std::vector<std::string>& events() const { return events_; }
    const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
    const std::string& preview() const { return preview_; }

    const SkeletonAnimationData* findAnimation(std::string_view name) const;
    const BoneData* findBone(std::string_view name) const;
    bool hasSkin(std::string_view name) const;
    bool hasEvent(std::string_view name) const;

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<std::string> skins_;
    std::vector<std::string> events_;
    std::vector<SkeletonAnimationData> animations_;
    std::string preview_;
};

}  // namespace m3::plat
