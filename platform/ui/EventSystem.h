#pragma once

// EventSystem: turns the frame's pointer input into pointer events on UI objects (phase 5).
// enabled false blocks all interaction: current() is null, no events are sent and pointers in
// progress are dropped without events.
//
// Per pointer (touches under the touch profile, the left mouse button under the desktop one):
//   press    initializePotentialDrag to the drag handler; pointerDown to the nearest down handler
//            upward from the top hit, else the click handler there becomes the press target
//   move     enter/exit follow the hovered chain; past 10 screen pixels from the press,
//            beginDrag, then drag on every moving frame; a drag target other than the press
//            target cancels the press (pointerUp, no click)
//   release  pointerUp; click when the click handler under the pointer is the still-eligible
//            press target; drop to the drop handler under the pointer when dragging; endDrag
// The wheel sends scroll to the scroll handler under the mouse.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/PointerHandler.h"

#include <map>
#include <vector>

namespace m3::plat {

class Services;

class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // screen pixels

    explicit EventSystem(Services& platform) : platform_(platform) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    EventSystem* current() { return enabled_ ? this : nullptr; }

    // Objects of every hittable graphic under the screen point, front to back.
    std::vector<Node*> raycastAll(Vec2 screenPoint);
    // The same into hits (cleared first), reusing its storage: a frame that asks every time
    // allocates nothing once the buffer has grown.
    void raycastAll(Vec2 screenPoint, std::vector<Node*>& hits);
    bool isPointerOverUI(Vec2 screenPoint) { return !raycastAll(screenPoint).empty(); }
    Node* selected() const { return selected_.get(); }
    void setSelected(Node* node);

    void process();  // phase 5 only

private:
    void press(PointerEventData& data);
    void move(PointerEventData& data);
    void release(PointerEventData& data);
    void hover(PointerEventData& data, Node* hit);
    void processTouches();
    void processMouse();

    Services& platform_;
    bool enabled_ = true;
    Ref<Node> selected_;
    std::map<int, PointerEventData> pointers_;
    bool mouseHeld_ = false;
    bool processing_ = false;
    bool clearPending_ = false;  // disabled by a handler during process()
};

}  // namespace m3::plat
