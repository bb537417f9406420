#pragma once

// Layout: groups that size and place their children, fitters that size their own object, and
// the rebuild that runs them. Each axis is done in two passes, width first, then height (so a
// text's height sees its final width): sizes are computed child first (post-order), then applied
// parent first (pre-order). A child takes part when it is active, has a RectTransform and no
// LayoutElement that ignores layout; its min, preferred and flexible sizes come from a
// LayoutElement's overrides, else from the largest of its group, text and image.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <map>
#include <vector>

namespace m3::plat {

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

class LayoutElement : public Cloneable<LayoutElement> {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;  // below 0: not set
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

struct LayoutPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class LayoutGroup : public Component {
public:
    static constexpr uint32_t kKind = ComponentKind::LayoutGroup;
    using KindClass = LayoutGroup;
    uint32_t kinds() const override { return kKind; }
    LayoutPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children taking part, in sibling order.
    std::vector<RectTransform*> layoutChildren() const;
    virtual LayoutSizes computeAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) const = 0;
    virtual void setAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    static void setChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
    float alignmentOnAxis(Axis axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    LayoutSizes computeAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) const override;
    void setAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
};

enum class GridConstraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

enum class GridCorner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : uint8_t { Horizontal = 0, Vertical = 1 };

// Cells of one size, filled from the start corner along the start axis (rows for Horizontal,
// columns for Vertical); the block of cells sits in the rect by the child alignment.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;

    LayoutSizes computeAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) const override;
    void setAxis(Axis axis, const std::map<const Node*, LayoutSizes>& children) override;

protected:
    virtual void setCellsAlongAxis(Axis axis);
    int columns() const;
};

enum class FitMode : uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    static constexpr uint32_t kKind = ComponentKind::ContentSizeFitter;
    using KindClass = ContentSizeFitter;
    uint32_t kinds() const override { return kKind; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace LayoutRebuilder {
bool isLayoutController(const Node& node);  // has an enabled group or fitter
void rebuildNow(Node& root);                // both axes, over root's subtree
LayoutSizes sizesOf(const Node& node, Axis axis, const std::map<const Node*, LayoutSizes>& known);
}  // namespace LayoutRebuilder

}  // namespace m3::plat
