#pragma once

// BezierHelper: points on a Bézier curve by repeated linear reduction (de Casteljau), and a
// transform flown along a curve bent by random control points. Main thread only.

#include "platform/anim/Ease.h"
#include "platform/base/Math.h"

#include <functional>
#include <vector>

namespace m3 {

namespace plat {
class Node;
class Random;
}  // namespace plat

class BezierHelper {
public:
    // The point at t; fewer than two points give the first one; no points give (0, 0, 0).
    static plat::Vec3 GetBezierPoint(float t, const std::vector<plat::Vec3>& points);
    // The same over the world positions of nodes (a null node counts as the origin).
    static plat::Vec3 GetBezierPoint(float t, const std::vector<plat::Node*>& points);
    // One reduction of working into scratch, repeated until one point is left; working is consumed.
    static plat::Vec3 GetBezierPointByCatch(float t, std::vector<plat::Vec3>& working,
                                            std::vector<plat::Vec3>& scratch);

    // Flies target from start to end in `time` seconds through randomCount random control points
    // (moved off the straight line by up to rangeFactor across the main direction and in z), then
    // calls onComplete. Answers the random points; each is also logged as "(x,y,z)".
    static std::vector<plat::Vec3> RandomBezier(plat::Node& target, plat::Vec3 start, plat::Vec3 end,
                                                plat::Random& random, float time = 1.0f, int randomCount = 2,
                                                plat::Ease ease = plat::Ease::InOutQuart,
                                                std::function<void()> onComplete = {},
                                                float rangeFactor = 300.0f);
};

}  // namespace m3
