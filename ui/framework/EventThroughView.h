#pragma once

// EventThroughView: a transparent layer that passes every pointer event to the first object
// beneath it that is not such a layer (the nearest object upward from that hit that handles the
// event, else the hit itself). The object that took the press gets the release and, when the
// pointer is still over it and no drag runs, the click; the object that took the begin of a drag
// gets the whole drag. Hooks around the click and the end of a drag may veto them (false).
// While Active is false the layer passes nothing (the before-click hook still runs).

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <functional>

namespace m3 {

class EventThroughView : public plat::Cloneable<EventThroughView>, public plat::PointerHandler {
public:
    enum class EventType : std::uint8_t {
        OnPointerDown = 0,
        OnPointerUp = 1,
        OnPointerClick = 2,
        OnScroll = 3,
        OnInitializePotentialDrag = 4,
        OnBeginDrag = 5,
        OnDrag = 6,
        OnEndDrag = 7,
        OnDrop = 8,
    };
    using ThroughEvent = std::function<bool(plat::Node* target, plat::PointerEventData& data)>;

    ThroughEvent PointerClickBefore;
    ThroughEvent PointerClickAfter;
    ThroughEvent PointerDragEndBefore;
    ThroughEvent PointerDragEndAfter;
    bool Active = true;

    plat::Node* CurDownGo() const { return curDownGO_.get(); }
    plat::Node* DragGo() const { return dragGO_.get(); }
    bool IsDraging() const { return dragGO_.alive(); }

    uint32_t handledEvents() const override;
    void onPointerDown(plat::PointerEventData& d) override { PassEvent(d, EventType::OnPointerDown); }
    void onPointerUp(plat::PointerEventData& d) override { PassEvent(d, EventType::OnPointerUp); }
    void onPointerClick(plat::PointerEventData& d) override { PassEvent(d, EventType::OnPointerClick); }
    void onScroll(plat::PointerEventData& d) override { PassEvent(d, EventType::OnScroll); }
    void onInitializePotentialDrag(plat::PointerEventData& d) override {
        PassEvent(d, EventType::OnInitializePotentialDrag);
    }
    void onBeginDrag(plat::PointerEventData& d) override { PassEvent(d, EventType::OnBeginDrag); }
    void onDrag(plat::PointerEventData& d) override { PassEvent(d, EventType::OnDrag); }
    void onEndDrag(plat::PointerEventData& d) override { PassEvent(d, EventType::OnEndDrag); }
    void onDrop(plat::PointerEventData& d) override { PassEvent(d, EventType::OnDrop); }

private:
    plat::Node* GetEventTarget(plat::PointerEventData& data, EventType kind) const;
    void PassEvent(plat::PointerEventData& data, EventType kind);

    plat::Ref<plat::Node> curDownGO_;
    plat::Ref<plat::Node> dragGO_;
};

}  // namespace m3
