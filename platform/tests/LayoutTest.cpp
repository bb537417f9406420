/*
 * Builds small trees of boxes, lays them out and checks the resulting rects against sums worked
 * out by hand. Most tests call LayoutRebuilder::rebuildNow on the node that holds the group, while
 * the last one only advances frames and relies on the canvas phase to find what needs layout.
 * Positions are read as offsets from the parent's upper left corner with y growing upwards, so
 * places further down have more negative values.
 */
#include "platform/ui/Layout.h"

#include "platform/tests/UiFixture.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace m3::plat {
namespace layout_test {

class LayoutTest : public test::UiFixture {};

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitterSizesToThemChildFirst) {
    Node& list = box(*root, "List", {}, {300, 10});
    auto& group = list.addComponent<VerticalLayoutGroup>();
    group.spacing = 10.0f;
    // The first two values are the side paddings, which leave 300 - 5 - 5 = 290 for the items, and
    // the third is the top padding.
    group.padding = {5, 5, 20, 0};
    group.childForceExpandHeight = false;
    auto& fitter = list.addComponent<ContentSizeFitter>();
    fitter.verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        Node& item = box(list, "Item" + std::to_string(i), {}, {10, 10});
        // The three heights differ, so a swapped or skipped item would shift the tops checked
        // below.
        item.addComponent<LayoutElement>().preferredHeight = 40.0f + 10.0f * static_cast<float>(i);
    }
    LayoutRebuilder::rebuildNow(list);
    // 20 top padding + 40 + 50 + 60 + 2 x 10 spacing.
    EXPECT_FLOAT_EQ(list.getComponent<RectTransform>()->rect().height, 190.0f);
    // Each top lies below the previous item and one spacing: -20, then -20 - 40 - 10 = -70, then
    // -70 - 50 - 10 = -130.
    const float tops[] = {-20.0f, -70.0f, -130.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RectTransform& rt = *list.child(static_cast<std::size_t>(i)).getComponent<RectTransform>();
        EXPECT_FLOAT_EQ(rt.rect().width, 290.0f);  // expanded across, less the side padding
        EXPECT_FLOAT_EQ(rt.offsetMax().y, tops[i]);
        EXPECT_FLOAT_EQ(rt.offsetMin().x, 5.0f);
    }
}

