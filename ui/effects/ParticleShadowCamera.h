#pragma once

// ParticleShadowCamera: a second camera that renders an effect layer into an off-screen image of
// the root canvas's size, shown on a quad scaled so 100 canvas units make one world unit. The
// image is half-float colour with a 16-bit depth buffer where the device can make one, else 8-bit
// colour with a 32-bit depth buffer; the camera clears to transparent black. The image is
// released when the component goes away.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <memory>

namespace m3 {

namespace plat {
class Renderer;
}  // namespace plat

class ParticleShadowCamera : public plat::Cloneable<ParticleShadowCamera> {
public:
    plat::Ref<plat::Renderer> targetQuad;
    std::shared_ptr<plat::RenderTexture> m_targetTexture;

    void SetParms();  // also run when the component starts
    void SetQuadSortingOrder(int order);

protected:
    void start() override { SetParms(); }
    void onDestroy() override;
    void remapReferences(const plat::RefRemap& remap) override { targetQuad = remap(targetQuad); }
};

}  // namespace m3
