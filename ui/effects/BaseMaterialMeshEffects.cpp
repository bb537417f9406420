/*
 * Ties an effect's material to the component's life: the derived class sets it through
 * CheckAndSetMaterial, and disabling clears it from the graphic. The started_ flag divides the
 * work between start, which sets the material the first time, and onEnable, which sets it on later
 * enables. The rest are helpers for finding materials, switching keywords and taking bounds.
 */
#include "ui/effects/BaseMaterialMeshEffects.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace m3 {

plat::Graphic* BaseMaterialMeshEffects::graphic() const {
    return node().getComponent<plat::Graphic>();
}

void BaseMaterialMeshEffects::start() {
    if (graphic()) CheckAndSetMaterial();
    // Comes after the material is set, or a graphic without one would be logged as an error. The
    // result is not used: start goes on either way.
    CheckShader();
    SetShaderChannels();
    _Refresh();
    started_ = true;
}

void BaseMaterialMeshEffects::onEnable() {
    MeshEffect::onEnable();
    if (started_ && graphic()) CheckAndSetMaterial();
}

void BaseMaterialMeshEffects::onDisable() {
    MeshEffect::onDisable();
    if (started_ && graphic()) CleanMaterial();
}

void BaseMaterialMeshEffects::CleanMaterial() {
    if (plat::Graphic* g = graphic()) g->setMaterial(nullptr);
}

bool BaseMaterialMeshEffects::CheckShader() {
    plat::Graphic* g = graphic();
    if (!g) {
        platform().log().error("No Graphic Component !");
        return false;
    }
    if (!g->material()) {
        platform().log().error("No Material !");
        return false;
    }
    return true;
}

void BaseMaterialMeshEffects::_Refresh() {
    if (plat::Graphic* g = graphic()) g->setVerticesDirty();
}

std::shared_ptr<const plat::Material> BaseMaterialMeshEffects::LoadMaterial(std::string_view name) {
    // Only these two names have a shader; another name gives a null material.
    const std::string_view shader = name == kOutlineMaterial     ? kOutlineShader
                                    : name == kFlowLightMaterial ? kFlowLightShader
                                                                 : std::string_view();
    if (shader.empty()) return nullptr;
    return platform().ui().sharedMaterial(name, shader, false);
}

std::shared_ptr<const plat::Material> BaseMaterialMeshEffects::WithKeyword(
    const std::shared_ptr<const plat::Material>& material, std::string_view keyword, bool on) {
    if (!material || material->isKeywordEnabled(keyword) == on) return material;
    // The material passed in may be shared with other graphics, so the keyword is switched on a
    // copy.
    auto own = std::make_shared<plat::Material>(*material);
    if (on) {
        own->enableKeyword(keyword);
    } else {
        own->disableKeyword(keyword);
    }
    return own;
}

float BaseMaterialMeshEffects::_Min(float a, float b, float c) {
    return std::min({a, b, c});
}
float BaseMaterialMeshEffects::_Max(float a, float b, float c) {
    return std::max({a, b, c});
}
plat::Vec2 BaseMaterialMeshEffects::_Min(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c) {
    // Each axis is taken by itself: (1,5), (3,2) and (2,4) give (1,2), the corner of their
    // bounding box and none of the three points.
    return {_Min(a.x, b.x, c.x), _Min(a.y, b.y, c.y)};
}
plat::Vec2 BaseMaterialMeshEffects::_Max(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c) {
    return {_Max(a.x, b.x, c.x), _Max(a.y, b.y, c.y)};
}

}  // namespace m3
