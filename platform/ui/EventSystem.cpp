/*
 * Turns touches or the mouse into events on nodes, once per process() call. The state of a pointer
 * lives in pointers_ under its finger id, or under -1 for the mouse, and carries over between
 * frames. For a pointer, the position is updated first, then press(), move() or release() raycasts
 * the UI's shared draw list, updates the hovered chain and sends events. press() stores the press
 * and drag targets that move() and release() rely on. Handlers may disable the system while it is
 * walking its pointers, so dropping them waits until the walk ends.
 */
#include "platform/ui/EventSystem.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <utility>

namespace m3::plat {

namespace {
const GraphicRaycaster* raycasterOf(const Canvas* canvas) {  // the first enabled one
    if (!canvas) return nullptr;
    const Node& n = canvas->node();
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        if (const auto* r = castTo<GraphicRaycaster>(&c); r && r->enabled()) return r;
    }
    return nullptr;
}
// Mirrored on exactly one of the two axes: scale (-1, 1) gives a negative product, while (-1, -1)
// gives a positive one and counts as a half turn.
bool reversed(const Node& n) {
    const Vec3 s = n.transform().lossyScale();
    return s.x * s.y < 0.0f;
}
}  // namespace

void EventSystem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Presses in progress end without events; a handler that disables mid-walk still holds one.
    if (!enabled_) {
        if (processing_) {
            // process() empties the map after its walk, even if a handler enables the system again
            // before that.
            clearPending_ = true;
        } else {
            pointers_.clear();
        }
    }
}

// Selecting the current node again sends nothing. While Deselect runs, selected() still gives the
// old node; by the time Select runs it gives the new one.
void EventSystem::setSelected(Node* node) {
    PointerEventData data;
    if (Node* old = selected_.get(); old != node) {
        if (old) Events::execute(old, data, EventKind::Deselect);
        selected_ = node ? Ref<Node>(*node) : Ref<Node>();
        if (node) Events::execute(node, data, EventKind::Select);
    }
}

std::vector<Node*> EventSystem::raycastAll(Vec2 screenPoint) {
    std::vector<Node*> hits;
    raycastAll(screenPoint, hits);
    return hits;
}

void EventSystem::raycastAll(Vec2 screenPoint, std::vector<Node*>& hits) {
    hits.clear();
    // Holding the shared pointer keeps this list alive for the whole walk, even if the UI system
    // moves on to another.
    const std::shared_ptr<const std::vector<DrawEntry>> list = platform_.ui().drawList();
    const CameraView view = Camera::mainView(platform_);
    // Entries of one canvas sit together: its raycaster is looked up once per run.
    const Canvas* lastCanvas = nullptr;
    // Starts false together with a null lastCanvas, so a leading entry without a canvas is skipped
    // without a lookup.
    bool hittable = false;
    bool skipReversed = false;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        const Graphic* g = it->graphic;
        // The entry's own fields first: most entries miss, and reading less of them is faster.
        if (!g || !it->blocksRaycasts || !it->rect || !it->bounds.contains(screenPoint)) continue;
        if (it->clip && !it->clip->contains(screenPoint)) continue;
        if (!g->raycastTarget()) continue;
        if (it->canvas != lastCanvas) {
            lastCanvas = it->canvas;
            // A graphic counts when an enabled raycaster is on its canvas; the first raycaster
            // there says whether reversed graphics are left out.
            hittable = raycasterOf(it->canvas) != nullptr;
            const GraphicRaycaster* first =
                hittable ? it->canvas->node().getComponent<GraphicRaycaster>() : nullptr;
            skipReversed = first && first->ignoreReversedGraphics();
        }
        if (!hittable) continue;
        // bounds is just the box around the corners; a rotated rect leaves parts of that box
        // empty, so the exact test follows once the cheaper ones have passed.
        if (!placedEntryContains(view, *it, screenPoint)) continue;
        if (!g->isActiveAndEnabled()) continue;
        if (skipReversed && reversed(g->node())) continue;
        hits.push_back(&g->node());
    }
}

