/*
 * Measures and places the nodes under a root, one axis at a time. For each axis rebuildNow() has
 * compute() walk the tree bottom up and store the sizes of enabled groups in a map; apply() then
 * walks it top down, where a fitter resizes its own node and a group places its children.
 * sizesOf() joins the two walks by merging a node's map entry with its text, image and
 * LayoutElement. The group classes do the arithmetic and write their results through
 * setChildAlongAxis(). The map is keyed by node alone, so it holds for one axis only.
 */
#include "platform/ui/Layout.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace m3::plat {

namespace {
float axisOf(Vec2 v, Axis a) {
    return a == Axis::Horizontal ? v.x : v.y;
}

// The node's components that are a T, in component order, destroying ones skipped, until f says
// false; no list is made (a layout pass visits every node below its root each frame).
template <class T, class F>
void layoutEachOf(const Node& n, F&& f) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        if (T* t = castTo<T>(&c); t && !f(*t)) return;
    }
}

// The first enabled T on the node.
template <class T>
T* layoutFirstEnabled(const Node& n) {
    // The callback returns false once a match is stored, which ends the walk; a disabled component
    // lets it go on to the next.
    T* found = nullptr;
    layoutEachOf<T>(n, [&found](T& t) {
        if (t.enabled()) found = &t;
        return found == nullptr;
    });
    return found;
}

