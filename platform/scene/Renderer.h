#pragma once

// World renderers: objects drawn outside canvases, each its own unit of the one sort space (see
// platform/ui/DrawList.h), or a member of the unit of the sorting group above it
// (platform/scene/SortingGroup.h). Renderer holds the integer sorting order, the material and how
// sprite masks act on it; SpriteRenderer draws a sprite (or a plain quad of its size) in its
// colour; ParticleSystemRenderer adds the sorting fudge that breaks ties between particle
// renderers (the larger fudge draws first).
//
// Materials: sharedMaterial() is what the renderer was given; material() is the renderer's own
// copy, made from the shared one on first use, so changing it touches no other renderer.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <memory>

namespace m3::plat {

struct Sprite;

enum class SpriteMaskInteraction : uint8_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class Renderer : public Component {
public:
    static constexpr uint32_t kKind = ComponentKind::Renderer;
    using KindClass = Renderer;
    uint32_t kinds() const override { return kKind; }

public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) {
        if (sortingOrder_ == order) return;
        sortingOrder_ = order;
        noteOrderChange();
    }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(SpriteMaskInteraction m) {
        if (maskInteraction_ == m) return;
        maskInteraction_ = m;
        noteOrderChange();
    }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
        noteChange();
    }
    Material& material();  // the renderer's own copy (an empty material when it had none)
    bool hasOwnMaterial() const { return ownsMaterial_; }

protected:
    Renderer() = default;
    // A copy shares a shared material but gets its own copy of an owned one.
    Renderer(const Renderer& other);

private:
    int sortingOrder_ = 0;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Vec2 size() const { return size_; }  // world units
    void setSize(Vec2 size) { size_ = size; }

private:
    Color color_ = Color::white();
    std::shared_ptr<const Sprite> sprite_;
    Vec2 size_{1.0f, 1.0f};
};

class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Renderer> {
public:
    // Its own bit beside the renderer's, so the draw list's sort reads its fudge without a cast.
    static constexpr uint32_t kKind = ComponentKind::ParticleRenderer;
    using KindClass = ParticleSystemRenderer;
    uint32_t kinds() const override { return Renderer::kinds() | kKind; }

    float sortingFudge() const { return sortingFudge_; }
    void setSortingFudge(float fudge) {
        if (sortingFudge_ == fudge) return;
        sortingFudge_ = fudge;
        noteOrderChange();
    }

private:
    float sortingFudge_ = 0.0f;
};

}  // namespace m3::plat
