#pragma once

// World renderers: objects drawn outside canvases, each its own unit of the one sort space (see
// platform/ui/DrawList.h). Renderer holds the integer sorting order; SpriteRenderer draws a sprite
// (or a plain quad of its size) in its colour; ParticleSystemRenderer adds the sorting fudge that
// breaks ties between particle renderers (the larger fudge draws first).

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <memory>

namespace m3::plat {

struct Sprite;

class Renderer : public Component {
public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;

private:
    int sortingOrder_ = 0;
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
    float sortingFudge() const { return sortingFudge_; }
    void setSortingFudge(float fudge) { sortingFudge_ = fudge; }

private:
    float sortingFudge_ = 0.0f;
};

}  // namespace m3::plat
