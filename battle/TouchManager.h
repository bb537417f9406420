#pragma once

#include "platform/base/CallbackList.h"
#include "platform/base/Delegate.h"
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace m3 {

// The kinds RaiseEvent takes.
enum class TouchType : std::int32_t {
    OneTouchBegin = 0,
    OneTouchMove = 1,
    OneTouchEnd = 2,
    TwoTouchBegin = 3,
    TwoTouchMoved = 4,
    TwoTouchEnd = 5,
    MultiTouchBegin = 6,
};

// TouchManager: the battle's pointer input as seven events, read once per frame from the touch
// screen under the phone profile and from the mouse on the desktop. It is placed in the scene;
// one instance stands for it. Events carry (position in screen pixels, distance change).
class TouchManager : public plat::Cloneable<TouchManager> {
public:
    using TouchEventHandler = plat::Delegate<plat::Vec2, float>;
    using TouchEvent = plat::CallbackList<plat::Vec2, float>;

    static TouchManager* GetInstance();  // none once the component is gone
    static bool IsInited();

    bool EnableTouch = true;
    TouchEvent OneTouchBeginHandler;
    TouchEvent OneTouchMovedHandler;
    TouchEvent OneTouchEndedHandler;
    TouchEvent TwoTouchBeginHandler;
    TouchEvent TwoTouchMovedHandler;
    TouchEvent TwoTouchEndHandler;
    TouchEvent MultiTouchBeginHandler;

    plat::Vec2 GetMidPointOfTwoTouch() const { return twoTouchMidPos; }
    std::int32_t GetTouchCount() const;
    void RaiseEvent(TouchType touchType, plat::Vec2 touchedPos, float twoMvDis);
    plat::Vec2 GetSecondFingerPosition();

    TouchManager() = default;
    TouchManager(const TouchManager& other);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void touchPath();
    void mousePath();
    float screenDistance(plat::Vec2 a, plat::Vec2 b) const;

    plat::Vec2 touchStartPos;
    bool getTwoTouch = false;
    float disBtwTouch = 0.0f;
    bool isMouseDown = false;
    plat::Vec2 twoTouchMidPos;
    plat::Touch currentOneTouch;
    bool hasMouseWheeled = false;
};

}  // namespace m3
