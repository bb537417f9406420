#pragma once

// Canvas: the root of a UI tree that draws as one unit of the sort space (platform/ui/DrawList.h).
//
// Modes:
//   Screen  a canvas with no enabled canvas above it: it covers the screen (its rectangle is the
//           screen's pixel size over the scale factor, in canvas units) and sits on the main
//           camera's plane, centre at the camera's x, y and z 0, one canvas unit being
//           2 x orthographic size / canvas height world units (0.01 with the fitted camera).
//   Nested  under another canvas: it draws in the parent's unit with the parent's order, unless
//           overrideSorting, which gives it a unit of its own with its own sortingOrder.
//   World   a canvas placed by its own Transform and RectTransform (board counters); its own unit.
// A disabled canvas is left out: its graphics belong to the nearest enabled canvas above, and
// with none above they are neither drawn nor hit.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {

struct CameraView;

enum class CanvasMode : uint8_t { Screen = 0, World = 1 };

class Canvas : public Cloneable<Canvas> {
public:
    static constexpr uint32_t kKind = ComponentKind::Canvas;
    using KindClass = Canvas;
    uint32_t kinds() const override { return kKind; }

public:
    float scaleFactor() const { return scaleFactor_; }
    bool setScaleFactor(float factor);  // above zero and finite, else refused with an error log
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    CanvasMode mode() const { return mode_; }
    void setMode(CanvasMode mode);

    bool isRootCanvas() const;     // no enabled canvas on an object above this one
    bool coversScreen() const;     // a root canvas in Screen mode
    Vec2 size() const;             // root screen canvas: screen pixels / scale factor; else (0, 0)
    Canvas* parentCanvas() const;  // the nearest enabled canvas above, or null
    // Where this canvas's sorting unit starts: itself when root, World or overriding, else the
    // unit of the canvas above. Its order is the unit's order.
    const Canvas& sortRoot() const;
    int effectiveSortingOrder() const { return sortRoot().sortingOrder(); }

    void syncRootPlacement() const;  // Screen root: position and scale on the camera's plane
    void syncRootPlacement(const CameraView& view) const;  // the same, with the frame's view

private:
    void reshaped();  // the rects of this node and below may change

    float scaleFactor_ = 1.0f;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    CanvasMode mode_ = CanvasMode::Screen;
};

// The nearest enabled canvas on the node or above it; null outside every canvas.
Canvas* canvasOf(const Node& node);

}  // namespace m3::plat
