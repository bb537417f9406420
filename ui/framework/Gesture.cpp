/*
 * Turns the touch or mouse state of each frame into begin, move, drag, tap and end events. The
 * device profile picks the reader, and both readers feed the same three handlers, which share the
 * begin point, the last point and the begin time. A press over the UI sets isTouchUI_, which mutes
 * the moves and the end until the release clears it.
 */
#include "ui/framework/Gesture.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace m3 {

// Keeps growing after the gesture ends, until the next begin resets timeBegin_.
double Gesture::GetGestureDuration() const {
    return platform().time().realtimeSinceStartup() - timeBegin_;
}

void Gesture::_update() {
    if (platform().app().profile() == plat::DeviceProfile::Android) {
        // Nested so that turning useTouch off on Android does not fall through to the mouse.
        if (useTouch) ProcessTouches();
    } else if (useMouse) {
        ProcessMouse();
    }
}

bool Gesture::CheckTouchUI(plat::Vec2 position) const {
    return platform().ui().eventSystem().isPointerOverUI(position);
}

void Gesture::ProcessTouches() {
    const plat::Input& input = platform().input();
    if (input.touchCount() == 0) return;
    // Only touch 0 is read; further fingers have no effect.
    const plat::Touch& t = input.touch(0);
    switch (t.phase) {
        case plat::TouchPhase::Began:
            if (CheckTouchUI(t.position)) {
                isTouchUI_ = true;
            } else {
                HandleTouchBegin(t.position);
            }
            break;
        case plat::TouchPhase::Moved:
            if (!isTouchUI_) HandleTouchMove(t.position);
            break;
        case plat::TouchPhase::Stationary: break;
        // A cancelled touch ends as a lifted one: a UI touch only gives the gesture back.
        case plat::TouchPhase::Ended:
        case plat::TouchPhase::Canceled:
            if (isTouchUI_) {
                isTouchUI_ = false;
            } else {
                HandleTouchEnd(t.position);
            }
            break;
    }
}

void Gesture::ProcessMouse() {
    const plat::Input& input = platform().input();
    const plat::Vec2 p = input.mousePosition();
    if (input.mouseButtonDown(plat::MouseButton::Left)) {
        // The UI is tested at the press alone, so a gesture begun outside it goes on when the
        // pointer crosses the UI.
        if (CheckTouchUI(p)) {
            isTouchUI_ = true;
        } else {
            HandleTouchBegin(p);
        }
    } else if (input.mouseButton(plat::MouseButton::Left)) {
        if (!isTouchUI_) HandleTouchMove(p);
    }
    // Not an else branch: a press and a release in the same frame still give both a begin and an
    // end.
    if (input.mouseButtonUp(plat::MouseButton::Left)) {
        if (isTouchUI_) {
            isTouchUI_ = false;
        } else {
            HandleTouchEnd(p);
        }
    }
}

void Gesture::HandleTouchBegin(plat::Vec2 position) {
    beginPoint_ = position;
    lastPoint_ = position;
    timeBegin_ = platform().time().realtimeSinceStartup();
    OnGestureBegin.run();
}

// Needs lastPoint_ from the previous step, so callers update it afterwards. With begin (10,10),
// last (14,10) and now (20,10), the move is (6,0) and the drag offset (10,0).
void Gesture::moved(plat::Vec2 position) {
    OnGestureMove.run(position - lastPoint_);
    OnGestureDrag.run(position, position - beginPoint_);
}

void Gesture::HandleTouchMove(plat::Vec2 position) {
    moved(position);
    lastPoint_ = position;
}

// Raises a last move and drag, then perhaps a tap, then the end. The distance is a straight line,
// so a path that returns to its start is still a tap; 30 across and 40 up gives 50, which is not
// below the limit.
void Gesture::HandleTouchEnd(plat::Vec2 position) {
    moved(position);
    const float distance = (position - beginPoint_).length();
    if (distance < kTapDistance) OnGestureTap.run(distance);
    OnGestureEnd.run();
}

}  // namespace m3
