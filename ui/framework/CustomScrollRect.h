#pragma once

// CustomScrollRect: the scroll view the game's lists sit on. It scrolls as ScrollRect does and
// adds what a recycling list needs: how far the content moved in the last position change, and a
// way to shift the content during a drag without the drag jumping back.

#include "platform/base/Math.h"
#include "platform/ui/ScrollRect.h"

namespace m3 {

class CustomScrollRect : public plat::Cloneable<CustomScrollRect, plat::ScrollRect> {
public:
    // The content's movement made by the last position change; (0, 0) after a change that moved
    // nothing.
    plat::Vec2 ContentDeltaAnchoredPosition() const { return contentDelta_; }
    void SetContentDeltaAnchoredPosition(plat::Vec2 delta) { contentDelta_ = delta; }

    // Adds offset to the content's position and to the drag's start, so a running drag goes on
    // from the shifted content.
    void ManuallyChangeContentAnchoredPosition(plat::Vec2 offset);

    // Moves the content through the one position step (value-changed listeners hear it).
    void SetContentPosition(plat::Vec2 position) { setContentAnchoredPosition(position); }

protected:
    void setContentAnchoredPosition(plat::Vec2 position) override;

private:
    plat::Vec2 lastAnchoredPosition_;  // the content position remembered at the last change
    plat::Vec2 contentDelta_;
};

}  // namespace m3
