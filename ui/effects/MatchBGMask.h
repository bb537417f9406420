#pragma once

// MatchBGMask: a soft rectangular window over the battle background's sprite. Centre and size are
// world values; whenever either changes, the sprite renderer's own material gets "_ClipRange"
// (the rectangle in the sprite's texture space, as offset and inverse half size) and
// "_Sharpness" (half size over softness; 1000 for a softness of 0 or less) on the next frame.
// The keys Q, W and E set test rectangles. A sprite or rectangle of no size leaves the material
// as it was, with a warning, rather than divide by zero.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace m3 {

namespace plat {
class SpriteRenderer;
}  // namespace plat

class MatchBGMask : public plat::Cloneable<MatchBGMask> {
public:
    plat::Vec2 clipSoftness;

    plat::Vec2 Center() const { return m_center; }
    void SetCenter(plat::Vec2 c) {
        m_center = c;
        m_isDirty = true;
    }
    plat::Vec2 Size() const { return m_size; }
    void SetSize(plat::Vec2 s) {
        m_size = s;
        m_isDirty = true;
    }
    bool isDirty() const { return m_isDirty; }

    void RefereshRect();
    // The sprite's world size: its pixels over pixels per unit (the renderer's size without a
    // sprite) times the object's world scale.
    plat::Vec2 SpriteWorldSize() const;
    plat::Vec2 WorldPosToUV(plat::Vec2 world) const;
    plat::Vec2 WorldVectorToUV(plat::Vec2 v) const;

protected:
    void start() override;
    void update() override;
    void remapReferences(const plat::RefRemap& remap) override { m_render = remap(m_render); }

private:
    plat::Vec2 m_center;
    plat::Vec2 m_size;
    plat::Ref<plat::SpriteRenderer> m_render;
    bool m_isDirty = false;
};

}  // namespace m3