// A working list kept between passes, so a pass in play takes nothing from the heap; a nested
// pass finds it taken and makes its own.
template <class T>
struct LayoutScratch {
    // Swapping leaves kept_ with the new list's empty buffer, which is what a nested pass on the
    // same thread then picks up.
    explicit LayoutScratch(std::vector<T>& kept) : kept_(kept) { list.swap(kept_); }
    ~LayoutScratch() {
        list.clear();
        // The larger buffer is the one kept, so after a nested pass the outer one still hands back
        // its own if that has more capacity.
        if (list.capacity() > kept_.capacity()) kept_.swap(list);
    }
    LayoutScratch(const LayoutScratch&) = delete;
    LayoutScratch& operator=(const LayoutScratch&) = delete;
    std::vector<T> list;

private:
    std::vector<T>& kept_;
};
}  // namespace

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (std::size_t i = 0; i < node().childCount(); ++i) {
        Node& c = node().child(i);
        if (!c.activeInHierarchy() || c.isDestroying()) continue;
        RectTransform* rt = c.getComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement has no say here: its ignoreLayout is not looked at and the
        // child takes part.
        if (const LayoutElement* le = c.getComponent<LayoutElement>();
            le && le->enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

// Takes pos as the distance from the parent's left or top edge to the child's near edge, and pins
// the anchors to that edge so that sizeDelta is the size itself. With pos 10, size 50 and a pivot
// of 0.5, x becomes 10 + 25 = 35. The y axis points up from the top edge, so the same numbers give
// -10 - 25 = -35. The other axis keeps its values, so the height pass does not disturb the width
// pass.
void LayoutGroup::setChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    Vec2 amin = child.anchorMin();
    Vec2 amax = child.anchorMax();
    Vec2 sd = child.sizeDelta();
    Vec2 ap = child.anchoredPosition();
    const Vec2 pivot = child.pivot();
    if (axis == Axis::Horizontal) {
        amin.x = amax.x = 0.0f;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        amin.y = amax.y = 1.0f;
        sd.y = size;
        ap.y = -pos - size * (1.0f - pivot.y);
    }
    child.setAnchorMin(amin);
    child.setAnchorMax(amax);
    child.setSizeDelta(sd);
    child.setAnchoredPosition(ap);
}

float LayoutGroup::alignmentOnAxis(Axis axis) const {
    // Reads the enum value as row * 3 + column: 5 is column 2 and row 1, giving 1.0 across (far
    // right) and 0.5 down (middle).
    const int a = static_cast<int>(childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Along the group's own direction sizes add up, with spacing between neighbours; across it the
// largest child counts. Preferred sizes 30 and 50 with spacing 10 and padding 5 + 5 give 100 along
// and 60 across. Nested groups must already be in known, or their children would not be counted.
LayoutSizes HorizontalOrVerticalLayoutGroup::computeAxis(
    Axis axis, const std::map<const Node*, LayoutSizes>& known) const {
    const bool main = (axis == Axis::Vertical) == vertical_;
    const float pad = axis == Axis::Horizontal ? static_cast<float>(padding.left + padding.right)
                                               : static_cast<float>(padding.top + padding.bottom);
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    LayoutSizes total;
    const auto children = layoutChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RectTransform* c = children[i];
        LayoutSizes s = LayoutRebuilder::sizesOf(c->node(), axis, known);
        // A child whose size the group does not set is measured by the rect it has now, whatever
        // its text or LayoutElement asks for.
        if (!control) {
            const float current = axisOf(c->rect().size(), axis);
            s.min = s.preferred = current;
        }
        if (main) {
            total.min += s.min;
            total.preferred += std::max(s.min, s.preferred);
            total.flexible += s.flexible;
            if (i > 0) {
                total.min += spacing;
                total.preferred += spacing;
            }
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, std::max(s.min, s.preferred));
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    total.min += pad;
    total.preferred += pad;
    return total;
}

void HorizontalOrVerticalLayoutGroup::setAxis(Axis axis, const std::map<const Node*, LayoutSizes>& known) {
    const bool main = (axis == Axis::Vertical) == vertical_;
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    const float start =
        axis == Axis::Horizontal ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    const float pad = axis == Axis::Horizontal ? static_cast<float>(padding.left + padding.right)
                                               : static_cast<float>(padding.top + padding.bottom);
    // applyOne() calls setAxis() only on a node that has a RectTransform, so the result is used
    // unchecked; a new caller must keep to that.
    const float available = axisOf(node().getComponent<RectTransform>()->rect().size(), axis) - pad;
    const auto children = layoutChildren();
    const float align = alignmentOnAxis(axis);
    if (!main) {
        for (RectTransform* c : children) {
            const LayoutSizes s = LayoutRebuilder::sizesOf(c->node(), axis, known);
            float size = control ? std::max(s.min, s.preferred) : axisOf(c->rect().size(), axis);
            if (control && (expand || s.flexible > 0.0f)) size = std::max(size, available);
            // The minimum wins over the space available. With 100 available, a preferred 150 is
            // cut to 100, while a minimum of 120 stays 120. A preferred 40 stays 40, or grows to
            // 100 when the child expands or is flexible.
            if (control) size = std::min(std::max(size, s.min), std::max(available, s.min));
            const float pos = start + (available - size) * align;
            setChildAlongAxis(*c, axis, pos, size);
        }
        return;
    }
    const LayoutSizes total = computeAxis(axis, known);
    // available already leaves out the padding and total.preferred includes it, so it is taken off
    // before comparing. When the children need more than there is, extra is 0.
    float extra = std::max(0.0f, available - (total.preferred - pad));
    float flexTotal = 0.0f;
    for (RectTransform* c : children) {
        const LayoutSizes s = LayoutRebuilder::sizesOf(c->node(), axis, known);
        // Force expand counts each child as at least 1, so children with no flexible size also get
        // a share.
        flexTotal += control ? (expand ? std::max(s.flexible, 1.0f) : s.flexible) : 0.0f;
    }
    float pos = start;
    // Alignment only moves the row when no child takes the extra space. With 60 extra and centre
    // alignment the first child starts 30 further in; if the space were also shared out, the
    // children would run past the end.
    if (flexTotal <= 0.0f) pos += extra * align;
    for (RectTransform* c : children) {
        const LayoutSizes s = LayoutRebuilder::sizesOf(c->node(), axis, known);
        float size = control ? std::max(s.min, s.preferred) : axisOf(c->rect().size(), axis);
        if (control && flexTotal > 0.0f) {
            const float f = expand ? std::max(s.flexible, 1.0f) : s.flexible;
            // Shares follow the flexible sizes: 60 extra between children of 1 and 2 adds 20 and
            // 40. The weights must be worked out as in the flexTotal loop, or the shares would not
            // add up to extra.
            size += extra * f / flexTotal;
        }
        setChildAlongAxis(*c, axis, pos, size);
        pos += size + spacing;
    }
}

int GridLayoutGroup::columns() const {
    const int n = static_cast<int>(layoutChildren().size());
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Division rounded up: 7 children in 2 rows need 4 columns.
        return std::max(1, (n + rows - 1) / rows);
    }
    const float width =
        node().getComponent<RectTransform>()->rect().width - static_cast<float>(padding.left + padding.right);
    const float step = cellSize.x + spacing.x;
    // The last cell has no gap after it, so one spacing is added to the width before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps a float
    // rounding error from losing a column that just fits, and a step of 0 or less falls back to
    // one column.
    const int fit = step > 0.0f ? static_cast<int>((width + spacing.x + 0.001f) / step) : 1;
    return std::max(1, std::min(fit, std::max(1, n)));
}

LayoutSizes GridLayoutGroup::computeAxis(Axis axis, const std::map<const Node*, LayoutSizes>&) const {
    const int n = static_cast<int>(layoutChildren().size());
    LayoutSizes s;
    if (axis == Axis::Horizontal) {
        // A flexible grid cannot count columns by width here, as this pass is what settles the
        // width. It reports one column as its minimum and all children in one row as its preferred
        // width.
        const int cols = constraint == GridConstraint::Flexible ? 1 : columns();
        s.min = s.preferred = static_cast<float>(padding.left + padding.right) +
                              cellSize.x * static_cast<float>(cols) +
                              spacing.x * static_cast<float>(std::max(0, cols - 1));
        if (constraint == GridConstraint::Flexible) {
            s.preferred = static_cast<float>(padding.left + padding.right) +
                          cellSize.x * static_cast<float>(std::max(1, n)) +
                          spacing.x * static_cast<float>(std::max(0, n - 1));
        }
    } else {
        // The width has been applied by the time heights are computed, so a flexible grid can
        // count the columns that really fit.
        const int cols = columns();
        const int rows = (n + cols - 1) / cols;
        s.min = s.preferred = static_cast<float>(padding.top + padding.bottom) +
                              cellSize.y * static_cast<float>(rows) +
                              spacing.y * static_cast<float>(std::max(0, rows - 1));
    }
    return s;
}

void GridLayoutGroup::setAxis(Axis axis, const std::map<const Node*, LayoutSizes>&) {
    setCellsAlongAxis(axis);
}

void GridLayoutGroup::setCellsAlongAxis(Axis axis) {
    const auto children = layoutChildren();
    // Past this point n is at least 1, which the clamps below need: their upper bounds n and lines
    // must not fall under 1.
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const Rect r = node().getComponent<RectTransform>()->rect();
    const float innerW = r.width - static_cast<float>(padding.left + padding.right);
    const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
    auto fit = [](float room, float cell, float gap) {
        const float step = cell + gap;
        return step > 0.0f ? std::max(1, static_cast<int>((room + gap + 0.001f) / step)) : 1;
    };
    int countX = 1;
    int countY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        countX = std::max(1, constraintCount);
        countY = (n + countX - 1) / countX;
    } else if (constraint == GridConstraint::FixedRowCount) {
        countY = std::max(1, constraintCount);
        countX = (n + countY - 1) / countY;
    } else {
        countX = fit(innerW, cellSize.x, spacing.x);
        countY = fit(innerH, cellSize.y, spacing.y);
    }
    const bool rows = startAxis == GridAxis::Horizontal;
    // A line is a row or a column, depending on the start axis. Seven cells at 3 per line make 3
    // lines.
    const int perLine = std::max(1, rows ? countX : countY);
    const int lines = (n + perLine - 1) / perLine;
    // Only columns that hold cells count towards the block, so two cells in a grid with room for
    // five are aligned as a block two wide.
    const int usedX = rows ? std::clamp(countX, 1, n) : std::clamp(countX, 1, lines);
    const int usedY = rows ? std::clamp(countY, 1, lines) : std::clamp(countY, 1, n);
    const float blockW = cellSize.x * static_cast<float>(usedX) + spacing.x * static_cast<float>(usedX - 1);
    const float blockH = cellSize.y * static_cast<float>(usedY) + spacing.y * static_cast<float>(usedY - 1);
    const float startX =
        static_cast<float>(padding.left) + (innerW - blockW) * alignmentOnAxis(Axis::Horizontal);
    const float startY =
        static_cast<float>(padding.top) + (innerH - blockH) * alignmentOnAxis(Axis::Vertical);
    const bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = rows ? i % perLine : i / perLine;
        int row = rows ? i / perLine : i % perLine;
        // Starting from the right or the bottom mirrors the index within the block: with 3 columns
        // used, cell 5 falls in column 2 and is moved to column 0.
        if (right) col = usedX - 1 - col;
        if (lower) row = usedY - 1 - row;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        if (axis == Axis::Horizontal) {
            setChildAlongAxis(child, axis, startX + (cellSize.x + spacing.x) * static_cast<float>(col),
                              cellSize.x);
        } else {
            setChildAlongAxis(child, axis, startY + (cellSize.y + spacing.y) * static_cast<float>(row),
                              cellSize.y);
        }
    }
}

