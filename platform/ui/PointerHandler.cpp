/*
 * Delivers a pointer event to the components of a node, or of the nearest ancestor that wants it.
 * handlersOn() picks the enabled handlers whose handledEvents() mask has the kind's bit, execute()
 * runs them in component order, and dispatch() turns the kind into the matching virtual call. The
 * handlers share one data object, so a change made by one is seen by the next.
 */
#include "platform/ui/PointerHandler.h"

#include "platform/scene/Node.h"

namespace m3::plat {

namespace {
void dispatch(PointerHandler& h, PointerEventData& d, EventKind kind) {
    switch (kind) {
        case EventKind::PointerDown: h.onPointerDown(d); break;
        case EventKind::PointerUp: h.onPointerUp(d); break;
        case EventKind::PointerClick: h.onPointerClick(d); break;
        case EventKind::InitializePotentialDrag: h.onInitializePotentialDrag(d); break;
        case EventKind::BeginDrag: h.onBeginDrag(d); break;
        case EventKind::Drag: h.onDrag(d); break;
        case EventKind::EndDrag: h.onEndDrag(d); break;
        case EventKind::Drop: h.onDrop(d); break;
        case EventKind::Scroll: h.onScroll(d); break;
        case EventKind::PointerEnter: h.onPointerEnter(d); break;
        case EventKind::PointerExit: h.onPointerExit(d); break;
        case EventKind::Select: h.onSelect(d); break;
        case EventKind::Deselect: h.onDeselect(d); break;
    }
}

std::vector<PointerHandler*> handlersOn(const Node& node, EventKind kind) {
    std::vector<PointerHandler*> found;
    for (Component* c : node.getComponents<Component>()) {
        auto* h = dynamic_cast<PointerHandler*>(c);
        // Kinds are tested as bits, so overriding a callback is not enough: a handler must also
        // report its kind in handledEvents().
        if (h && c->isActiveAndEnabled() && (h->handledEvents() & static_cast<uint32_t>(kind)) != 0) {
            found.push_back(h);
        }
    }
    return found;
}
}  // namespace

namespace Events {

bool execute(Node* node, PointerEventData& data, EventKind kind) {
    if (!node || node->isDestroying()) return false;
    const std::vector<PointerHandler*> handlers = handlersOn(*node, kind);
    // A handler may destroy others on the node: each is re-checked before it runs.
    std::vector<Ref<Component>> refs;
    for (PointerHandler* h : handlers) refs.emplace_back(*dynamic_cast<Component*>(h));
    for (const Ref<Component>& r : refs) {
        Component* c = r.get();
        // Covers handlers disabled, as well as destroyed, by one that ran before them.
        if (!c || !c->isActiveAndEnabled()) continue;
        dispatch(*dynamic_cast<PointerHandler*>(c), data, kind);
    }
    // Tells whether the node had handlers at the start, even if they were all skipped since.
    return !handlers.empty();
}

// Starts at the node itself, and gives null when nothing up to the root handles the kind.
Node* handlerUpward(Node* node, EventKind kind) {
    for (Node* n = node; n; n = n->parent()) {
        if (!n->isDestroying() && !handlersOn(*n, kind).empty()) return n;
    }
    return nullptr;
}

// The event stops at the first node that handles it; ancestors further up do not get it.
Node* executeUpward(Node* node, PointerEventData& data, EventKind kind) {
    Node* target = handlerUpward(node, kind);
    if (target) execute(target, data, kind);
    return target;
}

}  // namespace Events

}  // namespace m3::plat
