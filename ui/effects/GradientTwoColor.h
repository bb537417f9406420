#pragma once

// GradientTwoColor: every quad of a graphic in ColorTop at its top corners and ColorBottom at its
// bottom ones; the vertex colours are replaced, never multiplied.

#include "platform/ui/Graphic.h"

#include <vector>

namespace m3 {

class GradientTwoColor : public plat::Cloneable<GradientTwoColor, plat::MeshEffect> {
public:
    plat::Color ColorTop{1.0f, 0.0f, 0.0f, 1.0f};
    plat::Color ColorBottom{0.0f, 1.0f, 0.0f, 1.0f};

    void modifyMesh(plat::VertexHelper& vh) override;
    void ModifyVertices(std::vector<plat::UIVertex>& list) const;
    static void SetColor(std::vector<plat::UIVertex>& list, std::size_t index, plat::Color colour);
};

}  // namespace m3
