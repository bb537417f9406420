#pragma once

// SpriteUnPackUVAsUV1: gives a sprite from a texture atlas its own 0..1 texture coordinates in
// uv1, both axes divided by the sprite's width share of the texture (so a square sprite runs 0..1).

#include "platform/ui/Graphic.h"

namespace m3 {

class SpriteUnPackUVAsUV1 : public plat::Cloneable<SpriteUnPackUVAsUV1, plat::MeshEffect> {
public:
    void modifyMesh(plat::VertexHelper& vh) override;
};

}  // namespace m3
