/*
 * Recomputes the height of its own rect from scratch on each refresh, so nothing carries over from
 * the frame before.
 */
#include "ui/effects/MyPageEdge.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace m3 {

void MyPageEdge::refresh() {
    plat::RectTransform* own = node().getComponent<plat::RectTransform>();
    if (!own) return;
    // Set first, so the height falls back to the default as soon as no source is active.
    own->setSizeWithCurrentAnchors(plat::Axis::Vertical, DefaultHeight);
    for (const auto& ref : Sources) {
        const plat::RectTransform* source = ref.get();
        if (!source || !node().activeInHierarchy() || !source->node().activeInHierarchy()) continue;
        own->setSizeWithCurrentAnchors(plat::Axis::Vertical, source->rect().height);
    }
}

void MyPageEdge::remapReferences(const plat::RefRemap& remap) {
    for (auto& s : Sources) s = remap(s);
}

}  // namespace m3
