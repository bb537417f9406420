#pragma once

// Canvas: a UI canvas, in place of the game engine's canvas component. This is the thin first
// form the application object needs (find the root canvas, read its size and scale factor); the
// UI model adds sorting, render modes and the scaler's arithmetic later.
//
// A root canvas (no canvas on any object above it) covers the screen: its rectangle is the
// screen's pixel size divided by the scale factor, in canvas units.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {

class Canvas : public Cloneable<Canvas> {
public:
    float scaleFactor() const { return scaleFactor_; }
    bool setScaleFactor(float factor);  // above zero and finite, else refused with an error log
    bool isRootCanvas() const;          // no canvas on an object above this one
    Vec2 size() const;                  // root canvas: screen pixels / scale factor; else (0, 0)

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace m3::plat
