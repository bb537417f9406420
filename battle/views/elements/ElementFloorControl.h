#pragma once

#include "battle/views/elements/ElementKindControl.h"

#include "engine/blocks/MyElement.h"

#include <cstdint>

namespace m3 {

// ElementFloorControl: a kind whose cells share one floor of corner tiles drawn by the control
// (butter, honey). A cell's view adds its corners; a cell matched down to level 0 takes away
// the corners only it bordered and redraws the shared ones.
class ElementFloorControl : public ElementKindControl {
public:
    bool IsTiledElement() const override { return true; }
    // A cell of the board holding this kind at level 1 or more.
    bool HandleExist(std::int32_t column, std::int32_t row, std::int32_t extra) const;

protected:
    ElementFloorControl(MyElement element, const char* spritePrefix, std::int32_t floorLayer)
        : element_(element), spritePrefix_(spritePrefix), floorLayer_(floorLayer) {}

    BattlePieceBase* DoCreate(ItemBase* item) override;  // the cell's corners, then its view
    // The matched cell's corners go when it is left at level 0: true then (none was matched or
    // the cell stays: false).
    bool RemoveFloor(const ItemBase* item);

private:
    MyElement element_;
    const char* spritePrefix_;
    std::int32_t floorLayer_;
};

}  // namespace m3
