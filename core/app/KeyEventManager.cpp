/*
 * Converts the frame's input state into callback lists. update picks the touch or the pointer
 * path, and both feed the same Move, Release and EndDrag, so drag and tap logic exists once for
 * both kinds of device. lastPosition_ is the point the next movement is measured from, and
 * dragging_ tells whether listeners are still owed an end of drag. A press has to set
 * lastPosition_ before Move runs, or the first movement would be measured from a stale point.
 */
#include "core/app/KeyEventManager.h"

#include "core/app/GameManager.h"
#include "core/app/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/GraphicRaycaster.h"

#include <cmath>
#include <string>

namespace m3 {

namespace {
// Both coordinates within a millionth of zero count as no movement.
bool isZero(plat::Vec2 v) {
    return std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f;
}
}  // namespace

// The arguments go to runGuarded after the failure handler, and name serves only to label the log
// line.
template <class... A>
void KeyEventManager::Raise(plat::CallbackList<A...>& list, const char* name, A... args) {
    list.runGuarded(
        [&](std::string_view what) {
            platform().log().error(std::string("KeyEventManager ") + name +
                                   ": a callback failed: " + std::string(what));
        },
        args...);
}

void KeyEventManager::update() {
    if (platform().app().isMobileDevice()) {
        TouchPath();
    } else {
        PointerPath();
    }
}

void KeyEventManager::TouchPath() {
    const plat::Input& input = platform().input();
    if (input.touchCount() > 0) {
        const plat::Touch& touch = input.touch(0);
        switch (touch.phase) {
            case plat::TouchPhase::Began: lastPosition_ = touch.position; break;
            case plat::TouchPhase::Moved: Move(touch.position); break;
            case plat::TouchPhase::Ended: Release(); break;
            case plat::TouchPhase::Canceled:
                // The system took the touch: a running drag ends, but nothing was tapped.
                lastPosition_ = {};
                if (dragging_) EndDrag(touch.position);
                break;
            case plat::TouchPhase::Stationary: break;
        }
    }
    if (input.keyDown(plat::Key::Escape) || input.keyDown(plat::Key::Home)) {
        Raise(systemBack_, "HandleSystemBack");
        Raise(screenClick_, "HandleOnScreenClick");
    }
}

void KeyEventManager::PointerPath() {
    const plat::Input& input = platform().input();
    // Recorded before the held test below, so on the frame of the press Move sees a zero movement
    // and begins no drag.
    if (input.mouseButtonDown(plat::MouseButton::Left)) lastPosition_ = input.mousePosition();
    if (input.mouseButton(plat::MouseButton::Left)) Move(input.mousePosition());
    if (input.mouseButtonUp(plat::MouseButton::Left)) Release();
    if (input.keyDown(plat::Key::Backspace)) Raise(systemBack_, "HandleSystemBack");
}

// Movement is previous minus current: going from (100, 50) to (110, 50) hands listeners (-10, 0).
// The movement that begins a drag is also reported through HandleOnDrag in the same call, so it is
// not lost.
void KeyEventManager::Move(plat::Vec2 current) {
    const plat::Vec2 movement = lastPosition_ - current;
    if (!isZero(movement)) {
        if (!dragging_) {
            dragging_ = true;
            Raise(beginDrag_, "HandleOnBeginDrag", HitObject(current));
        }
        Raise(drag_, "HandleOnDrag", movement);
    }
    lastPosition_ = current;
}

// Releases at 1.00, 1.15, 1.30 and 1.45 s count 1, 2, 3, 4: the second raises the double click and
// the fourth the quadra click, while a fifth quick one raises neither. A gap of 0.25 s starts a
// new series at 1.
void KeyEventManager::Release() {
    const float now = static_cast<float>(platform().time().realtimeSinceStartup());
    const int n = quickTapCount_ + 1;
    if (now - lastReleaseTime_ <= CLICK_TIME_INTERVAL) {
        quickTapCount_ = n;
        if (n == 2) Raise(doubleClick_, "HandleOnDoubleClick");
        if (n == 4) Raise(quadraClick_, "HandleOnQuadraClick");
    } else {
        quickTapCount_ = 1;
    }
    lastReleaseTime_ = now;
    const plat::Vec2 position = CurrentPosition();
    lastPosition_ = {};
    if (dragging_) EndDrag(position);
    Raise(screenClick_, "HandleOnScreenClick");
}

// The flag falls before the listeners run, and callers test it first, so one begun drag gets one
// end.
void KeyEventManager::EndDrag(plat::Vec2 position) {
    dragging_ = false;
    Raise(endDrag_, "HandleOnEndDrag", HitObject(position));
}

plat::Vec2 KeyEventManager::CurrentPosition() const {
    const plat::Input& input = platform().input();
    if (platform().app().isMobileDevice())
        return input.touchCount() > 0 ? input.touch(0).position : plat::Vec2{};
    return input.mousePosition();
}

plat::Node* KeyEventManager::HitObject(plat::Vec2 position) const {
    if (!platform().ui().eventSystem().current()) return nullptr;  // interaction blocked
    const GameManager* manager = GameManager::instance();
    WindowHandler* windows = manager ? manager->Window() : nullptr;
    if (!windows) return nullptr;
    const WindowInfo* window = windows->GetCurrentWindow();
    plat::Node* windowObject = window ? window->WindowObj.get() : nullptr;
    if (!windowObject) return nullptr;
    const plat::GraphicRaycaster* raycaster = windowObject->getComponent<plat::GraphicRaycaster>();
    return raycaster ? raycaster->raycast(position) : nullptr;
}

}  // namespace m3
