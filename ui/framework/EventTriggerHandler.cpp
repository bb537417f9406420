/*
 * Reports each event to a callback and to the trigger's delegates, then forwards the pointer kinds
 * to nodes below. The overrides differ in the kind, name and callback they give to handle, which
 * does the shared work and calls PassEvent for the forwarding. Between events PassEvent remembers
 * the last scroll view, the last button and whether a drag runs. A drag counts as running only if
 * an earlier event, such as the press, has already found the scroll view.
 */
#include "ui/framework/EventTriggerHandler.h"

#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace m3 {

using plat::EventKind;
using plat::PointerEventData;

void EventTriggerHandler::handle(PointerEventData& d, EventKind kind, std::string_view name, const Handler& h,
                                 bool pointer) {
    // The test comes first so that no string is built for each drag event while logging is off.
    if (LogUtil::CanShowLog()) LogUtil::Log("EventTriggerHandler--" + std::string(name));
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (h) h(d);
    run(kind, d);
    if (pointer) PassEvent(d, kind);
}

void EventTriggerHandler::onPointerEnter(PointerEventData& d) {
    handle(d, EventKind::PointerEnter, "OnPointerEnter", HandleOnPointerEnter, true);
}
void EventTriggerHandler::onPointerExit(PointerEventData& d) {
    handle(d, EventKind::PointerExit, "OnPointerExit", HandleOnPointerExit, true);
}
void EventTriggerHandler::onDrag(PointerEventData& d) {
    handle(d, EventKind::Drag, "OnDrag", HandleOnDrag, true);
}
void EventTriggerHandler::onDrop(PointerEventData& d) {
    handle(d, EventKind::Drop, "OnDrop", HandleOnDrop, true);
}
void EventTriggerHandler::onPointerDown(PointerEventData& d) {
    handle(d, EventKind::PointerDown, "OnPointerDown", HandleOnPointerDown, true);
}
void EventTriggerHandler::onPointerUp(PointerEventData& d) {
    handle(d, EventKind::PointerUp, "OnPointerUp", HandleOnPointerUp, true);
}
void EventTriggerHandler::onPointerClick(PointerEventData& d) {
    // Runs ahead of the log line and HandleOnPointerClick, whether or not the latter is set.
    if (HandleOnScreenClick) HandleOnScreenClick(d);
    handle(d, EventKind::PointerClick, "OnPointerClick", HandleOnPointerClick, true);
}
// Passing false keeps the selection kinds here: they reach the callback and the delegates but not
// PassEvent.
void EventTriggerHandler::onSelect(PointerEventData& d) {
    handle(d, EventKind::Select, "OnSelect", HandleOnSelect, false);
}
void EventTriggerHandler::onDeselect(PointerEventData& d) {
    handle(d, EventKind::Deselect, "OnDeselect", HandleOnDeselect, false);
}
void EventTriggerHandler::onScroll(PointerEventData& d) {
    handle(d, EventKind::Scroll, "OnScroll", HandleOnScroll, true);
}
void EventTriggerHandler::onInitializePotentialDrag(PointerEventData& d) {
    handle(d, EventKind::InitializePotentialDrag, "OnInitializePotentialDrag",
           HandleOnInitializePotentialDrag, true);
}
void EventTriggerHandler::onBeginDrag(PointerEventData& d) {
    handle(d, EventKind::BeginDrag, "OnBeginDrag", HandleOnBeginDrag, true);
}
void EventTriggerHandler::onEndDrag(PointerEventData& d) {
    handle(d, EventKind::EndDrag, "OnEndDrag", HandleOnEndDrag, true);
}

// Works in two stages: the remembered scroll view is served first, then, unless a drag runs, the
// first fitting node under the pointer and its parents.
void EventTriggerHandler::PassEvent(PointerEventData& d, EventKind kind) {
    plat::EventSystem* events = platform().ui().eventSystem().current();
    if (!events) return;
    // Holds the scroll view served in the first stage, so that the walk up the parents does not
    // send it the same event twice.
    const plat::ScrollRect* served = nullptr;
    if (plat::ScrollRect* owner = dragScrollRect_.get()) {
        plat::Events::execute(&owner->node(), d, kind);
        served = owner;
        if (kind == EventKind::EndDrag) {
            // The owner is forgotten with the end of the drag; a later event has to find a scroll
            // view again.
            dragScrollRect_ = {};
            isDragging_ = false;
            return;
        }
        if (kind == EventKind::BeginDrag) {
            isDragging_ = true;
            if (plat::Selectable* button = selectable_.get()) {
                // The scroll view takes over the pointer, so the remembered button is told that
                // the pointer has left it.
                plat::Events::execute(&button->node(), d, EventKind::PointerExit);
            }
        }
        if (isDragging_) return;
    }
    const plat::Node* own = d.pointerCurrentRaycast.get();
    for (plat::Node* hit : events->raycastAll(d.position)) {
        const plat::Graphic* graphic = hit->getComponent<plat::Graphic>();
        // Leaves out the node the event itself names as hit, and nodes whose graphic is missing or
        // is no raycast target.
        if (hit == own || !graphic || !graphic->raycastTarget()) continue;
        plat::Events::execute(hit, d, kind);
        plat::Selectable* ownButton = hit->getComponent<plat::Selectable>();
        if (ownButton) selectable_ = plat::Ref<plat::Selectable>(*ownButton);
        // A button on the hit node has just had the event; true here keeps the walk from also
        // sending it to a button further up.
        bool buttonFound = ownButton != nullptr;
        // The hit node may itself be the scroll view: it has had the event.
        if (plat::ScrollRect* s = hit->getComponent<plat::ScrollRect>()) {
            dragScrollRect_ = plat::Ref<plat::ScrollRect>(*s);
            return;
        }
        // For a label in a button in a scroll view, the label has had the event as the hit, the
        // button gets it as the nearest selectable, and the scroll view gets it unless it was
        // served above. The walk ends there, so outer scroll views get nothing.
        for (plat::Node* n = hit->parent(); n; n = n->parent()) {
            bool sent = false;
            if (!buttonFound) {
                if (plat::Selectable* button = n->getComponent<plat::Selectable>()) {
                    selectable_ = plat::Ref<plat::Selectable>(*button);
                    buttonFound = true;
                    plat::Events::execute(n, d, kind);
                    sent = true;
                }
            }
            if (plat::ScrollRect* s = n->getComponent<plat::ScrollRect>()) {
                // The owner has had this event already: once is enough.
                if (!sent && s != served) plat::Events::execute(n, d, kind);
                dragScrollRect_ = plat::Ref<plat::ScrollRect>(*s);
                break;
            }
        }
        // Only the first accepted hit is served; nodes further below are not tried.
        return;
    }
}

}  // namespace m3
