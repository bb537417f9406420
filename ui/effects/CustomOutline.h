#pragma once

// CustomOutline: the outline of a basic UI text drawn by its material's shader. Every glyph
// triangle grows by the outline width (three times as far down, where the glyph's descent sits),
// its texture coordinates grow with it, and the glyph's texture rectangle before the growth
// (uv1, 12-bit pairs), the packed outline colour and the signed width (uv2) travel to the shader.
// Without a text on its object the mesh is left unchanged. It draws through the outline material
// (with the flow light's keyword when a CustomFlowLight shares its object); the first outlined text
// that starts makes the one FontTexRebuiltReceiver, which then watches that text's font.

#include "ui/effects/BaseMaterialMeshEffects.h"
#include "ui/effects/FontTexRebuiltReceiver.h"

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <vector>

namespace m3 {

class CustomOutline : public plat::Cloneable<CustomOutline, BaseMaterialMeshEffects> {
public:
    static constexpr std::string_view kFontTexSize = "_FontTexSize";

    plat::Color OutlineColor = plat::Color::white();

    void SetColor(plat::Color color);
    void CheckAndSetMaterial() override;
    void CleanMaterial() override;
    // The receiver the first outlined text made (null before, or once its run has ended).
    static FontTexRebuiltReceiver* Receiver() { return s_receiver().get(); }
    void modifyMesh(plat::VertexHelper& vh) override;
    bool keepsCleanMesh() const override { return false; }  // the screen width counts too

    // The outline width in canvas units: a sixteenth of the font size, at most 6, scaled from a
    // 1080-pixel-wide screen.
    static float OutlineWidth(int fontSize, int screenWidth);

protected:
    void awake() override;

private:
    void ProcessVertices();
    static plat::Ref<FontTexRebuiltReceiver>& s_receiver() {
        static plat::Ref<FontTexRebuiltReceiver> receiver;  // weak: gone with its run
        return receiver;
    }

    plat::Ref<plat::Text> m_target;
    std::vector<plat::UIVertex> m_vertexList;  // reused from rebuild to rebuild
};

}  // namespace m3
