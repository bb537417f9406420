#pragma once

// EventDispatch: lets a tap through a mask only inside its holes, as a tutorial cut-out needs.
// The holes are the active descendants of stencilNode: each is the rectangle of its size delta
// (taken as pixels) centred on its screen point. A pointer down, up or click strictly inside a
// hole goes on to the first object under the pointer other than the one it hit, on that object
// only. Without a stencil node nothing passes.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace m3 {

class EventDispatch : public plat::Cloneable<EventDispatch>, public plat::PointerHandler {
public:
    plat::Ref<plat::Node> stencilNode;  // set on the template

    bool checkPosInStencilNode(plat::Vec2 screenPosition) const;

    uint32_t handledEvents() const override {
        return plat::EventKind::PointerDown | plat::EventKind::PointerUp | plat::EventKind::PointerClick;
    }
    void onPointerDown(plat::PointerEventData& data) override { relay(data, plat::EventKind::PointerDown); }
    void onPointerUp(plat::PointerEventData& data) override { relay(data, plat::EventKind::PointerUp); }
    void onPointerClick(plat::PointerEventData& data) override { relay(data, plat::EventKind::PointerClick); }

protected:
    void remapReferences(const plat::RefRemap& remap) override { stencilNode = remap(stencilNode); }

private:
    void relay(plat::PointerEventData& data, plat::EventKind kind);
    void PassEvent(plat::PointerEventData& data, plat::EventKind kind);
};

}  // namespace m3
