#pragma once

// AnimationCurve: a value over time given by keys with tangents, cubic Hermite between two keys and
// held at the first and last key's value outside them. No keys evaluate to 0.
//
// As data: {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1}, ...]} (tangents default 0);
// keys are sorted by time when read.

#include "platform/base/Result.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace m3::plat {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    static constexpr std::size_t kMaxKeys = 4096;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here
    static AnimationCurve linear(float startTime, float startValue, float endTime, float endValue);

    // Reads the data form; a bad or oversized key list loads nothing.
    static Result<AnimationCurve> fromJson(std::string_view text);

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace m3::plat
