#pragma once

// MyGridLayoutGroup: a grid layout that centres an incomplete last row under the full rows
// (upper-left start corner, horizontal start axis; other set-ups lay out as the plain grid), with
// setters that mark the layout for rebuild only when a value changes.

#include "platform/base/Math.h"
#include "platform/ui/Layout.h"

namespace m3 {

class MyGridLayoutGroup : public plat::Cloneable<MyGridLayoutGroup, plat::GridLayoutGroup> {
public:
    void setSpacing(plat::Vec2 value);
    void setConstraintCount(int value);  // at least 1

protected:
    void setCellsAlongAxis(plat::Axis axis) override;

private:
    void centreLastRow();
};

}  // namespace m3
