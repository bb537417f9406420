#pragma once

#include "platform/base/Math.h"

#include <cstdint>
#include <vector>

namespace m3 {

// BezierUtils: the curves the piece and fish flights sample. The list forms give count points at
// t = i / count for i = 1 .. count: the start (t = 0) is left out and the last point is the end.
// A count below 1 gives no points.
class BezierUtils {
public:
    static constexpr std::int32_t kMaxCount = 1 << 16;  // a larger count is cut to this

    static plat::Vec3 CalculateLineBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1);
    // The curve of three points (start, control, end), despite the name.
    static plat::Vec3 CalculateCubicBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2);
    static plat::Vec3 CalculateThreePowerBezierPoint(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                     plat::Vec3 p3);

    static std::vector<plat::Vec3> GetLineBeizerList(plat::Vec3 p0, plat::Vec3 p1, std::int32_t count);
    static std::vector<plat::Vec3> GetCubicBeizerList(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                      std::int32_t count);
    static std::vector<plat::Vec3> GetThreePowerBeizerList(plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                                           plat::Vec3 p3, std::int32_t count);
};

}  // namespace m3
