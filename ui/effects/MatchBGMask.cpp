/*
 * Converts a world-space window into clip parameters for a sprite's material. Changes only set a
 * flag, which update handles after the keys, so several changes before that point cost one
 * material write. The renderer is looked up once in start; without it a refresh does nothing, and
 * the flag is already cleared by then.
 */
#include "ui/effects/MatchBGMask.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Sprite.h"

namespace m3 {

void MatchBGMask::start() {
    if (plat::SpriteRenderer* r = node().getComponent<plat::SpriteRenderer>())
        m_render = plat::Ref<plat::SpriteRenderer>(*r);
}

void MatchBGMask::update() {
    const plat::Input& input = platform().input();
    if (input.keyDown(plat::Key::Q)) {
        SetCenter({0.0f, 0.0f});
        SetSize({2.0f, 2.0f});
    }
    if (input.keyDown(plat::Key::W)) {
        SetCenter({0.0f, 0.0f});
        SetSize({4.0f, 4.0f});
    }
    if (input.keyDown(plat::Key::E)) {
        SetCenter({2.0f, 2.0f});
        SetSize({4.0f, 4.0f});
    }
    if (m_isDirty) {
        m_isDirty = false;
        RefereshRect();
    }
}

plat::Vec2 MatchBGMask::SpriteWorldSize() const {
    const plat::SpriteRenderer* r = m_render.get();
    if (!r) return {};
    const plat::Vec3 scale = node().transform().lossyScale();
    plat::Vec2 size = r->size();
    // A sprite 200 pixels wide at 100 pixels per unit counts as 2 units before scaling.
    if (const auto& sprite = r->sprite(); sprite && sprite->pixelsPerUnit > 0.0f)
        size = {sprite->rect.width / sprite->pixelsPerUnit, sprite->rect.height / sprite->pixelsPerUnit};
    return {size.x * scale.x, size.y * scale.y};
}

plat::Vec2 MatchBGMask::WorldPosToUV(plat::Vec2 world) const {
    const plat::Vec2 s = SpriteWorldSize();
    const plat::Vec3 p = node().transform().position();
    // Takes the object's position as the sprite's centre. A sprite 4 wide at x = 1 spans -1 to 3,
    // so world x = 2 becomes 0.75. The size must not be zero; RefereshRect checks that before
    // calling.
    return {(world.x - (p.x - s.x / 2.0f)) / s.x, (world.y - (p.y - s.y / 2.0f)) / s.y};
}

plat::Vec2 MatchBGMask::WorldVectorToUV(plat::Vec2 v) const {
    const plat::Vec2 s = SpriteWorldSize();
    return {v.x / s.x, v.y / s.y};
}

void MatchBGMask::RefereshRect() {
    plat::SpriteRenderer* r = m_render.get();
    if (!r) return;
    const plat::Vec2 world = SpriteWorldSize();
    // Written as "not greater than zero" so that NaN is refused too, as is a negative size from a
    // mirrored scale.
    if (!(world.x > 0.0f) || !(world.y > 0.0f) || !(m_size.x > 0.0f) || !(m_size.y > 0.0f)) {
        LogUtil::LogWarning("MatchBGMask: " + node().name() + " has a sprite or rectangle of no size");
        return;
    }
    const plat::Vec2 c = WorldPosToUV(m_center);
    const plat::Vec2 s = WorldVectorToUV(m_size);
    const float a = s.x / 2.0f;
    const float b = s.y / 2.0f;
    plat::Material& material = r->material();
    // Scaling by the last two values and adding the first two maps the window to -1..1. A centre
    // of 0.5 and size of 0.5 give a = 0.25, offset -2 and scale 4, so 0.25 maps to -1 and 0.75 to
    // 1.
    material.setVector("_ClipRange", {-c.x / a, -c.y / b, 1.0f / a, 1.0f / b});
    // Softness is compared with a half size in texture space, not world units: 0.25 over 0.05
    // gives 5.
    material.setVector("_Sharpness", {clipSoftness.x > 0.0f ? a / clipSoftness.x : 1000.0f,
                                      clipSoftness.y > 0.0f ? b / clipSoftness.y : 1000.0f, 0.0f, 1.0f});
}

}  // namespace m3
