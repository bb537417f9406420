#pragma once

// MyScrollRect: a CustomScrollRect that raises its own begin-drag, drag and end-drag events and,
// nested inside another MyScrollRect, hands drags in the other direction to the outer one (a
// horizontal list inside a vertical page scrolls the page when the finger moves vertically).
// The direction of a drag is fixed by the pointer's movement at its begin: horizontal when
// |dx| > |dy|, else vertical (a tie is vertical).

#include "ui/framework/CustomScrollRect.h"

#include "platform/base/Ref.h"
#include "platform/ui/UiEvent.h"

#include <cstdint>

namespace m3 {

enum class EScrollRectDirection : std::uint8_t { Horizontal = 0, Vertical = 1 };

class MyScrollRect : public plat::Cloneable<MyScrollRect, CustomScrollRect> {
public:
    using ScrollDragEvent = plat::UiEvent<plat::PointerEventData&>;

    ScrollDragEvent OnBeginDragEvent;  // drags this view handles itself
    ScrollDragEvent OnDragEvent;
    ScrollDragEvent OnEndDragEvent;

    EScrollRectDirection Direction() const {
        return horizontal ? EScrollRectDirection::Horizontal : EScrollRectDirection::Vertical;
    }
    MyScrollRect* ParentScrollRect() const { return parentScrollRect_.get(); }

    void onBeginDrag(plat::PointerEventData& data) override;
    void onDrag(plat::PointerEventData& data) override;
    void onEndDrag(plat::PointerEventData& data) override;
    void onScroll(plat::PointerEventData& data) override;

protected:
    virtual void HandleOnDragBegin(plat::PointerEventData&) {}
    virtual void HandleOnDrag(plat::PointerEventData&) {}
    virtual void HandleOnDragEnd(plat::PointerEventData&) {}

    void awake() override { InitParent(); }
    void onEnable() override;
    // The parent is looked up again in the copy's own tree.
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void InitParent();  // the nearest MyScrollRect above, unless one is known
    bool handsToParent() const;

    plat::Ref<MyScrollRect> parentScrollRect_;
    EScrollRectDirection beginDragDirection_ = EScrollRectDirection::Vertical;
};

}  // namespace m3
