#pragma once

// EventTriggerHandler: an event trigger that reports every event it is sent to its own callbacks
// (and to the delegates of the trigger) and passes each pointer event on: to the first object
// under the pointer, other than the one hit, whose graphic is a raycast target; to the nearest
// button above it; and to the nearest scroll view above it, which then owns the drag. Once a drag
// has begun on that scroll view, the drag's events go to the scroll view alone.

#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScrollRect.h"

#include <functional>
#include <string_view>

namespace m3 {

class EventTriggerHandler : public plat::Cloneable<EventTriggerHandler, plat::EventTrigger> {
public:
    using Handler = std::function<void(plat::PointerEventData&)>;

    Handler HandleOnPointerEnter;
    Handler HandleOnPointerExit;
    Handler HandleOnDrag;
    Handler HandleOnDrop;
    Handler HandleOnPointerDown;
    Handler HandleOnPointerUp;
    Handler HandleOnPointerClick;
    Handler HandleOnSelect;
    Handler HandleOnDeselect;
    Handler HandleOnScroll;
    Handler HandleOnInitializePotentialDrag;
    Handler HandleOnBeginDrag;
    Handler HandleOnEndDrag;
    Handler HandleOnScreenClick;  // with every click

    plat::ScrollRect* DragScrollRect() const { return dragScrollRect_.get(); }
    bool IsDragging() const { return isDragging_; }

    void onPointerEnter(plat::PointerEventData& d) override;
    void onPointerExit(plat::PointerEventData& d) override;
    void onDrag(plat::PointerEventData& d) override;
    void onDrop(plat::PointerEventData& d) override;
    void onPointerDown(plat::PointerEventData& d) override;
    void onPointerUp(plat::PointerEventData& d) override;
    void onPointerClick(plat::PointerEventData& d) override;
    void onSelect(plat::PointerEventData& d) override;
    void onDeselect(plat::PointerEventData& d) override;
    void onScroll(plat::PointerEventData& d) override;
    void onInitializePotentialDrag(plat::PointerEventData& d) override;
    void onBeginDrag(plat::PointerEventData& d) override;
    void onEndDrag(plat::PointerEventData& d) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override {
        dragScrollRect_ = remap(dragScrollRect_);
        selectable_ = remap(selectable_);
    }

private:
    // The log line, the callback, the trigger's delegates, then the pass for pointer kinds.
    void handle(plat::PointerEventData& d, plat::EventKind kind, std::string_view name, const Handler& h,
                bool pointer);
    void PassEvent(plat::PointerEventData& d, plat::EventKind kind);

    plat::Ref<plat::ScrollRect> dragScrollRect_;
    bool isDragging_ = false;
    plat::Ref<plat::Selectable> selectable_;
};

}  // namespace m3
