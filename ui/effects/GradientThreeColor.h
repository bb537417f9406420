#pragma once

// GradientThreeColor: every quad cut at its middle, ColorTop on its top corners, ColorCenter on
// the cut and ColorBottom on its bottom corners: 12 vertices and 4 triangles a quad.

#include "platform/ui/Graphic.h"

#include <vector>

namespace m3 {

class GradientThreeColor : public plat::Cloneable<GradientThreeColor, plat::MeshEffect> {
public:
    plat::Color ColorTop{1.0f, 0.0f, 0.0f, 1.0f};
    plat::Color ColorCenter{0.0f, 0.0f, 1.0f, 1.0f};
    plat::Color ColorBottom{0.0f, 1.0f, 0.0f, 1.0f};
    bool MultiplyTextColor = false;

    void modifyMesh(plat::VertexHelper& vh) override { ModifyVertices(vh); }
    void ModifyVertices(plat::VertexHelper& builder) const;
    plat::UIVertex MultiplyColor(plat::UIVertex vertex, plat::Color colour) const;
    plat::UIVertex CalcCenterVertex(const plat::UIVertex& top, const plat::UIVertex& bottom) const;

private:
    // Kept from rebuild to rebuild (a copy of the component starts empty).
    struct Scratch : std::vector<plat::UIVertex> {
        Scratch() = default;
        Scratch(const Scratch&) : std::vector<plat::UIVertex>() {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    mutable Scratch list_, out_;
};

}  // namespace m3
