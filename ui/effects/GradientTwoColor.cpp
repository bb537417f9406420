/*
 * Recolours a flattened triangle list in place, six vertices to a quad, and writes it back to the
 * mesh.
 */
#include "ui/effects/GradientTwoColor.h"

namespace m3 {

void GradientTwoColor::SetColor(std::vector<plat::UIVertex>& list, std::size_t index, plat::Color colour) {
    list[index].color = plat::Color32::fromColor(colour);
}

void GradientTwoColor::ModifyVertices(std::vector<plat::UIVertex>& list) const {
    for (std::size_t i = 0; i + 6 <= list.size(); i += 6) {
        // The quad's corners run 0, 1, 2, 2, 3, 0, so offset 5 repeats the first top corner and
        // offset 3 the first bottom one.
        for (std::size_t top : {i, i + 1, i + 5}) SetColor(list, top, ColorTop);
        for (std::size_t bottom : {i + 2, i + 3, i + 4}) SetColor(list, bottom, ColorBottom);
    }
}

void GradientTwoColor::modifyMesh(plat::VertexHelper& vh) {
    std::vector<plat::UIVertex> list = vh.triangleStream();
    ModifyVertices(list);
    vh.setTriangleStream(list);
}

}  // namespace m3
