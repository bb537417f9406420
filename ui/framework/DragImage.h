#pragma once

// DragImage: lets the user drag a picture inside its parent. The first drag event of a gesture
// takes the grab offset (pointer minus the picture's anchored position, in the parent's space);
// each drag event then puts the picture under the pointer, less that offset.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace m3 {

class DragImage : public plat::Cloneable<DragImage>, public plat::PointerHandler {
public:
    bool IsDrag() const { return isDrag_; }

    uint32_t handledEvents() const override { return plat::EventKind::Drag | plat::EventKind::EndDrag; }
    void onDrag(plat::PointerEventData& data) override;
    void onEndDrag(plat::PointerEventData&) override { isDrag_ = false; }

private:
    // The screen point in the parent rect's own space; false without a parent rect.
    bool toParentLocal(plat::Vec2 screen, plat::Vec2& local) const;

    bool isDrag_ = false;
    plat::Vec2 deltaPos_;  // the grab offset
};

}  // namespace m3
