/*
 * Evaluates Bézier curves and flies a node along one. Both GetBezierPoint overloads hand lists of
 * two or more points to GetBezierPointByCatch, which reduces them until one is left. RandomBezier
 * builds its control list once, then a tween feeds an eased parameter to a callback that sets the
 * node's world position from the curve. The callback shares ownership of that list, so it outlives
 * the call that built it.
 */
#include "ui/effects/BezierHelper.h"

#include "ui/effects/EffectDraws.h"

#include "platform/Platform.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace m3 {

namespace {
// Bounds a control point count that would make every sample of the flight slow.
constexpr int kMaxRandomPoints = 64;
}  // namespace

// Needs two distinct vectors, since clearing scratch would otherwise empty the input. Each pass
// leaves one point fewer, so n points cost n(n-1)/2 blends: x values 0, 10, 40 at t = 0.5 become
// 5, 25 and then 15. t is not clamped, and a value outside 0..1 extrapolates.
plat::Vec3 BezierHelper::GetBezierPointByCatch(float t, std::vector<plat::Vec3>& working,
                                               std::vector<plat::Vec3>& scratch) {
    if (working.empty()) return {};
    while (working.size() > 1) {
        scratch.clear();
        for (std::size_t i = 0; i + 1 < working.size(); ++i) {
            scratch.push_back(working[i] * (1.0f - t) + working[i + 1] * t);
        }
        // Swapping trades the buffers without copying points, and both keep their capacity for the
        // next pass.
        std::swap(working, scratch);
    }
    return working.front();
}

plat::Vec3 BezierHelper::GetBezierPoint(float t, const std::vector<plat::Vec3>& points) {
    if (points.size() < 2) return points.empty() ? plat::Vec3{} : points.front();
    // Per-call lists: the reduction can run from anywhere, re-entrant calls included.
    std::vector<plat::Vec3> working = points;
    std::vector<plat::Vec3> scratch;
    scratch.reserve(points.size());
    return GetBezierPointByCatch(t, working, scratch);
}

plat::Vec3 BezierHelper::GetBezierPoint(float t, const std::vector<plat::Node*>& points) {
    std::vector<plat::Vec3> positions;
    positions.reserve(points.size());
    for (const plat::Node* n : points) positions.push_back(n ? n->transform().position() : plat::Vec3{});
    return GetBezierPoint(t, positions);
}

std::vector<plat::Vec3> BezierHelper::RandomBezier(plat::Node& target, plat::Vec3 start, plat::Vec3 end,
                                                   plat::Random& random, float time, int randomCount,
                                                   plat::Ease ease, std::function<void()> onComplete,
                                                   float rangeFactor) {
    const int count = std::clamp(randomCount, 0, kMaxRandomPoints);
    // Picks the axis to bend: a flight of 300 in x and 100 in y is moved in y. Equal spans count
    // as vertical and are moved in x.
    const bool horizontal = std::abs(end.y - start.y) < std::abs(end.x - start.x);
    auto control = std::make_shared<std::vector<plat::Vec3>>();
    control->push_back(start);
    std::vector<plat::Vec3> randomPoints;
    for (int i = 1; i <= count; ++i) {
        // Dividing by count + 1 keeps the points between the two ends: two points start from 1/3
        // and 2/3 of the way. A count of 0 skips the loop and leaves a straight flight.
        plat::Vec3 p = start + (end - start) * (static_cast<float>(i) / static_cast<float>(count + 1));
        if (horizontal) {
            p.y = random.range(p.y - rangeFactor, p.y + rangeFactor);
        } else {
            p.x = random.range(p.x - rangeFactor, p.x + rangeFactor);
        }
        p.z = random.range(p.z - rangeFactor, p.z + rangeFactor);
        std::ostringstream line;
        line << "(" << p.x << "," << p.y << "," << p.z << ")";
        target.platform().log().info(line.str());
        control->push_back(p);
        randomPoints.push_back(p);
    }
    control->push_back(end);
    plat::Node* node = &target;  // written only while the tween's hold on the node is alive
    // The getter and the setter share this value, so the tween reads back what it last wrote.
    auto t = std::make_shared<float>(0.0f);
    plat::Tweens::of(target.platform())
        .to(plat::valueOf<float>(
                target, [t] { return *t; },
                [t, node, control](const float& v) {
                    *t = v;
                    node->transform().setPosition(GetBezierPoint(v, *control));
                }),
            1.0f, time)
        .setEase(ease)
        .onComplete(std::move(onComplete));
    return randomPoints;
}

}  // namespace m3
