#pragma once

// CustomGradient: a gradient with any number of colour keys across every quad of a graphic, top
// to bottom (isVertical) or left to right. The first and last keys sit on the quad's edges; each
// interior key cuts the quad at its time, so a quad yields 6 x (keys - 1) vertices. With a single
// key the whole quad takes that colour and keeps its shape; with none the mesh is left unchanged.

#include "ui/effects/Gradient.h"

#include "platform/ui/Graphic.h"

#include <vector>

namespace m3 {

class CustomGradient : public plat::Cloneable<CustomGradient, plat::MeshEffect> {
public:
    Gradient gradientColor;
    bool isVertical = true;
    bool isMultiplyTextColor = false;

    void modifyMesh(plat::VertexHelper& vh) override { ModifyVertices(vh); }
    void ModifyVertices(plat::VertexHelper& builder) const;
    plat::UIVertex multiplyColor(plat::UIVertex vertex, plat::Color colour) const;
    plat::UIVertex CreateVertexByTime(const plat::UIVertex& start, const plat::UIVertex& end,
                                      float time) const;

private:
    plat::UIVertex CutVertex(const plat::UIVertex& start, const plat::UIVertex& end, float time,
                             plat::Color32 keyed) const;
    // Kept from rebuild to rebuild (a copy of the component starts empty).
    struct Scratch : std::vector<plat::UIVertex> {
        Scratch() = default;
        Scratch(const Scratch&) : std::vector<plat::UIVertex>() {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    mutable Scratch out_;
    mutable std::vector<plat::Color32> keyBytes_, cutBytes_;
};

}  // namespace m3