TEST_F(LayoutTest, TextHeightIsMeasuredAtTheWidthItsParentGaveIt) {
    Node& column = box(*root, "Col", {}, {100, 10});
    column.addComponent<VerticalLayoutGroup>().childForceExpandHeight = false;
    column.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    // At this starting width the 14 characters, 140 px, would fit on one line, so the height comes
    // out right only if the new width is set before the text is measured.
    Node& label = box(column, "Label", {}, {1000, 10});
    Text& text = label.addComponent<Text>();
    text.setFontSize(20);
    text.setText("aaaa bbbb cccc");  // 10 px per letter: "aaaa bbbb " fits 100, then "cccc"
    LayoutRebuilder::rebuildNow(column);
    EXPECT_FLOAT_EQ(label.getComponent<RectTransform>()->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(column.getComponent<RectTransform>()->rect().height, 48.0f);  // two lines of 24
}

TEST_F(LayoutTest, HorizontalGroupSharesExtraSpaceByFlexibleWidthAndGridFillsRows) {
    Node& row = box(*root, "Row", {}, {300, 50});
    auto& h = row.addComponent<HorizontalLayoutGroup>();
    // With forced expansion off, spare width goes by flexibleWidth alone: 300 - 100 - 50 = 150 is
    // left, and B, the only flexible child, takes it all to reach 200.
    h.childForceExpandWidth = false;
    Node& a = box(row, "A", {}, {10, 10});
    a.addComponent<LayoutElement>().preferredWidth = 100.0f;
    Node& b = box(row, "B", {}, {10, 10});
    auto& le = b.addComponent<LayoutElement>();
    le.preferredWidth = 50.0f;
    le.flexibleWidth = 1.0f;
    LayoutRebuilder::rebuildNow(row);
    EXPECT_FLOAT_EQ(a.getComponent<RectTransform>()->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(b.getComponent<RectTransform>()->rect().width, 200.0f);

    Node& grid = box(*root, "Grid", {}, {250, 300});
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.cellSize = {100, 40};
    // Two columns need 100 + 10 + 100 = 210 of the 250, and a third would need 320. A row starts
    // 40 + 5 = 45 below the one before.
    g.spacing = {10, 5};
    for (int i = 0; i < 3; ++i) box(grid, "C" + std::to_string(i), {}, {1, 1});
    LayoutRebuilder::rebuildNow(grid);
    const RectTransform& third = *grid.child(2).getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(third.offsetMin().x, 0.0f);  // two columns fit 250: the third starts row 2
    EXPECT_FLOAT_EQ(third.offsetMax().y, -45.0f);
}

TEST_F(LayoutTest, GridFillsFromEveryStartCornerAlongEitherAxis) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        std::vector<std::pair<int, int>> cells;  // (column, row) of each child
    };
    using C = std::vector<std::pair<int, int>>;
    // Cells count from the left and the top whatever the start corner is. Five children in two
    // columns make three rows, so from the lower right the first child sits in (1, 2) and the
    // last, alone in its row, in (1, 0). Filled downwards without a fixed count, all five fit in
    // one column, as 5 x 40 + 4 x 5 = 220 is within 300.
    const Case cases[] = {
        {"upper left", GridCorner::UpperLeft, GridAxis::Horizontal, GridConstraint::Flexible,
         C{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"upper right", GridCorner::UpperRight, GridAxis::Horizontal, GridConstraint::Flexible,
         C{{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}}},
        {"lower left", GridCorner::LowerLeft, GridAxis::Horizontal, GridConstraint::Flexible,
         C{{0, 2}, {1, 2}, {0, 1}, {1, 1}, {0, 0}}},
        {"lower right", GridCorner::LowerRight, GridAxis::Horizontal, GridConstraint::Flexible,
         C{{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}}},
        {"columns first, room for all", GridCorner::UpperLeft, GridAxis::Vertical, GridConstraint::Flexible,
         C{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"columns first, two columns", GridCorner::UpperLeft, GridAxis::Vertical,
         GridConstraint::FixedColumnCount, C{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"columns first from lower right", GridCorner::LowerRight, GridAxis::Vertical,
         GridConstraint::FixedColumnCount, C{{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& grid = box(*root, "Grid", {}, {250, 300});
        auto& g = grid.addComponent<GridLayoutGroup>();
        g.cellSize = {100, 40};
        g.spacing = {10, 5};
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        // No column count is set, so the fixed cases rest on the default, which their expected
        // cells take to be two. The first column filled then gets three children and the second
        // gets two.
        g.constraint = c.constraint;
        for (int i = 0; i < 5; ++i) box(grid, "C" + std::to_string(i), {}, {1, 1});
        LayoutRebuilder::rebuildNow(grid);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const RectTransform& cell = *grid.child(i).getComponent<RectTransform>();
            // One column step is 100 + 10 = 110 and one row step 40 + 5 = 45, so cell (1, 2) has
            // its left edge at 110 and its top at -90.
            EXPECT_FLOAT_EQ(cell.offsetMin().x, 110.0f * static_cast<float>(c.cells[i].first)) << i;
            EXPECT_FLOAT_EQ(cell.offsetMax().y, -45.0f * static_cast<float>(c.cells[i].second)) << i;
        }
        // The grid is destroyed and a frame run before the next case builds its own under the same
        // parent.
        grid.destroy();
        runner.advance(1);
    }
    // The block of cells sits in the rect by the child alignment.
    Node& grid = box(*root, "Centred", {}, {250, 300});
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.cellSize = {100, 40};
    g.spacing = {10, 5};
    g.constraint = GridConstraint::FixedColumnCount;
    g.childAlignment = TextAnchor::MiddleCenter;
    // Four children fill two rows of two, a block of 210 by 85, which leaves equal margins on
    // opposite sides.
    for (int i = 0; i < 4; ++i) box(grid, "C" + std::to_string(i), {}, {1, 1});
    LayoutRebuilder::rebuildNow(grid);
    EXPECT_FLOAT_EQ(grid.child(0).getComponent<RectTransform>()->offsetMin().x, 20.0f);    // (250 - 210) / 2
    EXPECT_FLOAT_EQ(grid.child(0).getComponent<RectTransform>()->offsetMax().y, -107.5f);  // (300 - 85) / 2
}

// The canvas phase lays out each frame the layout roots that are live: one whose group and fitter
// were switched off, or whose holder is inactive, keeps its size; switched on, moved under
// another root (which then lays it out as its child) or into the kept scene, it follows its items.
TEST_F(LayoutTest, TheCanvasPhaseLaysOutTheLiveLayoutRootsOfBothScenes) {
    Node& holder = box(*root, "Holder", {}, {400, 1000});
    Node& column = box(holder, "Column", {}, {300, 10});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    auto& fitter = column.addComponent<ContentSizeFitter>();
    fitter.verticalFit = FitMode::PreferredSize;
    // Each item adds 50 and there is no spacing or padding, so the column's height divided by 50
    // tells how many items the last layout counted.
    auto addItem = [&] {
        box(column, "Item", {}, {10, 10}).addComponent<LayoutElement>().preferredHeight = 50.0f;
    };
    const auto height = [&] { return column.getComponent<RectTransform>()->rect().height; };
    addItem();
    // Nothing asks for a rebuild in this test; the frame itself has to bring the layout up to
    // date.
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 50.0f);
    addItem();
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 100.0f);

    group.setEnabled(false);
    fitter.setEnabled(false);
    addItem();
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 100.0f);  // off: left as it was
    // The item added while both were off is counted as soon as they are back on: 3 x 50 = 150.
    fitter.setEnabled(true);
    group.setEnabled(true);
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 150.0f);

    holder.setActive(false);
    // This item arrives under an inactive holder and a frame passes before the holder returns, so
    // the change must not be lost in between: 4 x 50 = 200.
    addItem();
    runner.advance(1);
    holder.setActive(true);
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 200.0f);

    // Under another root's group it is that root's child: laid out with it, not twice.
    Node& outer = box(*root, "Outer", {}, {300, 10});
    // The outer group has no padding and holds only the column, so both heights must come out the
    // same, 5 x 50 = 250.
    outer.addComponent<VerticalLayoutGroup>().childForceExpandHeight = false;
    outer.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    ASSERT_TRUE(column.setParent(&outer, false));
    addItem();
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 250.0f);
    EXPECT_FLOAT_EQ(outer.getComponent<RectTransform>()->rect().height, 250.0f);

    Node& keptCanvas = scene().createRoot("KeptCanvas");
    keptCanvas.addComponent<RectTransform>();
    // The kept canvas has no layout group, so the column under it is a layout root again, now
    // outside the scene it was built in; the sixth item brings it to 300.
    keptCanvas.addComponent<Canvas>();
    ASSERT_TRUE(platform().scenes().dontDestroyOnLoad(keptCanvas));
    ASSERT_TRUE(column.setParent(&keptCanvas, false));
    addItem();
    runner.advance(1);
    EXPECT_FLOAT_EQ(height(), 300.0f);
}

}  // namespace layout_test
}  // namespace m3::plat