// Compares the chain from the hit up to its root with the previous one and notifies the
// difference. Going from child B to child C of the same parent, B gets an exit and C an enter,
// while the parent gets neither. A null hit makes an empty chain, so everything hovered is left.
void EventSystem::hover(PointerEventData& data, Node* hit) {
    std::vector<Ref<Node>> chain;
    for (Node* n = hit; n; n = n->parent()) chain.emplace_back(*n);
    auto contains = [](const std::vector<Ref<Node>>& list, const Ref<Node>& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    const std::vector<Ref<Node>> old = data.hovered;
    for (const Ref<Node>& r : old) {
        if (!contains(chain, r)) Events::execute(r.get(), data, EventKind::PointerExit);
    }
    data.hovered = chain;
    data.pointerEnter = hit ? Ref<Node>(*hit) : Ref<Node>();
    // Enters run from the root down to the hit, the reverse of the exits, so a parent is entered
    // before its child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!contains(old, *it)) Events::execute(it->get(), data, EventKind::PointerEnter);
    }
}

void EventSystem::press(PointerEventData& data) {
    const std::vector<Node*> hits = raycastAll(data.position);
    Node* hit = hits.empty() ? nullptr : hits.front();
    data.pointerCurrentRaycast = hit ? Ref<Node>(*hit) : Ref<Node>();
    // Hover is updated before the press events, so a finger that has just landed sends its enters
    // before pointerDown.
    hover(data, hit);
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    data.delta = {};
    // A node that handles BeginDrag but not Drag can still become the drag target, though only
    // when no Drag handler is found upward.
    Node* drag = Events::handlerUpward(hit, EventKind::Drag);
    if (!drag) drag = Events::handlerUpward(hit, EventKind::BeginDrag);
    data.pointerDrag = drag ? Ref<Node>(*drag) : Ref<Node>();
    if (drag) Events::execute(drag, data, EventKind::InitializePotentialDrag);
    Node* pressed = Events::executeUpward(hit, data, EventKind::PointerDown);
    if (!pressed) pressed = Events::handlerUpward(hit, EventKind::PointerClick);
    data.pointerPress = pressed ? Ref<Node>(*pressed) : Ref<Node>();
    // Keeps the top hit itself, while pointerPress may be one of its ancestors.
    data.rawPointerPress = data.pointerCurrentRaycast;
}

void EventSystem::move(PointerEventData& data) {
    const std::vector<Node*> hits = raycastAll(data.position);
    Node* hit = hits.empty() ? nullptr : hits.front();
    data.pointerCurrentRaycast = hit ? Ref<Node>(*hit) : Ref<Node>();
    hover(data, hit);
    Node* drag = data.pointerDrag.get();
    // Without a drag target a move only updates the hover, and the press stays eligible for a
    // click however far the pointer travels.
    if (!drag) return;
    const bool moving = data.delta.x != 0.0f || data.delta.y != 0.0f;
    // Measured from the press position, not per frame: an offset of (6, 8) has length 10 and
    // starts the drag. The Drag below can follow in the same frame.
    if (!data.dragging && (data.position - data.pressPosition).length() >= kDragThreshold) {
        Events::execute(drag, data, EventKind::BeginDrag);
        data.dragging = true;
    }
    if (data.dragging && moving) {
        // A button inside a dragged list loses its press here. Emptying pointerPress makes this
        // happen once and keeps release() from sending a second pointerUp. When the press target
        // is the drag target itself, the press stays and may still end in a click.
        if (Node* press = data.pointerPress.get(); press && press != drag) {
            Events::execute(press, data, EventKind::PointerUp);
            data.eligibleForClick = false;
            data.pointerPress = {};
            data.rawPointerPress = {};
        }
        // The reference is read again because the handlers run above may have destroyed the node.
        Events::execute(data.pointerDrag.get(), data, EventKind::Drag);
    }
}

