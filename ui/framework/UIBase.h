#pragma once

// UIBase: the base of every page. The window handler makes a page from the template of the same
// name, attaches it, and drives its hooks in fixed combinations (open, hide, re-show, release);
// the page class gives its layer, fills itself from the window's arguments and lets go of what
// it holds. Taps and drags reach a page only while it has focus; its close button, the back key
// and a shade tap all return back one window by default.
//
// A page class: derive, give WindowType, InitData and OnRelease, set its policy values in its
// constructor, declare its view fields with DeclareView, register it by its page name.

#include "ui/framework/IWindowData.h"

#include "platform/base/Delegate.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/ViewBinding.h"

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {
class Node;
}

namespace m3::ui {

class WindowHandler;

using WindowArgs = std::vector<std::any>;  // what an opener hands to the page's InitData
using WindowCallback = plat::Delegate<>;

class UIBase : public plat::Component, public IWindowData {
public:
    // ---- State the handler keeps ----
    int SortingOrder = 0;        // the page canvas's order; 0 until shown
    bool IsFocusWindow = false;  // only the focused window's page
    float CacheTimeout = 30.0f;  // seconds an asynchronous load may take where loads are watched
    bool CacheRepeat = false;    // handed to the handler's time-out hook
    bool IsAlive() const { return isAlive_; }  // between LoadUIObj and Release

    virtual EWindowType WindowType() const = 0;
    virtual plat::Node* PlayLeftTopCornerAnimationObj() const { return nullptr; }
    virtual plat::Node* PlayCommonAnimationObj() const { return &node(); }

    // ---- Hooks (the base does nothing unless said) ----
    virtual void DoLoadUIObj() {}
    virtual void OnLoadedUIObj() {}
    virtual void OnAutoLoadedUIObj() {}
    virtual void InitData(const WindowArgs& args) = 0;
    virtual void OnSceneLoadComplete() {}
    virtual void Reshow(const WindowArgs*) {}
    virtual void ReshowAndNotRefocus(const WindowArgs*) {}
    virtual void ReshowAndRefocus(const WindowArgs*) {}
    virtual void RefocusAndNotReshow(const WindowArgs*) {}
    virtual void Refocus(const WindowArgs*) {}
    virtual void HideAndLoseFocus() {}
    virtual void LoseFocusAndNotHide() {}
    virtual void LoseFocus() {}
    virtual void Hide() {}
    virtual void DoRelease() {}
    virtual void OnAutoRelease() {}
    virtual void OnRelease() = 0;
    virtual plat::Node* DoGetGameObject(std::string_view type, std::string_view objName) {
        (void)type;
        (void)objName;
        return nullptr;
    }
    virtual void OnCloseBtnClick();  // returns back one window
    // An override must still end in the handler's ReturnBack with the same arguments.
    virtual void ReturnBack(int depth, WindowCallback onComplete, bool callLifeTimeMethod, bool allowNoWindow,
                            const WindowArgs* args);
    virtual void ReturnBack(const std::string& windowName, WindowCallback onComplete, bool callLifeTimeMethod,
                            bool allowNoWindow, const WindowArgs* args);
    virtual void OnSystemBack() { OnCloseBtnClick(); }
    virtual void HandleOnShadeClick();  // returns back one window
    virtual void HandleOnScreenClick() {}
    virtual void HandleOnDragBegin(plat::Node* raycastObj) { (void)raycastObj; }
    virtual void HandleOnDrag(plat::Vec2 offset) { (void)offset; }
    virtual void HandleOnEndDrag(plat::Node* raycastObj) { (void)raycastObj; }

    // ---- Called by the handler and the dispatchers ----
    void LoadUIObj();  // alive, the three load hooks, views bound, input subscribed
    void Release();    // the three release hooks, views unbound, input unsubscribed, not alive
    void LoadSceneComplete() { OnSceneLoadComplete(); }
    void OnScreenClick();
    void OnDragBegin(plat::Node* raycastObj);
    void OnDrag(plat::Vec2 offset);
    void OnEndDrag(plat::Node* raycastObj);
    void HandleSystemBack();  // only with IsCallSystemBack, focus and input enabled
    void OnShadeClick();      // only with focus and IsHandleShadeClick
    void BlockInteract(bool isTrue);

    // ---- Lookup for the guide: "type=name" or "name"; nothing (logged) when not found ----
    plat::Node* GetGameObject(std::optional<std::string_view> flag);
    plat::Node* GetGameObjectByName(std::string_view objName);
    std::map<std::string, plat::Node*, std::less<>> _selectedObjs;  // consulted first

    // A page's template is our own, so a child its view rows name and the template lacks is a
    // programmer's error: each is logged and, where a handler is set (the tests set one that fails
    // the test), handed to it as "Page_X: what missed". Main thread; empty: log only.
    using BindingMissHandler = std::function<void(const std::string& miss)>;
    static void SetBindingMissHandler(BindingMissHandler handler);

protected:
    // A view field of the page: bound when the page loads, cleared when it is released.
    template <class T>
    void DeclareView(std::string field, std::string path, plat::Ref<T>& slot) {
        views_.push_back(plat::bindView(std::move(field), std::move(path), slot));
    }

private:
    WindowHandler* Handler() const;
    void SubscribeInput(bool on);

    bool isAlive_ = false;
    std::vector<plat::ViewField> views_;
};

}  // namespace m3::ui
