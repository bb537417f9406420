/*
 * Lets the base grid place the cells, then on the horizontal pass centres a partly filled last
 * row, taking the x positions of the first row as its columns. The setters compare first and call
 * noteChange only for a real difference.
 */
#include "ui/framework/MyGridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace m3 {

void MyGridLayoutGroup::setSpacing(plat::Vec2 value) {
    if (spacing == value) return;
    spacing = value;
    noteChange();
}

void MyGridLayoutGroup::setConstraintCount(int value) {
    // Clamped before the comparison, so 0 or -3 counts as 1 and changes nothing when the count is
    // 1 already.
    value = std::max(1, value);
    if (constraintCount == value) return;
    constraintCount = value;
    noteChange();
}

void MyGridLayoutGroup::setCellsAlongAxis(plat::Axis axis) {
    GridLayoutGroup::setCellsAlongAxis(axis);
    if (axis == plat::Axis::Horizontal && startCorner == plat::GridCorner::UpperLeft &&
        startAxis == plat::GridAxis::Horizontal)
        centreLastRow();
}

void MyGridLayoutGroup::centreLastRow() {
    const std::vector<plat::RectTransform*> children = layoutChildren();
    const int n = static_cast<int>(children.size());
    const int c = columns();
    if (n == 0 || c <= 0) return;
    const int rest = n % c;
    const int inLast = rest == 0 ? c : rest;
    const int lastRow = rest == 0 ? n / c - 1 : n / c;
    // A lone short row stays put: the loop below needs c children in the first row to read the
    // columns from.
    if (inLast >= c || lastRow == 0) return;
    std::vector<float> p(static_cast<std::size_t>(c));
    for (int j = 0; j < c; ++j)
        p[static_cast<std::size_t>(j)] = children[static_cast<std::size_t>(j)]->anchoredPosition().x;
    auto at = [&p](int i) { return p[static_cast<std::size_t>(i)]; };
    const bool sameParity = (c % 2) == (inLast % 2);
    // With 5 columns and 7 cells, k is 1 and the two last cells sit midway between columns 1-2 and
    // 2-3. With 8 cells the parity matches, and the three take columns 1 to 3 exactly.
    const int k = c % 2 == 0 ? c / 2 - (inLast + 1) / 2 : c / 2 - inLast / 2;
    for (int j = 0; j < inLast; ++j) {
        plat::RectTransform& cell = *children[static_cast<std::size_t>(lastRow * c + j)];
        const float x = sameParity ? at(j + c / 2 - inLast / 2) : (at(j + k) + at(j + k + 1)) * 0.5f;
        cell.setAnchoredPosition({x, cell.anchoredPosition().y});
    }
}

}  // namespace m3
