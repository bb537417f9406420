#pragma once

// WindowHandler: the one owner of the page stack, the open queue, the sorting orders and the
// interaction block. Pages open by name (ShowWindow): a request either loads now or waits in the
// queue, which opens at most one page a frame when nothing loads, the scene allows it and no
// window or overlay on top blocks opening. A load instantiates the page's template under the
// root canvas, attaches the page class registered under the page's name, hides or closes the
// windows the new one replaces, sorts it above its layer and starts its life cycle. Returning
// back pops windows, re-shows what they hid, moves the focus and releases the popped ones; a
// released window's object stays one frame off screen before it is destroyed.
//
// The application object makes it in place of the core's window handler base; it steps once a
// frame from the application object's update list. Main thread only.
//
// While a page loads, UI input is blocked; every end of a load (done, failed, no template, no
// page class) unblocks it and leaves the handler idle. BlockInteract is a plain switch: the last
// call wins, whoever made the earlier ones.

#include "ui/framework/IWindowData.h"
#include "ui/framework/PermanentWindows.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"

#include "core/app/WindowHandler.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class EventSystem;
class Node;
class TypeInfo;
}  // namespace m3::plat

namespace m3::ui {

class SceneHandler;

class WindowHandler : public m3::WindowHandler {
public:
    static constexpr std::string_view WINDOW_PREFIX = "Page_";
    static constexpr int SORTING_ORDER_INTERVAL = 100;

    // The application object's window handler when it is this framework's; null otherwise.
    static WindowHandler* Current();

    // ---- Opening ----
    void ShowWindow(const std::string& windowName, WindowArgs args = {}, WindowCallback onLoaded = {},
                    WindowCallback onClosed = {});
    void SwitchWindow(std::shared_ptr<UIWindow> window, bool isUseCustomWindowArgs);

    // ---- Returning back (closing) ----
    void ReturnBack(int depth, WindowCallback onFinished = {}, bool callLifeTimeMethod = true,
                    bool allowNoWindow = false, const WindowArgs* args = nullptr);
    void ReturnBack(const std::string& targetWindow, WindowCallback onFinished = {},
                    bool callLifeTimeMethod = true, bool allowNoWindow = false,
                    const WindowArgs* args = nullptr);
    void ReleaseUIWindow(const std::shared_ptr<UIWindow>& window);
    void OnSceneLoadComplete();

    // ---- Queries ----
    const WindowInfo* GetCurrentWindow() override;  // warns on an empty stack
    UIWindow* GetCurrentUIWindow();                 // the same, typed
    UIWindow* GetLastWindow();                      // under the top; warns with fewer than two
    UIBase* GetCurrentUIManager();
    UIBase* GetLastUIManager();
    UIWindow* GetWindow(std::string_view windowName) const;  // the lowest open entry of that name
    bool ExistWindow(std::string_view windowName) const;
    template <class T>
    T* GetUIBase() const {  // the uppermost open page of that class
        for (auto it = _uiWindows.rbegin(); it != _uiWindows.rend(); ++it) {
            if (T* page = dynamic_cast<T*>((*it)->TargetUIBase.get())) return page;
        }
        return nullptr;
    }
    bool IsLoadingWindow() const { return _currentLoadingWindow != nullptr; }
    // A request of that name loads or waits in the queue (it may still open).
    bool IsPendingWindow(std::string_view windowName) const { return FindPending(windowName) != nullptr; }
    const std::vector<std::shared_ptr<UIWindow>>& Windows() const { return _uiWindows; }  // bottom first
    const std::vector<std::shared_ptr<UIWindow>>& WillOpenWindows() const { return _willOpenWindows; }

    // ---- Input, sorting, queue ----
    bool IsInteractEnable() const;
    void BlockInteract(bool isTrue);
    int GetMaximumSortingOrder(EWindowType type) const;
    int SetMaximumSortingOrder(EWindowType type, plat::Node* window);
    void ClearWillOpenWindows() { _willOpenWindows.clear(); }
    void RemoveWillOpenWindow(std::string_view windowName);

    // The shown-anywhere overlays, in creation order: the start-up pipeline adds each one.
    PermanentWindows& Permanents() { return permanents_; }

    // ---- Hooks of a game handler (the base does nothing unless said) ----
    virtual void Init() {}
    virtual void OnRlease() {}
    virtual bool CanSwitchWindow(const UIWindow& window) { return (void)window, true; }
    virtual bool CanOpenWindowImmediately(const UIWindow& window);
    virtual void DoUpdate() {}
    virtual void AsyncLoadTimeout(bool repeat) { (void)repeat; }
    virtual void HandleOnLoadWindowStart(UIWindow& window) { (void)window; }
    virtual void HandleOnLoadWindowComplete(UIWindow& window) { (void)window; }
    virtual void HandleOnWindowRelease(UIWindow& window) { (void)window; }
    virtual void HandleOnWindowFocus(UIWindow& window) { (void)window; }
    void Logout() override {}

    bool CanOpenWindow();
    void DoOpenWindowCheck();
    // Where loads are watched for a time-out (the mini-game build): on or off.
    void SetLoadTimeoutWatch(bool on) { watchLoadTimeout_ = on; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    void OnUpdate();
    void LoadWindow(std::shared_ptr<UIWindow> window);
    plat::Task LoadWindowAsync(std::shared_ptr<UIWindow> window, std::vector<std::string> assets);
    plat::Task CheckWindowLoadTimeout(std::shared_ptr<UIWindow> window, float timeout, bool repeat);
    plat::Task DelayWindowSourcesRelease(plat::Ref<plat::Node> windowObj);
    const plat::TypeInfo* LoadUIBase(const std::string& name);
    bool InitWindowUIBase(const std::shared_ptr<UIWindow>& window);
    void SetWindowObjProperties(UIWindow& window);
    void HandleFormerWindow(UIWindow& window);
    void HideWindow(UIWindow& window, std::vector<std::shared_ptr<UIWindow>>& list);
    void OnLoadWindowComplete(const std::shared_ptr<UIWindow>& window, bool success);
    void DoInitWindowData(UIWindow& window);
    void SetFocusWindow(const UIWindow* focus);
    plat::Node* RootCanvasNode() const;
    SceneHandler* Scene() const;
    std::shared_ptr<UIWindow> FindPending(std::string_view windowName) const;

    std::vector<std::shared_ptr<UIWindow>> _uiWindows;        // bottom first
    std::vector<std::shared_ptr<UIWindow>> _willOpenWindows;  // oldest first
    std::shared_ptr<UIWindow> _currentLoadingWindow;
    bool loadTimedOut_ = false;
    bool watchLoadTimeout_;
    plat::EventSystem* _currentEventSystem = nullptr;
    std::map<std::string, const plat::TypeInfo*, std::less<>> _cachedUIBaseDic;
    PermanentWindows permanents_;
    bool subscribed_ = false;
};

}  // namespace m3::ui
