/*
 * Builds the option list when it is opened and destroys it when it is closed. show() makes two
 * nodes: a blocker under the topmost canvas and the list under the dropdown's own node; hide()
 * destroys both, and the reference to the list doubles as the open state. Clicks on items and on
 * the blocker come back through delegates bound to the dropdown. Choices go through setValue(),
 * which clamps, refreshes the caption and then notifies.
 */
#include "platform/ui/Dropdown.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace m3::plat {

namespace {

// Anchored across the parent's width, hanging down from y (canvas units below the top).
void placeRow(RectTransform& rt, float top, float height) {
    rt.setAnchorMin({0.0f, 1.0f});
    rt.setAnchorMax({1.0f, 1.0f});
    rt.setPivot({0.5f, 1.0f});
    rt.setSizeDelta({0.0f, height});
    // y grows upward, so with rows 30 high, row 2 has top 60 and lands at -60.
    rt.setAnchoredPosition({0.0f, -top});
}

// Anchors on opposite corners with a zero size delta make the rect follow its parent's size.
void stretch(RectTransform& rt) {
    rt.setAnchorMin({0.0f, 0.0f});
    rt.setAnchorMax({1.0f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    rt.setAnchoredPosition({0.0f, 0.0f});
}

// Gives the node a canvas with its own sorting order. The raycaster is needed too: EventSystem
// skips graphics whose nearest canvas has no enabled one.
Canvas& overCanvas(Node& n, int order) {
    Canvas& c = n.addComponent<Canvas>();
    c.setOverrideSorting(true);
    c.setSortingOrder(order);
    n.addComponent<GraphicRaycaster>();
    return c;
}

}  // namespace

void Dropdown::setValueWithoutNotify(int v) {
    // Without options last is 0 and the value becomes 0. With three options, 7 becomes 2 and -4
    // becomes 0.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    value_ = std::clamp(v, 0, last);
    refreshShownValue();
}

void Dropdown::setValue(int v) {
    const int before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping: with three options and 2 chosen, setValue(9) ends at 2 again and
    // notifies nobody.
    if (value_ == before) return;
    onValueChanged_.runGuarded(
        [this](std::string_view failure) {
            platform().log().error("Dropdown onValueChanged: " + std::string(failure));
        },
        value_);
}

void Dropdown::setCaptionText(Text* t) {
    caption_ = t ? Ref<Text>(*t) : Ref<Text>();
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* t = caption_.get();
    if (!t) return;
    const auto i = static_cast<std::size_t>(value_);
    // options is public and may shrink after a choice, so an index past its end shows an empty
    // caption.
    t->setText(i < options.size() ? options[i] : std::string());
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (isExpanded()) {
        hide();
    } else {
        show();
    }
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled()) return;
    const RectTransform* own = node().getComponent<RectTransform>();
    Canvas* canvas = canvasOf(node());
    if (!own || !canvas) {
        platform().log().error("Dropdown " + node().path() + ": not inside a canvas, the list cannot open");
        return;
    }
    // The blocker hangs from the topmost canvas, so it stretches over that whole canvas and not
    // just a nested one.
    Canvas* rootCanvas = canvas;
    while (Canvas* above = rootCanvas->parentCanvas()) rootCanvas = above;
    const float rowHeight = itemHeight > 0.0f ? itemHeight : own->rect().height;
    const std::size_t shown = std::min(options.size(), kMaxShownOptions);
    if (options.size() > shown)
        platform().log().warning("Dropdown " + node().path() + ": only the first " + std::to_string(shown) +
                                 " of " + std::to_string(options.size()) + " options open");
    // Added in 64 bits because the sum could overflow an int. A dropdown at order 10 gets its list
    // at 30010 and its blocker at 30009.
    const int64_t wanted = static_cast<int64_t>(canvas->effectiveSortingOrder()) + kListOrderAbove;
    const int order = static_cast<int>(
        std::min<int64_t>(wanted, std::numeric_limits<int>::max()));  // the blocker sits one below

    Node& blocker = rootCanvas->node().createChild("Blocker");
    stretch(blocker.addComponent<RectTransform>());
    overCanvas(blocker, order - 1);
    blocker.addComponent<EmptyGraphic>();
    blocker.addComponent<Button>().onClick().add(Delegate<>::bind(*this, "blocker", [this] { hide(); }));
    blocker_ = Ref<Node>(blocker);

    Node& list = node().createChild("Dropdown List");
    RectTransform& lrt = list.addComponent<RectTransform>();
    // Anchored to the dropdown's bottom edge with the pivot at the list's top, so it hangs below;
    // three rows of 30 make it 90 high.
    lrt.setAnchorMin({0.0f, 0.0f});
    lrt.setAnchorMax({1.0f, 0.0f});
    lrt.setPivot({0.5f, 1.0f});
    lrt.setSizeDelta({0.0f, rowHeight * static_cast<float>(shown)});
    lrt.setAnchoredPosition({0.0f, 0.0f});
    overCanvas(list, order);
    list.addComponent<Image>();
    for (std::size_t i = 0; i < shown; ++i) {
        Node& item = list.createChild("Item " + std::to_string(i) + ": " + options[i]);
        placeRow(item.addComponent<RectTransform>(), rowHeight * static_cast<float>(i), rowHeight);
        Image& bg = item.addComponent<Image>();
        bg.setColor(static_cast<int>(i) == value_ ? kChosenColor : kItemColor);
        // The delegate copies this index, since the loop variable is gone by the time of a click.
        const int index = static_cast<int>(i);
        item.addComponent<Button>().onClick().add(
            Delegate<>::bind(*this, "item " + std::to_string(i), [this, index] {
                setValue(index);
                hide();
            }));
        Node& label = item.createChild("Item Label");
        stretch(label.addComponent<RectTransform>());
        Text& text = label.addComponent<Text>();
        text.setText(options[i]);
        // Hits pass through the label to the item's background, which sits on the node with the
        // button.
        text.setRaycastTarget(false);
        if (Text* caption = caption_.get()) {
            text.setFont(caption->font());
            text.setFontSize(caption->fontSize());
            text.setColor(caption->color());
            text.setAlignment(caption->alignment());
        }
    }
    // isExpanded() turns true here, so the early return above for a missing rect or canvas leaves
    // the dropdown closed.
    list_ = Ref<Node>(list);
}

// Also runs from onDisable and on a closed dropdown, where both references are empty and nothing
// is destroyed.
void Dropdown::hide() {
    if (Node* l = list_.get()) l->destroy();
    if (Node* b = blocker_.get()) b->destroy();
    list_ = {};
    blocker_ = {};
}

}  // namespace m3::plat
