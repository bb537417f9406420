#pragma once

// AlphaAnimation: pulses the alpha of a target on its object forever, 1 -> 0 -> 1 ..., one fade
// taking Time seconds. The target is a UI graphic or a sprite renderer, by AlphaComponentType,
// found on the same object on first use and then kept. Enabling the component or setting the kind
// (re)starts the pulse; disabling it stops the target's tweens. No target: nothing happens.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace m3 {

namespace plat {
class Graphic;
class Object;
class SpriteRenderer;
}  // namespace plat

enum class EAlphaComponentType : uint8_t { Graphic = 0, SpriteRenderer = 1 };

class AlphaAnimation : public plat::Cloneable<AlphaAnimation> {
public:
    EAlphaComponentType AlphaComponentType = EAlphaComponentType::Graphic;
    float Time = 1.0f;  // seconds of one fade

    void SetAlphaComponentType(EAlphaComponentType type);
    void DoAnimation();

protected:
    void onEnable() override { DoAnimation(); }
    void onDisable() override;
    void remapReferences(const plat::RefRemap& remap) override;

private:
    plat::Object* target();  // the kind's target, looked up once

    plat::Ref<plat::Graphic> _imageSource;
    plat::Ref<plat::SpriteRenderer> _spriteRendererSource;
};

}  // namespace m3
