#pragma once

// CustomFlowLight: a light band that sweeps over a text or an image. Each vertex gets its place
// across a band slanted at `angle` degrees (uv3.x) and the sweep length of the whole graphic
// (uv3.y); the material animates the band.

#include "platform/ui/Graphic.h"

namespace m3 {

class CustomFlowLight : public plat::Cloneable<CustomFlowLight, plat::MeshEffect> {
public:
    int angle = 60;  // degrees

    void modifyMesh(plat::VertexHelper& vh) override;
};

}  // namespace m3