void EventSystem::release(PointerEventData& data) {
    const std::vector<Node*> hits = raycastAll(data.position);
    Node* hit = hits.empty() ? nullptr : hits.front();
    data.pointerCurrentRaycast = hit ? Ref<Node>(*hit) : Ref<Node>();
    Node* press = data.pointerPress.get();
    if (press) Events::execute(press, data, EventKind::PointerUp);
    Node* clickHandler = Events::handlerUpward(hit, EventKind::PointerClick);
    // Click and drop exclude each other. The click handler is looked up from what is under the
    // pointer now, so letting go elsewhere gives no click.
    if (press && press == clickHandler && data.eligibleForClick) {
        Events::execute(press, data, EventKind::PointerClick);
    } else if (data.dragging && data.pointerDrag.alive()) {
        Events::executeUpward(hit, data, EventKind::Drop);
    }
    // Comes after the drop, so drop handlers run while the drag is still marked as going on. The
    // target is checked again because a handler may have destroyed it.
    if (data.dragging && data.pointerDrag.alive())
        Events::execute(data.pointerDrag.get(), data, EventKind::EndDrag);
    // The mouse keeps its entry between presses, so the press state has to be reset here.
    data.eligibleForClick = false;
    data.pointerPress = {};
    data.rawPointerPress = {};
    data.pointerDrag = {};
    data.dragging = false;
}

void EventSystem::processTouches() {
    const Input& input = platform_.input();
    std::vector<int> seen;
    for (std::size_t i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.touch(i);
        seen.push_back(t.fingerId);
        // Creates the entry when the finger is first seen; the map keeps this reference valid
        // while others are added.
        PointerEventData& data = pointers_[t.fingerId];
        data.pointerId = t.fingerId;
        data.delta = t.position - data.position;
        data.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began:
                // A new entry has no earlier position, so the difference computed above is
                // meaningless on the first touch.
                data.delta = {};
                press(data);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: move(data); break;
            // A canceled touch ends like a lifted one, pointerUp included, but can no longer
            // click.
            case TouchPhase::Canceled: data.eligibleForClick = false; [[fallthrough]];
            case TouchPhase::Ended:
                release(data);
                // A lifted finger hovers over nothing, so the chain gets its exits before the
                // entry goes. data is invalid after the erase.
                hover(data, nullptr);
                pointers_.erase(t.fingerId);
                break;
        }
        if (!enabled_) return;  // a handler blocked input: no further events this frame
    }
    // Drops fingers that vanished without an Ended or Canceled phase, sending no events. The
    // mouse's key of -1 is spared.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first >= 0 && std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::processMouse() {
    const Input& input = platform_.input();
    PointerEventData& data = pointers_[-1];
    data.pointerId = -1;
    data.delta = input.mousePosition() - data.position;
    data.position = input.mousePosition();
    if (input.mouseButtonDown(MouseButton::Left)) {
        data.delta = {};
        press(data);
        mouseHeld_ = true;
    } else if (input.mouseButtonUp(MouseButton::Left) && mouseHeld_) {
        release(data);
        mouseHeld_ = false;
        // The cursor stays after a release, unlike a finger, and the release handlers may have
        // changed what lies under it, so the hover is worked out afresh.
        const std::vector<Node*> hits = raycastAll(data.position);
        hover(data, hits.empty() ? nullptr : hits.front());
    } else {
        // Runs on idle frames too, so hover follows UI that moves under a resting cursor.
        move(data);
    }
    const Vec2 wheel = input.mouseScrollDelta();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        // Set just for the Scroll event and zeroed after it, so later events of this pointer carry
        // no stale wheel movement.
        data.scrollDelta = wheel;
        const std::vector<Node*> hits = raycastAll(data.position);
        Events::executeUpward(hits.empty() ? nullptr : hits.front(), data, EventKind::Scroll);
        data.scrollDelta = {};
    }
}

void EventSystem::process() {
    if (!enabled_) return;
    processing_ = true;
    if (platform_.app().profile() == DeviceProfile::Android) {
        processTouches();
    } else {
        processMouse();
    }
    processing_ = false;
    // Carries out the clear that setEnabled() put off, now that no handler or method holds an
    // entry.
    if (std::exchange(clearPending_, false)) pointers_.clear();
}

}  // namespace m3::plat
