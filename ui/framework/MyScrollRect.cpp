/*
 * Decides once, at the begin of a drag, whether this view or the outer one takes it, and routes
 * the later drag and end calls by that choice. A handed-over call goes to the parent's own
 * handler, which may pass it further out. A drag handled here runs the base behaviour first, then
 * the event, then the Handle hook.
 */
#include "ui/framework/MyScrollRect.h"

#include "platform/scene/Node.h"

#include <cmath>

namespace m3 {

void MyScrollRect::onEnable() {
    CustomScrollRect::onEnable();
    InitParent();
}

void MyScrollRect::remapReferences(const plat::RefRemap& remap) {
    CustomScrollRect::remapReferences(remap);
    parentScrollRect_ = remap(parentScrollRect_);
}

void MyScrollRect::InitParent() {
    // A parent that is still alive is kept, so repeated calls from awake and onEnable cost no new
    // search. The search starts at the parent node, so the view never finds itself.
    if (parentScrollRect_.alive() || !hasNode()) return;
    plat::Node* parent = node().parent();
    MyScrollRect* found = parent ? parent->getComponentInParent<MyScrollRect>(true) : nullptr;
    parentScrollRect_ = found ? plat::Ref<MyScrollRect>(*found) : plat::Ref<MyScrollRect>();
}

bool MyScrollRect::handsToParent() const {
    return parentScrollRect_.alive() && beginDragDirection_ != Direction();
}

void MyScrollRect::onBeginDrag(plat::PointerEventData& data) {
    if (MyScrollRect* parent = parentScrollRect_.get()) {
        beginDragDirection_ = std::fabs(data.delta.x) > std::fabs(data.delta.y)
                                  ? EScrollRectDirection::Horizontal
                                  : EScrollRectDirection::Vertical;
        if (beginDragDirection_ != Direction()) {
            parent->onBeginDrag(data);
            return;
        }
    } else {
        // With no outer view the drag counts as its own, so a parent found in mid-drag does not
        // take it over.
        beginDragDirection_ = Direction();
    }
    CustomScrollRect::onBeginDrag(data);
    OnBeginDragEvent.run(data);
    HandleOnDragBegin(data);
}

void MyScrollRect::onDrag(plat::PointerEventData& data) {
    if (handsToParent()) {
        parentScrollRect_->onDrag(data);
        return;
    }
    CustomScrollRect::onDrag(data);
    OnDragEvent.run(data);
    HandleOnDrag(data);
}

void MyScrollRect::onEndDrag(plat::PointerEventData& data) {
    if (handsToParent()) {
        parentScrollRect_->onEndDrag(data);
        return;
    }
    CustomScrollRect::onEndDrag(data);
    OnEndDragEvent.run(data);
    HandleOnDragEnd(data);
}

void MyScrollRect::onScroll(plat::PointerEventData& data) {
    // The wheel follows the direction of the last drag. Before any drag that is Vertical, so a
    // nested horizontal view passes the wheel outward.
    if (handsToParent()) {
        parentScrollRect_->onScroll(data);
        return;
    }
    CustomScrollRect::onScroll(data);
}

}  // namespace m3
