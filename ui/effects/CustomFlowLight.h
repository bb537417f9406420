#pragma once

// CustomFlowLight: a light band that sweeps over a text or an image. Each vertex gets its place
// across a band slanted at `angle` degrees (uv3.x) and the sweep length of the whole graphic
// (uv3.y); the material animates the band. On an outlined text it turns the outline material's
// band on; elsewhere it draws through the flow-light material.

#include "ui/effects/BaseMaterialMeshEffects.h"

namespace m3 {

class CustomFlowLight : public plat::Cloneable<CustomFlowLight, BaseMaterialMeshEffects> {
public:
    int angle = 60;  // degrees

    void CheckAndSetMaterial() override;
    void CleanMaterial() override;
    void modifyMesh(plat::VertexHelper& vh) override;
};

}  // namespace m3
