/*
 * Fills a component's curve and time lists from JSON and looks entries up by position or by name.
 * load reads into temporary lists and swaps them in only once the whole text has parsed; the
 * lookups are plain reads that answer a miss with null or the caller's fallback.
 */
#include "platform/anim/SelfAnimationCurve.h"

#include "platform/anim/AnimJson.h"

#include <utility>

namespace m3::plat {

Result<> SelfAnimationCurve::load(std::string_view json) {
    struct Lists {
        std::vector<AnimationCurveInfo> curves;
        std::vector<AnimationTimeInfo> times;
    };
    Result<Lists> read = animjson::parse<Lists>(json, "self animation curve", [](const nlohmann::json& root) {
        Lists lists;
        // Either key may be absent and then yields an empty list, so data with only "curves" also
        // clears the times held before.
        if (root.contains("curves")) {
            for (const auto& c : animjson::array(root.at("curves"), "curves", kMaxEntries)) {
                lists.curves.push_back(
                    {animjson::text(animjson::member(c, "name"), "name"), animjson::curve(c)});
            }
        }
        if (root.contains("times")) {
            for (const auto& t : animjson::array(root.at("times"), "times", kMaxEntries)) {
                lists.times.push_back({animjson::text(animjson::member(t, "name"), "name"),
                                       animjson::number(animjson::member(t, "time"), "time")});
            }
        }
        return lists;
    });
    // Has to come before both moves: a failure in the second list must not leave the first one
    // replaced.
    if (!read) return makeError(read.error());
    AnimationCurveInfos = std::move(read.value().curves);
    AnimationTimeInfos = std::move(read.value().times);
    return {};
}

// The pointer refers into the vector, so a later load or a change to the list can leave it
// dangling.
const AnimationCurve* SelfAnimationCurve::curve(std::size_t index) const {
    return index < AnimationCurveInfos.size() ? &AnimationCurveInfos[index].AnimationCurve : nullptr;
}

// With duplicate names the first entry wins.
const AnimationCurve* SelfAnimationCurve::curve(std::string_view name) const {
    for (const auto& info : AnimationCurveInfos) {
        if (info.name == name) return &info.AnimationCurve;
    }
    return nullptr;
}

float SelfAnimationCurve::time(std::size_t index, float fallback) const {
    return index < AnimationTimeInfos.size() ? AnimationTimeInfos[index].AnimationTime : fallback;
}

// A stored time of 0 is returned as 0; the fallback stands in only for a name that isn't found.
float SelfAnimationCurve::time(std::string_view name, float fallback) const {
    for (const auto& info : AnimationTimeInfos) {
        if (info.name == name) return info.AnimationTime;
    }
    return fallback;
}

}  // namespace m3::plat
