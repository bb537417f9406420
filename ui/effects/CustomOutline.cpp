/*
 * Grows text triangles and packs what the outline shader needs into their spare texture channels.
 * modifyMesh copies the mesh into a triangle list, ProcessVertices measures each triangle and grow
 * moves its vertices, then the list goes back to the mesh. Material handling is separate and
 * cooperates with CustomFlowLight on the same node. One receiver, held by a static weak reference,
 * is shared by all outlined texts.
 */
#include "ui/effects/CustomOutline.h"

#include "ui/effects/CustomFlowLight.h"
#include "ui/effects/Gradient.h"
#include "ui/effects/VectorPacker.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace m3 {
namespace {

constexpr float kTiny = 1e-5f;

float length(plat::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
plat::Vec2 sub(plat::Vec2 a, plat::Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
plat::Vec2 sub(const plat::Vec4& a, const plat::Vec4& b) {  // of texture coordinates: x and y only
    return {a.x - b.x, a.y - b.y};
}
// A vector too short to have a direction gives zero, which avoids dividing by almost nothing.
plat::Vec2 unit(plat::Vec2 v) {
    const float l = length(v);
    return l <= kTiny ? plat::Vec2{} : plat::Vec2{v.x / l, v.y / l};
}

// What a triangle's three vertices share: its centre and the texture shift per unit of growth
// along its two edges, the packed texture rectangle and the signed width.
struct Triangle {
    plat::Vec2 centre;
    plat::Vec2 shiftX, shiftY;  // uv change per unit of dx and of dy
    plat::Vec2 rect;            // the packed texture rectangle (uv1)
    float width = 0.0f;         // signed (uv2.y)
};

// With w = 2 a vertex right of and above the centre moves by (2, 2), one left of and below it by
// (-2, -6). The uv moves by the same distances times the shift per unit, so the glyph keeps its
// size inside the larger triangle.
void grow(plat::UIVertex& v, float w, const Triangle& t, float packedColour) {
    const float dx = v.position.x > t.centre.x ? w : -w;
    const float dy = v.position.y > t.centre.y ? w : -3.0f * w;
    v.position.x += dx;
    v.position.y += dy;
    v.uv0.x += t.shiftX.x * dx + t.shiftY.x * dy;
    v.uv0.y += t.shiftX.y * dx + t.shiftY.y * dy;
    v.uv1 = {t.rect.x, t.rect.y, 0.0f, 0.0f};
    v.uv2 = {packedColour, t.width, 0.0f, 0.0f};
}

}  // namespace

// On a 1080-wide screen font size 32 gives 2 and size 160 is capped at 6; at 540 wide both are
// halved.
float CustomOutline::OutlineWidth(int fontSize, int screenWidth) {
    return std::min(static_cast<float>(fontSize) / 16.0f, 6.0f) * static_cast<float>(screenWidth) / 1080.0f;
}

void CustomOutline::awake() {
    if (plat::Text* text = node().getComponent<plat::Text>()) m_target = plat::Ref<plat::Text>(*text);
}

void CustomOutline::CheckAndSetMaterial() {
    const bool flowLight = node().getComponent<CustomFlowLight>() != nullptr;
    if (std::shared_ptr<const plat::Material> material = LoadMaterial(kOutlineMaterial)) {
        if (plat::Graphic* g = graphic()) g->setMaterial(WithKeyword(material, kFlowLightKeyword, flowLight));
    }
    // A living receiver is reused. Without a text there is no font to watch, so none is made yet.
    if (s_receiver().alive() || !m_target.alive()) return;
    plat::Node& holder = platform().scenes().activeScene().createRoot("FontTexRebuiltReceiver");
    FontTexRebuiltReceiver& receiver = holder.addComponent<FontTexRebuiltReceiver>();
    s_receiver() = plat::Ref<FontTexRebuiltReceiver>(receiver);
    receiver.SetupPropertyName(kFontTexSize);
    receiver.SetupFont(m_target->font());
}

// When a flow light shares the node, the graphic goes to the flow-light material instead of the
// base clean-up, so the band keeps drawing.
void CustomOutline::CleanMaterial() {
    if (node().getComponent<CustomFlowLight>()) {
        if (std::shared_ptr<const plat::Material> material = LoadMaterial(kFlowLightMaterial))
            if (plat::Graphic* g = graphic()) g->setMaterial(material);
        return;
    }
    BaseMaterialMeshEffects::CleanMaterial();
}

// The colour is baked into uv2 of the vertices, so a change shows after a mesh rebuild; writing
// OutlineColor directly does not request one.
void CustomOutline::SetColor(plat::Color color) {
    OutlineColor = color;
    markGraphicDirty();
}

void CustomOutline::modifyMesh(plat::VertexHelper& vh) {
    // Looks again for a text that was not there at awake.
    if (!m_target.alive()) {
        if (plat::Text* text = node().getComponent<plat::Text>()) m_target = plat::Ref<plat::Text>(*text);
    }
    if (!m_target.alive()) return;
    CopyTriangleStream(vh, m_vertexList);
    ProcessVertices();
    vh.setTriangleStream(m_vertexList);
}

void CustomOutline::ProcessVertices() {
    const float w = OutlineWidth(m_target->fontSize(), platform().app().screenWidth());
    const float packed =
        VectorPacker::ToFloat(OutlineColor.r, OutlineColor.g, OutlineColor.b, OutlineColor.a);
    for (std::size_t i = 0; i + 3 <= m_vertexList.size(); i += 3) {
        plat::UIVertex& a = m_vertexList[i];
        plat::UIVertex& b = m_vertexList[i + 1];
        plat::UIVertex& c = m_vertexList[i + 2];
        const plat::Vec2 pA{a.position.x, a.position.y}, pB{b.position.x, b.position.y},
            pC{c.position.x, c.position.y};
        Triangle t;
        // The middle of the bounding box, not the average of the corners: both triangles of an
        // upright rectangular quad then get the same centre, and their shared corners move alike.
        t.centre = {(std::min({pA.x, pB.x, pC.x}) + std::max({pA.x, pB.x, pC.x})) / 2.0f,
                    (std::min({pA.y, pB.y, pC.y}) + std::max({pA.y, pB.y, pC.y})) / 2.0f};
        const plat::Vec2 eAB = sub(pB, pA), eBC = sub(pC, pB);
        plat::Vec2 triX, triY, uvX, uvY;
        // Takes the edge closer to horizontal as the x edge and the other as the y edge, each with
        // its own uv difference. Edge CA is not used.
        if (std::abs(unit(eAB).x) > std::abs(unit(eBC).x)) {
            triX = eAB, triY = eBC, uvX = sub(b.uv0, a.uv0), uvY = sub(c.uv0, b.uv0);
        } else {
            triX = eBC, triY = eAB, uvX = sub(c.uv0, b.uv0), uvY = sub(b.uv0, a.uv0);
        }
        const float lx = length(triX);
        const float ly = length(triY);
        // An empty quad (a blank or a line feed) has no edges to scale along: its uvs stay.
        if (lx > kTiny && ly > kTiny) {
            // The sign makes the shift count toward positive x or y whichever way the edge runs:
            // an edge of -20 with a uv change of -0.1 still gives 0.005 per unit.
            const float sx = triX.x > 0.0f ? 1.0f : -1.0f;
            const float sy = triY.y > 0.0f ? 1.0f : -1.0f;
            t.shiftX = {uvX.x / lx * sx, uvX.y / lx * sx};
            t.shiftY = {uvY.x / ly * sy, uvY.y / ly * sy};
        }
        // Must be taken before grow, which overwrites uv0; the shader is meant to get the glyph's
        // bounds without the added border.
        const plat::Vec2 uvMin{std::min({a.uv0.x, b.uv0.x, c.uv0.x}), std::min({a.uv0.y, b.uv0.y, c.uv0.y})};
        const plat::Vec2 uvMax{std::max({a.uv0.x, b.uv0.x, c.uv0.x}), std::max({a.uv0.y, b.uv0.y, c.uv0.y})};
        t.rect = {VectorPacker::ToFloat(uvMin.x, uvMin.y), VectorPacker::ToFloat(uvMax.x, uvMax.y)};
        // The product is zero when the vertical edge runs across the texture, as for a glyph
        // stored on its side, and the negative sign passes that on. An edge (0, 20) with uv (0,
        // 0.1) gives 2, so w stays positive; uv (0.1, 0) gives 0. Empty quads also get -w.
        t.width = triY.x * uvY.x + triY.y * uvY.y == 0.0f ? -w : w;
        grow(a, w, t, packed);
        grow(b, w, t, packed);
        grow(c, w, t, packed);
    }
}

}  // namespace m3
