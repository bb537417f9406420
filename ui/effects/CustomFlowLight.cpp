/*
 * Prepares a graphic for a moving light band. The material methods switch a keyword on an outline
 * material, or otherwise swap the whole material, so that outline and band can share one graphic.
 * modifyMesh writes the band coordinates into uv3.
 */
#include "ui/effects/CustomFlowLight.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace m3 {

namespace {

// Answers false for a null graphic or material, so CleanMaterial can call it unchecked and fall
// through to the base class.
bool usesOutlineShader(const plat::Graphic* g) {
    return g && g->material() && g->material()->shader == BaseMaterialMeshEffects::kOutlineShader;
}

}  // namespace

void CustomFlowLight::CheckAndSetMaterial() {
    plat::Graphic* g = graphic();
    if (!g) return;
    if (usesOutlineShader(g)) {
        g->setMaterial(WithKeyword(g->material(), kFlowLightKeyword, true));
        return;
    }
    if (std::shared_ptr<const plat::Material> material = LoadMaterial(kFlowLightMaterial))
        g->setMaterial(material);
}

void CustomFlowLight::CleanMaterial() {
    plat::Graphic* g = graphic();
    if (usesOutlineShader(g)) {
        g->setMaterial(WithKeyword(g->material(), kFlowLightKeyword, false));
        return;
    }
    BaseMaterialMeshEffects::CleanMaterial();
}

void CustomFlowLight::modifyMesh(plat::VertexHelper& vh) {
    const plat::RectTransform* rect = node().getComponent<plat::RectTransform>();
    const float width = rect ? rect->rect().width : 0.0f;
    const float t = std::tan(static_cast<float>(angle) * std::numbers::pi_v<float> / 180.0f);
    // A flat band (angle 0 or 180) would divide by zero: its slant term is dropped.
    const bool flat = std::abs(t) < 1e-6f;
    for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
        plat::UIVertex v = vh.vertex(i);
        const float slant = flat ? 0.0f : v.position.y / t;
        // Vertices on one line at the band's angle get the same uv3.x. With width 100 and angle
        // 45, a vertex at (10, 20) has slant 20 and gets 50 + (10 - 20) = 40, with a sweep length
        // of 300.
        v.uv3 = {width * 0.5f + (v.position.x - slant), width + 200.0f, 0.0f, 0.0f};
        vh.setVertex(i, v);
    }
}

}  // namespace m3
