#pragma once

// MyScrollRect_Polling: a horizontal carousel of items (gift boxes, banners) on its frame. The
// items are the children of a "content" child it makes. Dragging moves the content; with IsLoop
// items wrap around so the frame stays covered. Releasing after a quick swipe (at least 40 pixels
// within 0.4 s) turns one item; otherwise the item nearest the frame's centre is centred. Idle
// for IdleTime seconds, it advances by one item. All of it only while there are two items or more.

#include "ui/framework/MyScrollRect.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <functional>

namespace m3 {

class MyScrollRect_Polling : public plat::Cloneable<MyScrollRect_Polling>, public plat::PointerHandler {
public:
    static constexpr float SWITCH_PAGE_MIN_DISTANCE = 40.0f;  // pixels a quick swipe must travel
    static constexpr float SWITCH_PAGE_MIN_TIME = 0.4f;       // seconds a quick swipe may last at most
    static constexpr float kFocusSeconds = 0.5f;

    std::function<void(plat::Node&)> HandleOnItemFocus;                           // an item has been centred
    EScrollRectDirection ScrollRectDirection = EScrollRectDirection::Horizontal;  // Vertical: nothing moves
    plat::Vec2 ChildItemSpace;  // gap between neighbouring items (x used)
    bool IsLoop = true;
    bool IsAutoPolling = true;
    float IdleTime = 5.0f;  // seconds

    void AddItem(plat::Node* item);  // parents it under the content; nothing for none
    void ResetItemPos();             // first item at x 0, each next one beside it
    void StopMoving();
    bool CanPolling() const;  // two items or more

    plat::RectTransform* Content() const { return content_.get(); }
    plat::Node* LastFocusTarget() const { return lastFocusTarget_.get(); }
    float IdleTimer() const { return idleTimer_; }

    uint32_t handledEvents() const override {
        return plat::EventKind::BeginDrag | plat::EventKind::Drag | plat::EventKind::EndDrag;
    }
    void onBeginDrag(plat::PointerEventData& data) override;
    void onDrag(plat::PointerEventData& data) override;
    void onEndDrag(plat::PointerEventData& data) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void remapReferences(const plat::RefRemap& remap) override {
        showRect_ = remap(showRect_);
        content_ = remap(content_);
        lastFocusTarget_ = remap(lastFocusTarget_);
    }

private:
    void HideFrameImage();
    void DoIdleTimerCheck(float dt);
    void ChangePoling(int step);  // turns by step items
    void FocusTarget(plat::Node* target, bool animated);
    plat::Node* GetDefaultFocusTransform() const;
    void MoveFirstToLast();
    void MoveLastToFirst();
    float xInFrame(plat::Node& item) const;
    float rootCanvasScale() const;

    bool isDraging_ = false;
    float dragPassTime_ = 0.0f;
    plat::Vec2 dragStartPos_;
    float idleTimer_ = 0.0f;
    plat::Ref<plat::RectTransform> showRect_;
    plat::Ref<plat::RectTransform> content_;
    plat::Ref<plat::Node> lastFocusTarget_;
    plat::TweenHandle moving_;
};

}  // namespace m3
