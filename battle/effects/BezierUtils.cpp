/*
 * Evaluates Bezier curves of two, three and four points and samples them into lists of points
 * along a path. The list forms differ only in the curve they hand to sample, which alone decides
 * the count limits and the spacing of t.
 */
#include "battle/effects/BezierUtils.h"

#include <algorithm>

namespace m3 {
namespace {

template <class F>
std::vector<plat::Vec3> sample(std::int32_t count, F&& point) {
    std::vector<plat::Vec3> points;
    if (count < 1) return points;
    // Cut before the reserve, so a huge count cannot ask for a huge buffer.
    count = std::min(count, BezierUtils::kMaxCount);
    points.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) {
        // The last point is the end exactly, whatever rounding t / count gives.
        const float t = i == count ? 1.0f : static_cast<float>(i) / static_cast<float>(count);
        points.push_back(point(t));
    }
    return points;
}

}  // namespace

plat::Vec3 BezierUtils::CalculateLineBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1) {
    return p0 * (1.0f - t) + p1 * t;
}

// The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so p1 pulls the curve towards
// itself without lying on it.
plat::Vec3 BezierUtils::CalculateCubicBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

plat::Vec3 BezierUtils::CalculateThreePowerBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                       plat::Vec3 p3) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

std::vector<plat::Vec3> BezierUtils::GetLineBeizerList(plat::Vec3 p0, plat::Vec3 p1, std::int32_t count) {
    return sample(count, [&](float t) { return CalculateLineBezierPoint(t, p0, p1); });
}

std::vector<plat::Vec3> BezierUtils::GetCubicBeizerList(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                        std::int32_t count) {
    return sample(count, [&](float t) { return CalculateCubicBezierPoint(t, p0, p1, p2); });
}

std::vector<plat::Vec3> BezierUtils::GetThreePowerBeizerList(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                             plat::Vec3 p3, std::int32_t count) {
    return sample(count, [&](float t) { return CalculateThreePowerBezierPoint(t, p0, p1, p2, p3); });
}

}  // namespace m3
