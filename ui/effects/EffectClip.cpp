/*
 * Clips particles and meshes to a rectangle. Once a rectangle is set, update schedules SetShader,
 * which repeats every 5 seconds. Each run climbs to the topmost node, swaps shaders below it,
 * collects the materials and gives them the rectangle's world corners. The repeat also picks up
 * renderers added later and a rectangle that has moved.
 */
#include "ui/effects/EffectClip.h"

#include "platform/Platform.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>

namespace m3 {

namespace {

// Very large floats can print more text than the buffer holds; snprintf then cuts it short and
// still ends the string.
std::string text(plat::Vec4 v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z), static_cast<double>(v.w));
    return buf;
}

std::string text(plat::Vec3 v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

}  // namespace

std::string EffectClip::ClipShaderFor(std::string_view shader) {
    if (shader == "Legacy Shaders/Particles/Additive" || shader == "Mobile/Particles/Additive")
        return "Custom/Particles/Clip/Additive";
    if (shader == "Legacy Shaders/Particles/Blended") return "Custom/Particles/Clip/Blended";
    if (shader == "Legacy Shaders/Particles/Alpha Blended" || shader == "Mobile/Particles/Alpha Blended")
        return "Custom/Particles/Clip/Alpha Blended";
    // Unknown names pass through unchanged. The clip names match none of the cases above, so
    // repeated runs leave a swapped shader as it is.
    return std::string(shader);
}

void EffectClip::SetRectTrans(plat::RectTransform* rect) {
    m_rectTrans = rect ? plat::Ref<plat::RectTransform>(*rect) : plat::Ref<plat::RectTransform>();
}

void EffectClip::update() {
    // Waits frame after frame until a rectangle is present, then schedules once; _isSet prevents a
    // second repeating call.
    if (_isSet || !m_rectTrans.get()) return;
    platform().calls().invokeRepeating(*this, "SetShader", 0.0, 5.0, [this] { SetShader(); });
    _isSet = true;
}

plat::Vec4 EffectClip::CalculateArea(plat::Vec2 position) const {
    return {position.x - m_halfWidth, position.y - m_halfHeight, position.x + m_halfWidth,
            position.y + m_halfHeight};
}

void EffectClip::SetShader() {
    plat::Log& log = platform().log();
    log.info("SetShader!!!");
    // The search starts from the topmost ancestor, so effects outside this node's own branch are
    // affected too.
    plat::Node* root = &node();
    while (root->parent()) root = root->parent();
    m_canvas = plat::Ref<plat::Node>(*root);
    // Refilled on each run; without clearing, the list would grow with every repeat.
    m_materialList.clear();
    for (plat::ParticleSystem* p : root->getComponentsInChildren<plat::ParticleSystem>()) {
        plat::ParticleSystemRenderer* r = p->node().getComponent<plat::ParticleSystemRenderer>();
        if (!r) continue;
        plat::Material& m = r->material();
        m.shader = ClipShaderFor(m.shader);
        m_materialList.push_back(r->sharedMaterial());
    }
    for (plat::MeshRenderer* r : root->getComponentsInChildren<plat::MeshRenderer>()) {
        r->material().shader = "Custom/Particle/Clip/Additive";
        m_materialList.push_back(r->sharedMaterial());
    }
    plat::RectTransform* rect = m_rectTrans.get();
    // Shaders are already swapped by now; without a rectangle the materials just get no new area.
    if (!rect) return;
    rect->syncPlacement();
    // The root's x scale serves both directions, which assumes uniform scaling. A width of 200 at
    // scale 0.01 gives a half width of 1.
    m_canvasScale = root->transform().localScale().x;
    m_halfWidth = rect->rect().width * 0.5f * m_canvasScale;
    m_halfHeight = rect->rect().height * 0.5f * m_canvasScale;
    const plat::Vec3 position = rect->node().transform().position();
    // This area, built from centre and half sizes, goes to the log; the materials get the one
    // built from the corners below.
    log.info("area_world = " + text(CalculateArea({position.x, position.y})));
    const auto corners = rect->worldCorners();
    for (const plat::Vec3& c : corners) log.info("corner = " + text(c));
    log.info("m_rectTrans.name=" + rect->node().name() + ",m_rectTrans.position=" + text(position));
    // Two opposite corners packed as x, y, x, y, in the same layout as CalculateArea.
    const plat::Vec4 area{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    for (std::size_t i = 0; i < m_materialList.size(); ++i) {
        m_materialList[i]->setVector("_Area", area);
        log.info("i=" + std::to_string(i) + ",area=" + text(area));
    }
}

// The material list needs no remapping, because SetShader rebuilds it from the node tree.
void EffectClip::remapReferences(const plat::RefRemap& remap) {
    m_rectTrans = remap(m_rectTrans);
    m_canvas = remap(m_canvas);
}

}  // namespace m3
