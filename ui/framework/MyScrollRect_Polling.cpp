/*
 * Runs a horizontal carousel: the items are children of a content node, and moving that node
 * brings one item to the frame's centre. A timed step in update and a quick swipe both go through
 * ChangePoling, which picks the neighbour and wraps an end item round if needed; a slow or short
 * drag settles on the nearest item instead. Both paths end in FocusTarget, which moves the content
 * and reports the focused item. The code relies on awake having set showRect_ and content_, and on
 * sibling order matching left-to-right order.
 */
#include "ui/framework/MyScrollRect_Polling.h"

#include "core/app/GameManager.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Ease.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <string>

namespace m3 {

namespace {
// Items are placed by their anchored x in the content (centre anchors); width from their rect.
float widthOf(const plat::Node& item) {
    // A node without a RectTransform counts as zero wide and is placed by its local position
    // instead.
    const plat::RectTransform* rt = item.getComponent<plat::RectTransform>();
    return rt ? rt->rect().width : 0.0f;
}
float localX(const plat::Node& item) {
    const plat::RectTransform* rt = item.getComponent<plat::RectTransform>();
    return rt ? rt->anchoredPosition().x : item.transform().localPosition().x;
}
// Also sets y to 0, so an item loses any vertical offset whenever it is placed.
void setLocalX(plat::Node& item, float x) {
    if (plat::RectTransform* rt = item.getComponent<plat::RectTransform>()) {
        rt->setAnchoredPosition({x, 0.0f});
    } else {
        item.transform().setLocalPosition({x, 0.0f, 0.0f});
    }
}
}  // namespace

void MyScrollRect_Polling::awake() {
    plat::Node& self = node();
    plat::RectTransform* frame = self.getComponent<plat::RectTransform>();
    // The drag and focus code uses showRect_ without a check, so a frame lacking a RectTransform
    // is given one here.
    if (!frame) frame = &self.addComponent<plat::RectTransform>();
    showRect_ = plat::Ref<plat::RectTransform>(*frame);
    // A copy of a carousel brings its content along; only a new carousel makes one.
    plat::Node* content = self.find("content");
    if (!content || !content->getComponent<plat::RectTransform>()) {
        content = &self.createChild("content");
        content->addComponent<plat::RectTransform>();
    }
    content->transform().setLocalPosition({});
    content->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    content->getComponent<plat::RectTransform>()->setAnchoredPosition({});
    content_ = plat::Ref<plat::RectTransform>(*content->getComponent<plat::RectTransform>());
    HideFrameImage();
}

void MyScrollRect_Polling::start() {
    HideFrameImage();  // an image a template lists after the carousel
}

void MyScrollRect_Polling::HideFrameImage() {
    if (plat::Image* image = node().getComponent<plat::Image>()) {
        plat::Color c = image->color();
        c.a = 0.01f;  // unseen, still hit by the pointer
        image->setColor(c);
    }
}

// False until awake has set the content, and with a single item, which has no neighbour to move
// to.
bool MyScrollRect_Polling::CanPolling() const {
    const plat::RectTransform* c = content_.get();
    return c && c->node().childCount() > 1;
}

// Only parents the item. Its x is set later, by ResetItemPos or when it is wrapped round.
void MyScrollRect_Polling::AddItem(plat::Node* item) {
    plat::RectTransform* c = content_.get();
    if (!item || !c) return;
    item->setParent(&c->node(), false);
}

void MyScrollRect_Polling::StopMoving() {
    moving_.kill();
}

float MyScrollRect_Polling::rootCanvasScale() const {
    const GameManager* game = GameManager::instance();
    const float k = game ? game->GetRootCanvasScaler() : 1.0f;
    // onDrag divides by this value, so a zero or negative scale falls back to 1.
    return k > 0.0f ? k : 1.0f;
}

void MyScrollRect_Polling::update() {
    if (!CanPolling()) return;
    const float dt = static_cast<float>(platform().time().deltaTime());
    if (isDraging_) {
        dragPassTime_ += dt;
        // Held at zero during a drag, so the next automatic step comes a full IdleTime after the
        // release.
        idleTimer_ = 0.0f;
    } else if (IsAutoPolling) {
        DoIdleTimerCheck(dt);
    }
}

void MyScrollRect_Polling::DoIdleTimerCheck(float dt) {
    idleTimer_ += dt;
    if (idleTimer_ < IdleTime) return;
    // Any overshoot is dropped: with IdleTime 3, reaching 3.2 makes one step and the count starts
    // again at 0.
    idleTimer_ = 0.0f;
    ChangePoling(1);
}

void MyScrollRect_Polling::onBeginDrag(plat::PointerEventData& data) {
    if (!CanPolling()) return;
    // A focus move still running would pull the content against the finger.
    StopMoving();
    isDraging_ = true;
    dragPassTime_ = 0.0f;
    dragStartPos_ = data.position;
}

float MyScrollRect_Polling::xInFrame(plat::Node& item) const {
    // Synced before the world position is read, because callers have often just changed an
    // anchored position.
    if (const plat::RectTransform* rt = item.getComponent<plat::RectTransform>()) rt->syncPlacement();
    return showRect_->node().transform().inverseTransformPoint(item.transform().position()).x;
}

void MyScrollRect_Polling::onDrag(plat::PointerEventData& data) {
    if (!CanPolling() || ScrollRectDirection != EScrollRectDirection::Horizontal) return;
    plat::RectTransform& c = *content_;
    // At canvas scale 2, a pointer delta of 20 moves the content by 10.
    const float moveX = data.delta.x / rootCanvasScale();
    c.setAnchoredPosition(c.anchoredPosition() + plat::Vec2{moveX, 0.0f});
    idleTimer_ = 0.0f;
    if (!IsLoop) return;
    plat::Node& items = c.node();
    const float half = showRect_->rect().width * 0.5f;
    // One large delta may wrap several items, so the loop repeats until the end item is still in
    // view. The limit stops it with a logged error if the widths never let that happen.
    const std::size_t limit = items.childCount() + 10;
    for (std::size_t turns = 0;; ++turns) {
        if (turns >= limit) {
            LogUtil::LogError("Polling--OnDrag errorr,moveX = " + GString::ToText(moveX) +
                              ",_content = " + items.name());
            return;
        }
        if (moveX < 0.0f) {
            plat::Node& first = items.child(0);
            // With a frame 200 wide, half is 100. An item 200 wide is wrapped once its centre
            // passes -200, when its right edge lies left of the frame.
            if (!(xInFrame(first) + widthOf(first) * 0.5f < -half)) return;
            MoveFirstToLast();
        } else {
            plat::Node& last = items.child(items.childCount() - 1);
            if (!(xInFrame(last) - widthOf(last) * 0.5f > half)) return;
            MoveLastToFirst();
        }
    }
}

void MyScrollRect_Polling::onEndDrag(plat::PointerEventData& data) {
    if (!CanPolling()) return;
    isDraging_ = false;
    if (ScrollRectDirection != EScrollRectDirection::Horizontal) return;
    const float d = data.position.x - dragStartPos_.x;
    // A page switch needs both enough distance and a short enough drag. Moving right (d > 0) goes
    // back one item, moving left goes forward.
    if (std::fabs(d) >= SWITCH_PAGE_MIN_DISTANCE && dragPassTime_ <= SWITCH_PAGE_MIN_TIME) {
        ChangePoling(d > 0.0f ? -1 : 1);
    } else {
        FocusTarget(GetDefaultFocusTransform(), true);
    }
}

void MyScrollRect_Polling::MoveFirstToLast() {
    plat::Node& items = content_->node();
    if (items.childCount() < 2) {
        LogUtil::LogError("Polling--MoveFirstToLast error,childCount = " +
                          GString::ToText(items.childCount()));
        return;
    }
    plat::Node& first = items.child(0);
    plat::Node& last = items.child(items.childCount() - 1);
    // Works from centres: last at 200 and 200 wide, a gap of 10 and a first item 100 wide give 200
    // + 100 + 10 + 50 = 360. The content stays where it is, so the other items do not jump.
    const float x = localX(last) + widthOf(last) * 0.5f + ChildItemSpace.x + widthOf(first) * 0.5f;
    first.setAsLastSibling();
    setLocalX(first, x);
}

void MyScrollRect_Polling::MoveLastToFirst() {
    plat::Node& items = content_->node();
    if (items.childCount() < 2) {
        LogUtil::LogError("Polling--MoveLastToFirst error,childCount = " +
                          GString::ToText(items.childCount()));
        return;
    }
    plat::Node& first = items.child(0);
    plat::Node& last = items.child(items.childCount() - 1);
    // The mirror case: first at 0, both 200 wide and a gap of 10 put the last item at -210. Item
    // positions keep drifting with repeated wraps until ResetItemPos lays them out afresh.
    const float x = localX(first) - widthOf(first) * 0.5f - ChildItemSpace.x - widthOf(last) * 0.5f;
    last.setAsFirstSibling();
    setLocalX(last, x);
}

// Callers pass 1 or -1. One wrap shifts the indices by one place, so a larger step would not fit
// this arithmetic.
void MyScrollRect_Polling::ChangePoling(int step) {
    plat::Node& items = content_->node();
    const std::size_t count = items.childCount();
    if (count == 0) return;
    // Before any item was focused (or once it left), the current item is the one the frame
    // shows, not the first child: a drag may have wrapped the items around.
    plat::Node* current = lastFocusTarget_.get();
    if (!current || current->parent() != &items) current = GetDefaultFocusTransform();
    int index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (&items.child(i) == current) index = static_cast<int>(i);
    }
    int next = index + step;
    // With 3 items and the current one at index 2, next is 3. The first child goes to the end, the
    // current item slides to index 1, and the target is at index 2.
    if (next >= static_cast<int>(count)) {
        MoveFirstToLast();
        next = static_cast<int>(count) - 1;
    } else if (next < 0) {
        MoveLastToFirst();
        next = 0;
    }
    FocusTarget(&items.child(static_cast<std::size_t>(next)), true);
}

