#pragma once

// SelfAnimationCurve: named curves and times authored with a template, read by the code of that
// page or object (by position: the first curve, the first and second time) to drive its tweens.
//
// As data: {"curves":[{"name":"fly","keys":[...]}], "times":[{"name":"in","time":0.3}]}.

#include "platform/anim/AnimationCurve.h"
#include "platform/base/Result.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

struct AnimationCurveInfo {
    std::string name;
    plat::AnimationCurve AnimationCurve;
};

struct AnimationTimeInfo {
    std::string name;
    float AnimationTime = 0.0f;  // seconds
};

class SelfAnimationCurve : public Cloneable<SelfAnimationCurve> {
public:
    static constexpr std::size_t kMaxEntries = 256;

    std::vector<AnimationCurveInfo> AnimationCurveInfos;
    std::vector<AnimationTimeInfo> AnimationTimeInfos;

    // Replaces both lists from the data form; bad data changes nothing.
    Result<> load(std::string_view json);

    const plat::AnimationCurve* curve(std::size_t index) const;  // null past the end
    const plat::AnimationCurve* curve(std::string_view name) const;
    float time(std::size_t index, float fallback = 0.0f) const;
    float time(std::string_view name, float fallback = 0.0f) const;
};

}  // namespace m3::plat
