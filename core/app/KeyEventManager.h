#pragma once

// KeyEventManager: turns each frame's raw pointer and key input into application events: a
// screen tap on every release, double and four-fold quick taps, drag begin/move/end with the UI
// object under the pointer, and the back key. A scene singleton made at game start.
//
// Paths (chosen by the platform's device profile):
//   touch (Android): only the first touch counts. Began: remember its position. Moved: movement =
//     remembered - current position; a non-zero movement begins a drag (HandleOnBeginDrag with
//     the hit object) unless one runs, then HandleOnDrag(movement); remember the position.
//     Ended: a release. Canceled: ends a running drag (HandleOnEndDrag), no tap. Escape or Home
//     going down: HandleSystemBack, then HandleOnScreenClick.
//   pointer (desktop): left button down: remember the position; held (the down frame too): as a
//     touch move; up: a release. Backspace going down: HandleSystemBack only.
// A release: quick-tap series (releases at most CLICK_TIME_INTERVAL real seconds apart; the
//   2nd raises HandleOnDoubleClick, the 4th HandleOnQuadraClick), forget the position, end a
//   running drag (HandleOnEndDrag with the hit object), then HandleOnScreenClick.
// Hit object: none while the event system is disabled (interaction blocked), without the
// application object's window handler, without a current window,
// or when the window's object has no GraphicRaycaster; else the first hit under the pointer.
//
// Every event is a callback list with the snapshot rules of the application object's hook lists;
// a failing callback is logged and the rest of the run goes on. Main thread only.

#include "core/app/SingletonBehaviour.h"

#include "platform/base/CallbackList.h"
#include "platform/base/Delegate.h"
#include "platform/base/Math.h"

namespace m3 {

namespace plat {
class Node;
}

class KeyEventManager : public SingletonBehaviour<KeyEventManager> {
public:
    using Callback = plat::Delegate<>;
    using ObjectCallback = plat::Delegate<plat::Node*>;  // the UI object under the pointer, or null
    using DragCallback = plat::Delegate<plat::Vec2>;     // previous minus current position, pixels

    static constexpr float CLICK_TIME_INTERVAL = 0.2f;  // seconds between releases of one series

    void AddHandleOnScreenClick(Callback callback) { screenClick_.add(std::move(callback)); }
    bool RemoveHandleOnScreenClick(const Callback& callback) { return screenClick_.remove(callback); }
    void AddHandleOnDoubleClick(Callback callback) { doubleClick_.add(std::move(callback)); }
    bool RemoveHandleOnDoubleClick(const Callback& callback) { return doubleClick_.remove(callback); }
    void AddHandleOnQuadraClick(Callback callback) { quadraClick_.add(std::move(callback)); }
    bool RemoveHandleOnQuadraClick(const Callback& callback) { return quadraClick_.remove(callback); }
    void AddHandleSystemBack(Callback callback) { systemBack_.add(std::move(callback)); }
    bool RemoveHandleSystemBack(const Callback& callback) { return systemBack_.remove(callback); }
    void AddHandleOnBeginDrag(ObjectCallback callback) { beginDrag_.add(std::move(callback)); }
    bool RemoveHandleOnBeginDrag(const ObjectCallback& callback) { return beginDrag_.remove(callback); }
    void AddHandleOnDrag(DragCallback callback) { drag_.add(std::move(callback)); }
    bool RemoveHandleOnDrag(const DragCallback& callback) { return drag_.remove(callback); }
    void AddHandleOnEndDrag(ObjectCallback callback) { endDrag_.add(std::move(callback)); }
    bool RemoveHandleOnEndDrag(const ObjectCallback& callback) { return endDrag_.remove(callback); }

protected:
    void update() override;

private:
    void TouchPath();
    void PointerPath();
    void Move(plat::Vec2 current);
    void Release();
    void EndDrag(plat::Vec2 position);
    plat::Vec2 CurrentPosition() const;
    plat::Node* HitObject(plat::Vec2 position) const;
    template <class... A>
    void Raise(plat::CallbackList<A...>& list, const char* name, A... args);

    float lastReleaseTime_ = 0.0f;  // real seconds since start
    int quickTapCount_ = 0;
    plat::Vec2 lastPosition_;
    bool dragging_ = false;

    plat::CallbackList<> screenClick_;
    plat::CallbackList<> doubleClick_;
    plat::CallbackList<> quadraClick_;
    plat::CallbackList<> systemBack_;
    plat::CallbackList<plat::Node*> beginDrag_;
    plat::CallbackList<plat::Vec2> drag_;
    plat::CallbackList<plat::Node*> endDrag_;
};

}  // namespace m3
