#pragma once

// CustomOutline: the outline of a basic UI text drawn by its material's shader. Every glyph
// triangle grows by the outline width (three times as far down, where the glyph's descent sits),
// its texture coordinates grow with it, and the glyph's texture rectangle before the growth
// (uv1, 12-bit pairs), the packed outline colour and the signed width (uv2) travel to the shader.
// Without a text on its object the mesh is left unchanged.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <vector>

namespace m3 {

class CustomOutline : public plat::Cloneable<CustomOutline, plat::MeshEffect> {
public:
    plat::Color OutlineColor = plat::Color::white();

    void SetColor(plat::Color color);
    void modifyMesh(plat::VertexHelper& vh) override;
    bool keepsCleanMesh() const override { return false; }  // the screen width counts too

    // The outline width in canvas units: a sixteenth of the font size, at most 6, scaled from a
    // 1080-pixel-wide screen.
    static float OutlineWidth(int fontSize, int screenWidth);

protected:
    void awake() override;

private:
    void ProcessVertices();

    plat::Ref<plat::Text> m_target;
    std::vector<plat::UIVertex> m_vertexList;  // reused from rebuild to rebuild
};

}  // namespace m3
