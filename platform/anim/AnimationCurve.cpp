/*
 * Evaluates a curve from its keys with a cubic Hermite. Keys enter only through the sorting
 * constructor, and evaluate's binary search depends on that order.
 */
#include "platform/anim/AnimationCurve.h"

#include "platform/anim/AnimJson.h"

#include <algorithm>
#include <utility>

namespace m3::plat {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    // Equal times would divide by zero, so the slope is then 0. With this slope at both ends the
    // cubic becomes the straight line.
    const float slope = span == 0.0f ? 0.0f : (endValue - startValue) / span;
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Result<AnimationCurve> AnimationCurve::fromJson(std::string_view text) {
    return animjson::parse<AnimationCurve>(text, "animation curve",
                                           [](const nlohmann::json& root) { return animjson::curve(root); });
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // A time strictly between the end keys has a later key and one at or before it, so next and
    // next - 1 both exist.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes over time while s runs from 0 to 1, hence the factor span. For linear(0,
    // 0, 2, 4) at time 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace m3::plat
