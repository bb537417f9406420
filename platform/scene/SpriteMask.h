#pragma once

// SpriteMask: a rectangle in its node's space (size in world units before the node's scale,
// centred on the node) that shows or hides the world renderers asking for it (their mask
// interaction). With a custom range it acts only on renderers whose order lies in
// (backSortingOrder, frontSortingOrder]; without one it acts on all. Several masks acting on one
// renderer act as the rectangle bounding them all.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {

class SpriteMask : public Cloneable<SpriteMask> {
public:
    static constexpr uint32_t kKind = ComponentKind::SpriteMask;
    using KindClass = SpriteMask;
    uint32_t kinds() const override { return kKind; }

public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { set(size_, size); }
    bool isCustomRangeActive() const { return customRange_; }
    void setCustomRangeActive(bool on) { set(customRange_, on); }
    int frontSortingOrder() const { return front_; }
    void setFrontSortingOrder(int order) { set(front_, order); }
    int backSortingOrder() const { return back_; }
    void setBackSortingOrder(int order) { set(back_, order); }

    bool affects(int sortingOrder) const {
        return !customRange_ || (sortingOrder > back_ && sortingOrder <= front_);
    }

private:
    template <class T>
    void set(T& field, T v) {
        if (field == v) return;
        field = v;
        noteChange();
    }

    Vec2 size_{1.0f, 1.0f};
    bool customRange_ = false;
    int front_ = 0;
    int back_ = 0;
};

}  // namespace m3::plat
