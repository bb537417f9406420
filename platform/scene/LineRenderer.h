#pragma once

// LineRenderer: a world renderer that draws a strip through its positions (world units, or the
// node's space when useWorldSpace is off), its width and colour running from the start values to
// the end values along the line's length. The strip lies in the x-y plane. At most
// kMaxLinePositions positions are kept; more are refused.

#include "platform/base/Math.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"

#include <vector>

namespace m3::plat {

inline constexpr std::size_t kMaxLinePositions = 10000;

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;

    const std::vector<Vec3>& positions() const { return positions_; }
    std::size_t positionCount() const { return positions_.size(); }
    bool setPositions(std::vector<Vec3> positions);  // false (nothing changed) past the cap
    bool setPosition(std::size_t index, Vec3 p);     // false past the end

    // The strip in world units: one quad per segment of non-zero length.
    Mesh worldMesh() const;

private:
    std::vector<Vec3> positions_;
};

}  // namespace m3::plat
