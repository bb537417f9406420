#pragma once

// Input: this frame's touches, mouse and keys. Sources (tests through ScriptedInput, later the SDL
// front end) queue events at any time between or during frames; the pump phase turns them into the
// frame's state, which stays fixed until the next pump. Screen pixels, origin bottom-left, y up.
//
// One change per finger, button or key per frame: a press and its release queued together show as
// pressed in one frame and released in the next, so no quick tap is lost; a finger that went down
// this frame moves from the next one, so its press keeps the place it began. Moves within a frame
// add up. The pump stops at the
// first event that would be a second change and keeps it and everything after it for the next
// frame, so events are never reordered.

#include "platform/base/Math.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

namespace m3::plat {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels
    Vec2 delta;     // moved since the last frame
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

// The keys the game reads. Escape is also the phone's back key.
enum class Key : uint8_t {
    Escape = 0,
    Home = 1,
    Backspace = 2,
    Enter = 3,
    LeftAlt = 4,
    S = 5,
    Q = 6,
    W = 7,
    E = 8
};

inline constexpr std::size_t kKeyCount = 9;
inline constexpr std::size_t kMouseButtonCount = 3;

// ---- Events a source queues ----
struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
    Vec2 position;
};
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
};
struct MouseMoveEvent {
    Vec2 position;
};
struct WheelEvent {
    Vec2 delta;  // notches; y up is away from the user
};
struct KeyEvent {
    Key key = Key::Escape;
    bool down = true;
};
using InputEvent = std::variant<TouchEvent, MouseButtonEvent, MouseMoveEvent, WheelEvent, KeyEvent>;

class Input {
public:
    void queue(InputEvent event) { queued_.push_back(event); }
    std::size_t queuedCount() const { return queued_.size(); }

    // ---- This frame ----
    std::size_t touchCount() const { return touches_.size(); }
    const Touch& touch(std::size_t index) const {
        return touches_.at(index);
    }  // in the order fingers went down
    const Touch* touchById(int fingerId) const;

    bool mouseButton(MouseButton b) const { return mouseHeld_[index(b)]; }      // held
    bool mouseButtonDown(MouseButton b) const { return mouseDown_[index(b)]; }  // went down this frame
    bool mouseButtonUp(MouseButton b) const { return mouseUp_[index(b)]; }      // went up this frame
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseScrollDelta() const { return wheel_; }

    bool key(Key k) const { return keyHeld_[index(k)]; }
    bool keyDown(Key k) const { return keyDown_[index(k)]; }
    bool keyUp(Key k) const { return keyUp_[index(k)]; }

    // ---- Frame loop only ----
    void pump();

private:
    static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    Touch* findTouch(int fingerId);
    bool apply(const InputEvent& event);  // false: a second change this frame, keep it for the next

    std::deque<InputEvent> queued_;
    std::vector<Touch> touches_;
    std::vector<int> touchChanged_;  // fingers that began or ended this frame
    bool mouseHeld_[kMouseButtonCount] = {};
    bool mouseDown_[kMouseButtonCount] = {};
    bool mouseUp_[kMouseButtonCount] = {};
    Vec2 mousePosition_;
    Vec2 wheel_;
    bool keyHeld_[kKeyCount] = {};
    bool keyDown_[kKeyCount] = {};
    bool keyUp_[kKeyCount] = {};
};

}  // namespace m3::plat
