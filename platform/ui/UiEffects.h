#pragma once

// Effects on a UI graphic's look. UIEffect's colour mode greys (or otherwise recolours) the
// graphic on its node; UIShiny sweeps a bright band across it. Headless they are state; the SDL
// front end honours the grey mode.

#include "platform/scene/Component.h"

namespace m3::plat {

enum class EffectMode : uint8_t { None = 0, Grayscale = 1, Sepia = 2, Nega = 3 };

class UIEffect : public Cloneable<UIEffect> {
public:
    EffectMode effectMode() const { return mode_; }
    void setEffectMode(EffectMode mode) { mode_ = mode; }

private:
    EffectMode mode_ = EffectMode::None;
};

class UIShiny : public Cloneable<UIShiny> {
public:
    float width = 0.25f;      // band width, 0..1 of the graphic
    float brightness = 1.0f;  // 0..1
    bool playing = false;
    float duration = 1.0f;  // seconds per sweep
    bool loop = false;
    float loopDelay = 0.0f;  // seconds between sweeps
};

}  // namespace m3::plat
