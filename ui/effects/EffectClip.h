#pragma once

// EffectClip: keeps an effect's particles inside a UI rectangle. Once a rectangle is set, the
// next frame and every 5 s after it switches the materials of the effect's emitters and mesh
// renderers (each renderer's own copy) to the clipping shaders and gives them the rectangle's
// world corners as "_Area" (x min, y min, x max, y max), so moved rectangles and new emitters are
// picked up. Other shaders keep their name but still get the area.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

namespace plat {
class RectTransform;
}  // namespace plat

class EffectClip : public plat::Cloneable<EffectClip> {
public:
    plat::Ref<plat::RectTransform> m_rectTrans;
    std::vector<std::shared_ptr<plat::Material>> m_materialList;
    plat::Ref<plat::Node> m_canvas;  // the root of the effect's hierarchy
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_canvasScale = 1.0f;

    void SetRectTrans(plat::RectTransform* rect);
    void SetShader();
    plat::Vec4 CalculateArea(plat::Vec2 position) const;
    bool isSet() const { return _isSet; }

    // The clipping shader an emitter's shader becomes; the name itself when it has none.
    static std::string ClipShaderFor(std::string_view shader);

protected:
    void update() override;
    void remapReferences(const plat::RefRemap& remap) override;

private:
    bool _isSet = false;
};

}  // namespace m3
