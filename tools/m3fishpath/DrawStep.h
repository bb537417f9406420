#pragma once

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <vector>

namespace m3::plat {
class LineRenderer;
}  // namespace m3::plat

namespace m3fishpath {

// DrawStep: a red line 0.1 wide through the places its object stood on each frame it moved, from
// where it was when it was made or last cleared (the preview's steps). The oldest place goes once
// kMaxSteps are kept.
class DrawStep : public m3::plat::Component {
public:
    static constexpr std::size_t kMaxSteps = 2000;

    void Clear();  // starts again from where the object stands
    const std::vector<m3::plat::Vec3>& Steps() const { return _positions; }

protected:
    void awake() override;
    void start() override;

private:
    void lateUpdate() override;

    m3::plat::Ref<m3::plat::LineRenderer> line_;
    std::vector<m3::plat::Vec3> _positions;
    bool dirty_ = false;
};

}  // namespace m3fishpath
