/*
 * Turns queued events into the state that the game reads for one frame. pump() first clears what
 * belonged to the last frame, then hands events to apply() in order until one is refused; that one
 * stays at the front of the queue. touchChanged_ and the down and up arrays record what has
 * already changed this frame, while held flags, the mouse position and unlifted touches carry
 * over.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace m3::plat {

namespace {
// Joins several lambdas into one object, so std::visit picks the one for the event's type; a type
// without a lambda fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

// The pointer leads into touches_, so it must not be kept past the next pump().
const Touch* Input::touchById(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::pump() {
    // Fingers lifted last frame are gone; the rest hold still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Deltas restart at zero because apply() adds each move to them.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    touchChanged_.clear();
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    wheel_ = {};

    while (!queued_.empty() && apply(queued_.front())) queued_.pop_front();
}

// True means the event is used up, whether it changed something or was ignored; pump() then
// removes it.
bool Input::apply(const InputEvent& event) {
    return std::visit(
        Overloaded{
            [&](const TouchEvent& e) {
                const bool changed =
                    std::find(touchChanged_.begin(), touchChanged_.end(), e.fingerId) != touchChanged_.end();
                Touch* t = findTouch(e.fingerId);
                switch (e.phase) {
                    case TouchPhase::Began:
                        // Tested before t: a finger lifted this frame is still in touches_, and
                        // its new press would otherwise be dropped as a repeat.
                        if (changed) return false;
                        if (t) return true;  // already down: a repeated press changes nothing
                        touches_.push_back({e.fingerId, TouchPhase::Began, e.position, {}});
                        touchChanged_.push_back(e.fingerId);
                        return true;
                    case TouchPhase::Moved:
                    case TouchPhase::Stationary:
                        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                            return !changed;  // a lifted finger moves next frame, if it is down again
                        }
                        // Pressed at x 10 and moved to 30 at once: this frame shows Began at 10,
                        // the next Moved at 30 with delta 20.
                        if (t->phase == TouchPhase::Began) return false;  // the press shows where it began
                        // Added before position is overwritten: moves from 10 to 14 to 20 give 4,
                        // then 10.
                        t->delta = t->delta + (e.position - t->position);
                        t->position = e.position;
                        t->phase = TouchPhase::Moved;
                        return true;
                    case TouchPhase::Ended:
                    case TouchPhase::Canceled:
                        // A press and release queued together show Began, then Ended one frame
                        // later; the following pump removes the touch. Moves are not listed in
                        // touchChanged_, so a move and a lift can share a frame.
                        if (changed) return false;
                        if (!t) return true;  // not down: nothing to lift
                        t->delta = t->delta + (e.position - t->position);
                        t->position = e.position;
                        t->phase = e.phase;
                        touchChanged_.push_back(e.fingerId);
                        return true;
                }
                return true;
            },
            [&](const MouseButtonEvent& e) {
                const std::size_t b = index(e.button);
                // Either edge blocks another, so press, release and press take three frames.
                if (mouseDown_[b] || mouseUp_[b]) return false;
                // Already in that state: dropped without a new edge.
                if (mouseHeld_[b] == e.down) return true;
                mouseHeld_[b] = e.down;
                (e.down ? mouseDown_ : mouseUp_)[b] = true;
                return true;
            },
            [&](const MouseMoveEvent& e) {
                // The last position in a frame wins. A move is never refused itself, but waits
                // behind an event that was.
                mousePosition_ = e.position;
                return true;
            },
            [&](const WheelEvent& e) {
                wheel_ = wheel_ + e.delta;
                return true;
            },
            [&](const KeyEvent& e) {
                // The enum value is the array position, so it must stay below kKeyCount.
                const std::size_t k = index(e.key);
                if (keyDown_[k] || keyUp_[k]) return false;
                if (keyHeld_[k] == e.down) return true;
                keyHeld_[k] = e.down;
                (e.down ? keyDown_ : keyUp_)[k] = true;
                return true;
            },
        },
        event);
}

}  // namespace m3::plat
