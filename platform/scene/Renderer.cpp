/*
 * Gives a renderer its own material on first demand. Until material() is called it may share one;
 * after that, copies of the renderer get separate copies too.
 */
#include "platform/scene/Renderer.h"

namespace m3::plat {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder_(other.sortingOrder_),
      maskInteraction_(other.maskInteraction_),
      material_(other.material_),
      ownsMaterial_(other.ownsMaterial_) {
    // Without this, editing the copy's material would also change the original's.
    if (ownsMaterial_ && material_) material_ = std::make_shared<Material>(*material_);
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        // With no material set, a default one is made, so the reference returned is valid.
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
        noteChange();
    }
    return *material_;
}

}  // namespace m3::plat
