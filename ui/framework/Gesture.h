#pragma once

// Gesture: a touch and mouse gesture recogniser, stepped once a frame. The first touch (the left
// button under the desktop profile) begins a gesture, moves it and ends it; lifting within 50
// pixels of where it began is also a tap. A touch that begins over the UI belongs to the UI: it
// raises nothing until it ends.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace m3 {

class Gesture : public plat::Cloneable<Gesture> {
public:
    static constexpr float kTapDistance = 50.0f;  // pixels

    plat::UiEvent<> OnGestureBegin;
    plat::UiEvent<> OnGestureEnd;
    plat::UiEvent<float> OnGestureTap;                    // distance from the begin point
    plat::UiEvent<plat::Vec2> OnGestureMove;              // movement since the last point
    plat::UiEvent<plat::Vec2, plat::Vec2> OnGestureDrag;  // current point, offset from the begin point

    bool useTouch = true;
    bool useMouse = true;

    bool IsTouchUI() const { return isTouchUI_; }
    plat::Vec2 BeginPoint() const { return beginPoint_; }
    plat::Vec2 LastPoint() const { return lastPoint_; }
    double GetGestureDuration() const;  // seconds since the begin

protected:
    void update() override { _update(); }

private:
    void _update();
    void ProcessTouches();
    void ProcessMouse();
    bool CheckTouchUI(plat::Vec2 position) const;
    void HandleTouchBegin(plat::Vec2 position);
    void HandleTouchMove(plat::Vec2 position);
    void HandleTouchEnd(plat::Vec2 position);
    void moved(plat::Vec2 position);

    bool isTouchUI_ = false;
    plat::Vec2 beginPoint_;
    plat::Vec2 lastPoint_;
    double timeBegin_ = 0.0;
};

}  // namespace m3
