#pragma once

// Masks clip drawing and hits to a rectangle: RectMask2D to its rect shrunk by padding, Mask to
// its node's rect (its own graphic drawn only when showMaskGraphic). Clips nest: a graphic is
// drawn and hit only inside every mask above it.

#include "platform/scene/Component.h"

namespace m3::plat {

struct MaskPadding {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

class RectMask2D : public Cloneable<RectMask2D> {
public:
    static constexpr uint32_t kKind = ComponentKind::RectMask2D;
    using KindClass = RectMask2D;
    uint32_t kinds() const override { return kKind; }

public:
    MaskPadding padding() const { return padding_; }
    void setPadding(MaskPadding p) {
        padding_ = p;
        notePlacementChange();  // only the clips below move
    }

private:
    MaskPadding padding_;
};

class Mask : public Cloneable<Mask> {
public:
    static constexpr uint32_t kKind = ComponentKind::Mask;
    using KindClass = Mask;
    uint32_t kinds() const override { return kKind; }

public:
    bool showMaskGraphic() const { return show_; }
    void setShowMaskGraphic(bool on) {
        if (show_ == on) return;
        show_ = on;
        noteChange();
    }

private:
    bool show_ = true;
};

}  // namespace m3::plat
