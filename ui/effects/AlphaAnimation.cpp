/*
 * Runs an endless alpha tween on the graphic or sprite renderer of the component's own node.
 * Starting and stopping both go through target(), which fills the cached reference that
 * DoAnimation then reads directly. A restart first kills the target's tweens, so pulses don't pile
 * up.
 */
#include "ui/effects/AlphaAnimation.h"

#include "platform/Platform.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Graphic.h"

namespace m3 {

void AlphaAnimation::SetAlphaComponentType(EAlphaComponentType type) {
    AlphaComponentType = type;
    DoAnimation();
}

// A miss is not remembered: the reference stays null and the next call looks again.
plat::Object* AlphaAnimation::target() {
    if (AlphaComponentType == EAlphaComponentType::Graphic) {
        if (_imageSource.isNull()) {
            if (plat::Graphic* g = node().getComponent<plat::Graphic>())
                _imageSource = plat::Ref<plat::Graphic>(*g);
        }
        return _imageSource.get();
    }
    if (_spriteRendererSource.isNull()) {
        if (plat::SpriteRenderer* r = node().getComponent<plat::SpriteRenderer>()) {
            _spriteRendererSource = plat::Ref<plat::SpriteRenderer>(*r);
        }
    }
    return _spriteRendererSource.get();
}

void AlphaAnimation::DoAnimation() {
    plat::Object* t = target();
    if (!t) return;
    plat::Tweens& tweens = plat::Tweens::of(platform());
    tweens.killTarget(*t);
    plat::TweenHandle fade;
    if (AlphaComponentType == EAlphaComponentType::Graphic) {
        plat::Graphic& g = *_imageSource.get();
        plat::Color c = g.color();
        // Back to full alpha first, or a restart halfway through a fade would pulse between that
        // alpha and 0.
        c.a = 1.0f;
        g.setColor(c);
        fade = tweens.fade(g, 0.0f, Time);
    } else {
        plat::SpriteRenderer& r = *_spriteRendererSource.get();
        plat::Color c = r.color();
        c.a = 1.0f;
        r.setColor(c);
        fade = tweens.fade(r, 0.0f, Time);
    }
    // Each loop runs the other way, so with Time at 1 a full pulse takes 2 seconds.
    fade.setLoops(-1, plat::LoopType::Yoyo);
}

void AlphaAnimation::onDisable() {
    if (plat::Object* t = target()) plat::Tweens::of(platform()).killTarget(*t);
}

void AlphaAnimation::remapReferences(const plat::RefRemap& remap) {
    // target() only looks up a null reference, so one left on its old object would never be
    // replaced.
    _imageSource = remap(_imageSource);
    _spriteRendererSource = remap(_spriteRendererSource);
}

}  // namespace m3
