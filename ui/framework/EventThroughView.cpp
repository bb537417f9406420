/*
 * Relays pointer events from a transparent layer to what lies under it. Each pointer handler ends
 * in PassEvent, which raycasts for a target, runs the hooks and then sends the event either to
 * that fresh target or to a node remembered from an earlier event. Two references carry this
 * state: a press sets curDownGO_ for the release and the click, and the begin of a drag sets
 * dragGO_ for its moves and its end.
 */
#include "ui/framework/EventThroughView.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace m3 {

namespace {
plat::EventKind kindOf(EventThroughView::EventType type) {
    using T = EventThroughView::EventType;
    using K = plat::EventKind;
    switch (type) {
        case T::OnPointerDown: return K::PointerDown;
        case T::OnPointerUp: return K::PointerUp;
        case T::OnPointerClick: return K::PointerClick;
        case T::OnScroll: return K::Scroll;
        case T::OnInitializePotentialDrag: return K::InitializePotentialDrag;
        case T::OnBeginDrag: return K::BeginDrag;
        case T::OnDrag: return K::Drag;
        case T::OnEndDrag: return K::EndDrag;
        case T::OnDrop: return K::Drop;
    }
    // Reached only by a value outside the enumeration, since the switch covers all nine.
    return K::PointerDown;
}

void send(const plat::Ref<plat::Node>& target, plat::PointerEventData& data, plat::EventKind kind) {
    if (plat::Node* n = target.get()) plat::Events::execute(n, data, kind);
}
}  // namespace

// The same nine kinds that kindOf maps; a new kind needs an entry in both and an override that
// calls PassEvent.
uint32_t EventThroughView::handledEvents() const {
    using K = plat::EventKind;
    return K::PointerDown | K::PointerUp | K::PointerClick | K::Scroll | K::InitializePotentialDrag |
           K::BeginDrag | K::Drag | K::EndDrag | K::Drop;
}

plat::Node* EventThroughView::GetEventTarget(plat::PointerEventData& data, EventType kind) const {
    plat::EventSystem* events = platform().ui().eventSystem().current();
    if (!events) return nullptr;
    for (plat::Node* hit : events->raycastAll(data.position)) {
        // Without this skip the top hit could be this very layer, and PassEvent would be sent its
        // own event again.
        if (hit->getComponent<EventThroughView>()) continue;
        plat::Node* handler = plat::Events::handlerUpward(hit, kindOf(kind));
        return handler ? handler : hit;
    }
    return nullptr;
}

void EventThroughView::PassEvent(plat::PointerEventData& data, EventType kind) {
    // The end of a drag finds its target as a drag does.
    plat::Node* target = GetEventTarget(data, kind == EventType::OnEndDrag ? EventType::OnDrag : kind);
    // The target may be null here, when nothing lies below, so a hook must check it.
    if (kind == EventType::OnPointerClick && PointerClickBefore && !PointerClickBefore(target, data)) return;
    if (!Active) return;
    switch (kind) {
        case EventType::OnPointerDown:
            if (target) plat::Events::execute(target, data, plat::EventKind::PointerDown);
            // A press on nothing clears the reference, so the next release does not reach the node
            // of an older press.
            curDownGO_ = target ? plat::Ref<plat::Node>(*target) : plat::Ref<plat::Node>();
            break;
        // The release keeps curDownGO_, because the click that follows compares its target with
        // it.
        case EventType::OnPointerUp: send(curDownGO_, data, plat::EventKind::PointerUp); break;
        case EventType::OnPointerClick:
            // Press and click are looked up separately, each by its own kind, so the click goes
            // through only if both lookups end at the same node.
            if (curDownGO_.get() == target && target && !dragGO_.alive())
                plat::Events::execute(target, data, plat::EventKind::PointerClick);
            curDownGO_ = {};
            if (PointerClickAfter) PointerClickAfter(target, data);
            break;
        case EventType::OnBeginDrag:
            // A second begin changes nothing while the node of the first drag lives, so one node
            // gets the whole drag.
            if (dragGO_.alive()) break;
            if (target) plat::Events::execute(target, data, plat::EventKind::BeginDrag);
            dragGO_ = target ? plat::Ref<plat::Node>(*target) : plat::Ref<plat::Node>();
            break;
        case EventType::OnDrag: send(dragGO_, data, plat::EventKind::Drag); break;
        case EventType::OnEndDrag:
            if (PointerDragEndBefore && !PointerDragEndBefore(target, data)) return;
            // The event goes to the node that took the begin, while the hooks are given the node
            // now under the pointer.
            send(dragGO_, data, plat::EventKind::EndDrag);
            if (PointerDragEndAfter) PointerDragEndAfter(target, data);
            // Cleared last, so the after hook can still read DragGo; from here IsDraging is false
            // and clicks pass again.
            dragGO_ = {};
            break;
        case EventType::OnScroll:
        case EventType::OnInitializePotentialDrag:
        case EventType::OnDrop:
            if (target) plat::Events::execute(target, data, kindOf(kind));
            break;
    }
}

}  // namespace m3
