#pragma once

// ScriptedInput: a test's hands. It queues the events a real device would send; Input's one-change-
// per-frame rule spreads them over frames (tap() shows as pressed in the next frame and released in
// the one after).

#include "platform/input/Input.h"

namespace m3::plat {

class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input_(input) {}

    // ---- Touches ----
    void press(Vec2 position, int fingerId = 0) {
        input_.queue(TouchEvent{fingerId, TouchPhase::Began, position});
    }
    void moveTo(Vec2 position, int fingerId = 0) {
        input_.queue(TouchEvent{fingerId, TouchPhase::Moved, position});
    }
    void release(Vec2 position, int fingerId = 0) {
        input_.queue(TouchEvent{fingerId, TouchPhase::Ended, position});
    }
    void cancel(Vec2 position, int fingerId = 0) {
        input_.queue(TouchEvent{fingerId, TouchPhase::Canceled, position});
    }
    void tap(Vec2 position, int fingerId = 0) {
        press(position, fingerId);
        release(position, fingerId);
    }

    // ---- Mouse ----
    void mouseMove(Vec2 position) { input_.queue(MouseMoveEvent{position}); }
    void mouseDown(MouseButton button = MouseButton::Left) { input_.queue(MouseButtonEvent{button, true}); }
    void mouseUp(MouseButton button = MouseButton::Left) { input_.queue(MouseButtonEvent{button, false}); }
    void click(Vec2 position, MouseButton button = MouseButton::Left) {
        mouseMove(position);
        mouseDown(button);
        mouseUp(button);
    }
    void wheel(Vec2 delta) { input_.queue(WheelEvent{delta}); }

    // ---- Keys ----
    void keyDown(Key key) { input_.queue(KeyEvent{key, true}); }
    void keyUp(Key key) { input_.queue(KeyEvent{key, false}); }
    void key(Key key) {  // a press and release: down one frame, up the next
        keyDown(key);
        keyUp(key);
    }
    void back() { key(Key::Escape); }  // the phone's back key

private:
    Input& input_;
};

}  // namespace m3::plat
