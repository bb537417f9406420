#pragma once

// Pointer events: PointerEventData is one pointer's state; PointerHandler is the interface a
// component implements for the kinds it answers (its mask); Events sends one kind to one object
// or finds the nearest object upward that handles a kind.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

namespace m3::plat {

class Node;

enum class EventKind : uint32_t {
    PointerDown = 1u << 0,
    PointerUp = 1u << 1,
    PointerClick = 1u << 2,
    InitializePotentialDrag = 1u << 3,
    BeginDrag = 1u << 4,
    Drag = 1u << 5,
    EndDrag = 1u << 6,
    Drop = 1u << 7,
    Scroll = 1u << 8,
    PointerEnter = 1u << 9,
    PointerExit = 1u << 10,
    Select = 1u << 11,
    Deselect = 1u << 12,
};
constexpr uint32_t operator|(EventKind a, EventKind b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr uint32_t operator|(uint32_t a, EventKind b) {
    return a | static_cast<uint32_t>(b);
}

struct PointerEventData {
    int pointerId = 0;  // finger id, or -1 for the left mouse button
    Vec2 position;      // screen pixels
    Vec2 delta;         // since the last frame
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Ref<Node> pointerEnter;     // the object under the pointer
    Ref<Node> pointerPress;     // the object that took the press (may click)
    Ref<Node> rawPointerPress;  // the object first hit at the press
    Ref<Node> pointerDrag;      // the object that takes drag events
    Ref<Node> pointerCurrentRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    std::vector<Ref<Node>> hovered;  // the enter chain, deepest first
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual uint32_t handledEvents() const = 0;  // a mask of EventKind

    virtual void onPointerDown(PointerEventData&) {}
    virtual void onPointerUp(PointerEventData&) {}
    virtual void onPointerClick(PointerEventData&) {}
    virtual void onInitializePotentialDrag(PointerEventData&) {}
    virtual void onBeginDrag(PointerEventData&) {}
    virtual void onDrag(PointerEventData&) {}
    virtual void onEndDrag(PointerEventData&) {}
    virtual void onDrop(PointerEventData&) {}
    virtual void onScroll(PointerEventData&) {}
    virtual void onPointerEnter(PointerEventData&) {}
    virtual void onPointerExit(PointerEventData&) {}
    virtual void onSelect(PointerEventData&) {}
    virtual void onDeselect(PointerEventData&) {}
};

namespace Events {
// Sends kind to every enabled handler on node itself; true when one took it.
bool execute(Node* node, PointerEventData& data, EventKind kind);
// The nearest object from node upward with an enabled handler of kind, or null.
Node* handlerUpward(Node* node, EventKind kind);
// execute() on handlerUpward(); the object that took it, or null.
Node* executeUpward(Node* node, PointerEventData& data, EventKind kind);
}  // namespace Events

}  // namespace m3::plat