// Compares world x, so the content's own offset is already counted in. Returns null when there are
// no items, which FocusTarget logs and ignores.
plat::Node* MyScrollRect_Polling::GetDefaultFocusTransform() const {
    plat::Node& items = content_->node();
    const float frameX = showRect_->node().transform().position().x;
    plat::Node* best = nullptr;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < items.childCount(); ++i) {
        plat::Node& item = items.child(i);
        if (const plat::RectTransform* rt = item.getComponent<plat::RectTransform>()) rt->syncPlacement();
        const float d = std::fabs(item.transform().position().x - frameX);
        if (!best || d <= bestDistance) {  // a tie goes to the later item
            best = &item;
            bestDistance = d;
        }
    }
    return best;
}

void MyScrollRect_Polling::FocusTarget(plat::Node* target, bool animated) {
    if (!target) {
        LogUtil::LogError("Polling--FocusTarget errorr,focusTarget is null!");
        return;
    }
    if (ScrollRectDirection != EScrollRectDirection::Horizontal) return;
    // Recorded before the move ends, so a further step during the animation counts from this
    // target and not from the item on screen.
    lastFocusTarget_ = plat::Ref<plat::Node>(*target);
    plat::RectTransform& c = *content_;
    // The item's offset from the frame's centre, taken off the content's place in the frame.
    const float targetX = c.anchoredPosition().x - xInFrame(*target);
    plat::Ref<plat::Node> focused(*target);
    plat::Ref<plat::Component> self(*this);
    auto done = [this, focused, self] {
        // The move may complete after the carousel or the item is gone, so self is tested before
        // any member is read, and the item is reached through its Ref.
        if (!self.alive() || !HandleOnItemFocus) return;
        if (plat::Node* n = focused.get()) HandleOnItemFocus(*n);
    };
    if (animated) {
        StopMoving();
        moving_ = plat::Tweens::of(platform()).anchorMoveAxis(c, 0, targetX, kFocusSeconds);
        moving_.setEase(plat::Ease::Linear).onComplete(done);
    } else {
        c.setAnchoredPosition({targetX, c.anchoredPosition().y});
        done();
    }
}

// Puts the content back at the origin with the first child at x 0 and the rest to its right in
// sibling order. The running move is stopped first, or it would go on shifting the content.
void MyScrollRect_Polling::ResetItemPos() {
    StopMoving();
    idleTimer_ = 0.0f;
    plat::RectTransform* c = content_.get();
    if (!c) return;
    c->node().transform().setLocalPosition({});
    c->setAnchoredPosition({});
    if (ScrollRectDirection != EScrollRectDirection::Horizontal) return;
    plat::Node& items = c->node();
    float x = 0.0f;
    for (std::size_t i = 0; i < items.childCount(); ++i) {
        plat::Node& item = items.child(i);
        if (i > 0) {
            plat::Node& previous = items.child(i - 1);
            // Widths 200 and 100 with a gap of 10 place the centres at 0 and 100 + 10 + 50 = 160.
            x += widthOf(previous) * 0.5f + ChildItemSpace.x + widthOf(item) * 0.5f;
        }
        setLocalX(item, x);
        LogUtil::LogFormat("Polling--ResetItemPos,posX = {0}", x);
    }
}

}  // namespace m3
