#pragma once

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <vector>

namespace m3::plat {
class Node;
}  // namespace m3::plat

namespace m3fishpath {

// DrawBezier: the curve through From, Pos1, Pos2 and To drawn as a polyline on the object's line
// renderer (added when it has none), t stepping by a third of the fixed time step; redrawn when a
// marker moved. With a marker missing nothing is drawn.
class DrawBezier : public m3::plat::Component {
public:
    static constexpr std::size_t kMaxPoints = 4096;

    // ---- Set by the scene template ----
    m3::plat::Ref<m3::plat::Node> From;
    m3::plat::Ref<m3::plat::Node> To;
    m3::plat::Ref<m3::plat::Node> Pos1;
    m3::plat::Ref<m3::plat::Node> Pos2;

    const std::vector<m3::plat::Vec3>& Points() const { return points_; }  // the polyline drawn last

private:
    void lateUpdate() override;

    float _timer = 0.0f;  // the curve parameter while drawing
    m3::plat::Vec3 _pos;  // the point drawn last
    std::vector<m3::plat::Vec3> points_;
    m3::plat::Vec3 drawnFor_[4];  // the markers' places the line was drawn for
    bool drawn_ = false;
};

}  // namespace m3fishpath
