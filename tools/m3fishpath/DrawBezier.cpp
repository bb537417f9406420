/*
 * Samples the cubic curve through the four markers and hands the points to a line renderer.
 * lateUpdate() compares the markers' positions with those of the last drawing and returns early
 * when they match, so sampling is paid for only after a change.
 */
#include "tools/m3fishpath/DrawBezier.h"

#include "ui/effects/BezierHelper.h"

#include "platform/base/Services.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace m3fishpath {

namespace plat = m3::plat;

void DrawBezier::lateUpdate() {
    plat::Node* markers[4] = {From.get(), Pos1.get(), Pos2.get(), To.get()};
    plat::LineRenderer* line = node().getComponent<plat::LineRenderer>();
    if (std::any_of(std::begin(markers), std::end(markers), [](plat::Node* n) { return n == nullptr; })) {
        // Empties the line once, on the first frame a marker is missing. Clearing drawn_ makes the
        // curve come back when all four return, even at their old places.
        if (drawn_ && line) (void)line->setPositions({});
        drawn_ = false;
        points_.clear();
        return;
    }
    plat::Vec3 now[4];
    for (int i = 0; i < 4; ++i) now[i] = markers[i]->transform().position();
    if (drawn_ && std::equal(std::begin(now), std::end(now), std::begin(drawnFor_))) return;
    if (line == nullptr) {
        line = &node().addComponent<plat::LineRenderer>();
        line->startWidth = line->endWidth = 0.05f;
    }
    float step = static_cast<float>(platform().time().fixedDeltaTime()) / 3.0f;
    // Covers a zero, negative or NaN step, which would break the division below; 1/150 is a third
    // of a 0.02 s step.
    if (!(step > 0.0f)) step = 1.0f / 150.0f;
    // Rounds up so a partial last step gets its own point: a step of 0.3 gives 4 segments and t =
    // 0, 0.3, 0.6, 0.9, 1. The upper limit is one below kMaxPoints because the loop adds the point
    // at t = 0.
    const std::size_t steps =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(1.0f / step)), 1, kMaxPoints - 1);
    const std::vector<plat::Node*> curve(std::begin(markers), std::end(markers));
    points_.clear();
    points_.reserve(steps + 1);
    for (std::size_t i = 0; i <= steps; ++i) {
        _timer = std::min(1.0f, static_cast<float>(i) * step);
        _pos = m3::BezierHelper::GetBezierPoint(_timer, curve);
        points_.push_back(_pos);
    }
    _timer = 0.0f;
    (void)line->setPositions(points_);
    std::copy(std::begin(now), std::end(now), std::begin(drawnFor_));
    drawn_ = true;
}

}  // namespace m3fishpath