namespace LayoutRebuilder {

bool isLayoutController(const Node& node) {
    return layoutFirstEnabled<LayoutGroup>(node) || layoutFirstEnabled<ContentSizeFitter>(node);
}

// The order matters. Text and image can only raise the preferred size that the node's group
// reported, and the LayoutElement comes last because it replaces the result, even with a smaller
// one: group 80 and text 120 give 120, but a set preferredWidth of 60 gives 60. Preferred may end
// up below min, so callers take the larger of the two.
LayoutSizes sizesOf(const Node& node, Axis axis, const std::map<const Node*, LayoutSizes>& known) {
    LayoutSizes s;
    if (auto it = known.find(&node); it != known.end()) s = it->second;
    layoutEachOf<TextGraphic>(node, [&](const TextGraphic& t) {
        if (t.enabled())
            s.preferred =
                std::max(s.preferred, axis == Axis::Horizontal ? t.preferredWidth() : t.preferredHeight());
        return true;
    });
    layoutEachOf<Image>(node, [&](const Image& img) {
        // Other image types, and images with no sprite, add nothing to the preferred size.
        if (img.enabled() && img.sprite() &&
            (img.type() == ImageType::Simple || img.type() == ImageType::Filled))
            s.preferred = std::max(s.preferred, axisOf(img.nativeSize(), axis));
        return true;
    });
    if (const LayoutElement* le = node.getComponent<LayoutElement>(); le && le->enabled()) {
        const float mn = axis == Axis::Horizontal ? le->minWidth : le->minHeight;
        const float pr = axis == Axis::Horizontal ? le->preferredWidth : le->preferredHeight;
        const float fl = axis == Axis::Horizontal ? le->flexibleWidth : le->flexibleHeight;
        if (mn >= 0.0f) s.min = mn;
        if (pr >= 0.0f) s.preferred = pr;
        if (fl >= 0.0f) s.flexible = fl;
    }
    return s;
}

namespace {

// Children first, in sibling order (each group sizes from its children's sizes), without
// recursion: trees may be deep.
void compute(const Node& root, Axis axis, std::map<const Node*, LayoutSizes>& known) {
    static thread_local std::vector<std::pair<const Node*, bool>> kept;
    LayoutScratch<std::pair<const Node*, bool>> taken(kept);
    std::vector<std::pair<const Node*, bool>>& pending = taken.list;  // node, children done
    pending.push_back({&root, false});
    while (!pending.empty()) {
        // Copied, not referenced, since the pop on the next line ends the stored pair.
        const auto [node, childrenDone] = pending.back();
        pending.pop_back();
        const Node& n = *node;
        if (!n.activeInHierarchy() || n.isDestroying()) continue;
        if (!childrenDone) {
            // The node goes back under its children, so it comes up again, marked done, after its
            // whole subtree. Children are pushed last to first so that the first is taken first.
            pending.push_back({&n, true});
            for (std::size_t i = n.childCount(); i-- > 0;) pending.push_back({&n.child(i), false});
            continue;
        }
        // Only groups get an entry; sizesOf() measures other nodes when asked. An inactive node is
        // dropped with its subtree and has none.
        if (const LayoutGroup* g = layoutFirstEnabled<LayoutGroup>(n))
            known[&n] = g->computeAxis(axis, known);
    }
}

void applyOne(Node& n, Axis axis, const std::map<const Node*, LayoutSizes>& known);

// Parents first (each group places its children), without recursion.
void apply(Node& root, Axis axis, const std::map<const Node*, LayoutSizes>& known) {
    static thread_local std::vector<Node*> kept;
    LayoutScratch<Node*> taken(kept);
    std::vector<Node*>& pending = taken.list;
    pending.push_back(&root);
    while (!pending.empty()) {
        Node& n = *pending.back();
        pending.pop_back();
        if (!n.activeInHierarchy() || n.isDestroying()) continue;
        // Must come before the children are taken up, because their own fitters and groups work
        // from the rects set here.
        applyOne(n, axis, known);
        for (std::size_t i = n.childCount(); i-- > 0;) pending.push_back(&n.child(i));
    }
}

void applyOne(Node& n, Axis axis, const std::map<const Node*, LayoutSizes>& known) {
    RectTransform* rt = n.getComponent<RectTransform>();
    if (rt) {
        // The fitter runs before the node's group, which reads the node's rect to learn how much
        // space it can share out. It also runs after the parent's group, so on a fitted axis the
        // fitter's size is the one that stays.
        layoutEachOf<ContentSizeFitter>(n, [&](const ContentSizeFitter& f) {
            const FitMode mode = axis == Axis::Horizontal ? f.horizontalFit : f.verticalFit;
            if (!f.enabled() || mode == FitMode::Unconstrained) return true;
            const LayoutSizes s = sizesOf(n, axis, known);
            rt->setSizeWithCurrentAnchors(axis,
                                          mode == FitMode::MinSize ? s.min : std::max(s.min, s.preferred));
            return true;
        });
        if (LayoutGroup* g = layoutFirstEnabled<LayoutGroup>(n)) g->setAxis(axis, known);
    }
}

}  // namespace

void rebuildNow(Node& root) {
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        // Made anew for each axis: heights must not mix with leftover widths, and they are
        // computed only after the widths have been applied.
        std::map<const Node*, LayoutSizes> known;
        compute(root, axis, known);
        apply(root, axis, known);
    }
}

}  // namespace LayoutRebuilder

}  // namespace m3::plat
