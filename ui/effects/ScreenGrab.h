#pragma once

// ScreenGrab: while enabled, its camera renders into an off-screen image of the screen's pixel
// size (16-bit depth) that every material sees as the global texture "_BackgroundTexture". The
// image is given back when the component is disabled, and the global and the camera's target
// are cleared if they still name it.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <memory>

namespace m3 {

namespace plat {
class Camera;
}  // namespace plat

class ScreenGrab : public plat::Cloneable<ScreenGrab> {
public:
    plat::Ref<plat::Camera> cam;
    std::shared_ptr<plat::RenderTexture> screenCopyRT;

protected:
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const plat::RefRemap& remap) override { cam = remap(cam); }
};

}  // namespace m3
