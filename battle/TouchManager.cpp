/*
 * Polls the platform's input once per frame and turns it into calls on the handler lists, from
 * touches under the Android profile and from the mouse and its wheel elsewhere. awake publishes
 * the instance, start clears the gesture state and marks it inited, and update picks the path.
 * Both paths send through RaiseEvent and carry the gesture from frame to frame in members:
 * getTwoTouch and disBtwTouch for a pinch, currentOneTouch for the followed finger, isMouseDown
 * and touchStartPos for a drag.
 */
#include "battle/TouchManager.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/input/Input.h"

#include <cmath>

namespace m3 {
namespace {

plat::Ref<TouchManager>& instanceRef() {
    static plat::Ref<TouchManager> held;
    return held;
}
bool& initedFlag() {
    static bool inited = false;
    return inited;
}

bool isDown(plat::TouchPhase phase) {
    return phase == plat::TouchPhase::Began || phase == plat::TouchPhase::Moved ||
           phase == plat::TouchPhase::Stationary;
}
// A touch the system cancels counts as an end too, so the listeners of a drag still get their
// OneTouchEnd.
bool isEnded(plat::TouchPhase phase) {
    return phase == plat::TouchPhase::Ended || phase == plat::TouchPhase::Canceled;
}

}  // namespace

// A clone takes over the switch alone: its handler lists start empty and its gesture state at the
// defaults, so it does not call the original's listeners.
TouchManager::TouchManager(const TouchManager& other) : Cloneable(other), EnableTouch(other.EnableTouch) {}

TouchManager* TouchManager::GetInstance() {
    // Held weakly: a destroyed component is never handed out.
    return instanceRef().get();
}

bool TouchManager::IsInited() {
    return GetInstance() != nullptr && initedFlag();
}

void TouchManager::awake() {
    // The latest instance to wake takes over, and the flag drops until that one's own start has
    // run.
    instanceRef() = plat::Ref<TouchManager>(*this);
    initedFlag() = false;
}

void TouchManager::start() {
    touchStartPos = {0.0f, 0.0f};
    getTwoTouch = false;
    isMouseDown = false;
    twoTouchMidPos = {0.0f, 0.0f};
    // An older instance that starts late must not mark the newer one as ready.
    if (GetInstance() == this) initedFlag() = true;
}

void TouchManager::onDestroy() {
    for (TouchEvent* event :
         {&OneTouchBeginHandler, &OneTouchMovedHandler, &OneTouchEndedHandler, &TwoTouchBeginHandler,
          &TwoTouchMovedHandler, &TwoTouchEndHandler, &MultiTouchBeginHandler})
        event->clear();
    // Destroying a replaced instance leaves the flag of its successor alone.
    if (GetInstance() == this) initedFlag() = false;
}

std::int32_t TouchManager::GetTouchCount() const {
    return static_cast<std::int32_t>(platform().input().touchCount());
}

void TouchManager::RaiseEvent(TouchType touchType, plat::Vec2 touchedPos, float twoMvDis) {
    switch (touchType) {
        case TouchType::OneTouchBegin: OneTouchBeginHandler.run(touchedPos, twoMvDis); break;
        case TouchType::OneTouchMove: OneTouchMovedHandler.run(touchedPos, twoMvDis); break;
        case TouchType::OneTouchEnd: OneTouchEndedHandler.run(touchedPos, twoMvDis); break;
        case TouchType::TwoTouchBegin: TwoTouchBeginHandler.run(touchedPos, twoMvDis); break;
        case TouchType::TwoTouchMoved: TwoTouchMovedHandler.run(touchedPos, twoMvDis); break;
        case TouchType::TwoTouchEnd: TwoTouchEndHandler.run(touchedPos, twoMvDis); break;
        case TouchType::MultiTouchBegin: MultiTouchBeginHandler.run(touchedPos, twoMvDis); break;
    }
}

// Stands in for a second finger: the mouse position while left Alt and the left button are held,
// the screen centre otherwise. The press also zeroes disBtwTouch, so this query changes state.
plat::Vec2 TouchManager::GetSecondFingerPosition() {
    const plat::Input& input = platform().input();
    if (input.key(plat::Key::LeftAlt)) {
        if (input.mouseButtonDown(plat::MouseButton::Left)) disBtwTouch = 0.0f;
        if (input.mouseButton(plat::MouseButton::Left)) return input.mousePosition();
    }
    const plat::Application& app = platform().app();
    return {static_cast<float>(app.screenWidth() / 2), static_cast<float>(app.screenHeight() / 2)};
}

// Each axis is divided by its screen size first, so the result is a share of the screen and not
// pixels. On a 1000 x 2000 screen, points 300 px apart in x and 800 px apart in y give sqrt(0.09 +
// 0.16) = 0.5.
float TouchManager::screenDistance(plat::Vec2 a, plat::Vec2 b) const {
    const plat::Application& app = platform().app();
    const float w = static_cast<float>(app.screenWidth());
    const float h = static_cast<float>(app.screenHeight());
    const float dx = a.x / w - b.x / w;
    const float dy = a.y / h - b.y / h;
    return std::sqrt(dx * dx + dy * dy);
}

void TouchManager::update() {
    if (!EnableTouch) return;
    if (platform().app().profile() == plat::DeviceProfile::Android)
        touchPath();
    else
        mousePath();
}

void TouchManager::touchPath() {
    const plat::Input& input = platform().input();
    const std::size_t count = input.touchCount();
    // The pinch has dropped to one finger or none. The return keeps the remaining finger from
    // raising a one-finger event in the same frame.
    if (count <= 1 && getTwoTouch) {
        getTwoTouch = false;
        twoTouchMidPos = {0.0f, 0.0f};
        RaiseEvent(TouchType::TwoTouchEnd, {0.0f, 0.0f}, 0.0f);
        return;
    }
    if (count >= 2) {
        // The break limits this to one event per frame, but it comes again in each frame where a
        // finger is new or resting.
        for (std::size_t i = 0; i < count; ++i) {
            const plat::TouchPhase phase = input.touch(i).phase;
            if (phase == plat::TouchPhase::Began || phase == plat::TouchPhase::Stationary) {
                RaiseEvent(TouchType::MultiTouchBegin, {0.0f, 0.0f}, 0.0f);
                break;
            }
        }
    }
    if (count == 1) {
        const plat::Touch& t = input.touch(0);
        if (t.phase == plat::TouchPhase::Began) {
            RaiseEvent(TouchType::OneTouchBegin, t.position, 0.0f);
            // Later moves and ends count only for this fingerId.
            currentOneTouch = t;
        } else if (t.phase == plat::TouchPhase::Moved) {
            if (getTwoTouch) return;
            if (t.fingerId == currentOneTouch.fingerId) {
                currentOneTouch = t;
                RaiseEvent(TouchType::OneTouchMove, t.position, 0.0f);
            }
        }
        if (isEnded(t.phase) && !getTwoTouch && t.fingerId == currentOneTouch.fingerId)
            RaiseEvent(TouchType::OneTouchEnd, t.position, 0.0f);
        return;
    }
    if (count == 2) {
        const plat::Touch& t0 = input.touch(0);
        const plat::Touch& t1 = input.touch(1);
        if (t0.phase == plat::TouchPhase::Began || t1.phase == plat::TouchPhase::Began) {
            // With getTwoTouch false, the code below takes this frame's distance as the new
            // baseline instead of raising a move against the old one.
            getTwoTouch = false;
            disBtwTouch = 0.0f;
            twoTouchMidPos = {0.0f, 0.0f};
            RaiseEvent(TouchType::TwoTouchBegin, {0.0f, 0.0f}, 0.0f);
        }
        const float d = screenDistance(t0.position, t1.position);
        if (isDown(t0.phase) || isDown(t1.phase)) {
            if (getTwoTouch) {
                // Positive as the fingers part: a distance of 0.30 followed by 0.35 sends 0.05.
                // The midpoint stays where the pinch began.
                const float delta = d - disBtwTouch;
                if (delta != 0.0f) RaiseEvent(TouchType::TwoTouchMoved, {0.0f, 0.0f}, delta);
            } else {
                getTwoTouch = true;
                twoTouchMidPos = {(t0.position.x + t1.position.x) * 0.5f,
                                  (t0.position.y + t1.position.y) * 0.5f};
            }
            disBtwTouch = d;
        } else {
            // getTwoTouch stays set: the next frame with one finger or none ends it once more.
            RaiseEvent(TouchType::TwoTouchEnd, {0.0f, 0.0f}, 0.0f);
        }
    }
}

void TouchManager::mousePath() {
    const plat::Input& input = platform().input();
    const plat::Vec2 mouse = input.mousePosition();
    const float wheel = input.mouseScrollDelta().y;
    // The wheel plays the part of a pinch: its delta goes out as the distance change, in wheel
    // units and not as a share of the screen.
    if (wheel != 0.0f) {
        RaiseEvent(TouchType::TwoTouchMoved, {0.0f, 0.0f}, wheel);
        twoTouchMidPos = mouse;
        hasMouseWheeled = true;
    } else if (isMouseDown && hasMouseWheeled) {
        hasMouseWheeled = false;
        RaiseEvent(TouchType::TwoTouchEnd, {0.0f, 0.0f}, 0.0f);
    }
    if (input.mouseButtonDown(plat::MouseButton::Left)) {
        touchStartPos = mouse;
        RaiseEvent(TouchType::OneTouchBegin, mouse, 0.0f);
        isMouseDown = true;
    } else if (input.mouseButtonUp(plat::MouseButton::Left)) {
        touchStartPos = mouse;
        RaiseEvent(TouchType::OneTouchEnd, mouse, 0.0f);
        isMouseDown = false;
    } else if (input.mouseButton(plat::MouseButton::Left) && isMouseDown) {
        const float dx = mouse.x - touchStartPos.x;
        const float dy = mouse.y - touchStartPos.y;
        // touchStartPos follows the mouse with each move, so this measures the step since the last
        // event, not since the press. A step under 0.00001 px counts as still.
        if (dx * dx + dy * dy < 1e-10f) return;
        // The event carries the point before the step: a drag from x = 100 to 110 reports 100, and
        // the next move reports 110.
        const plat::Vec2 previous = touchStartPos;
        touchStartPos = mouse;
        RaiseEvent(TouchType::OneTouchMove, previous, 0.0f);
    }
}

}  // namespace m3
