#pragma once

// MyWindowHandler: the game's window handler. Over the framework's page handling it adds a gate
// that refuses pages whose feature is still locked (with the not-unlocked notice), the busy
// indicator 0.5 s into a page load that shows one, bus notices when a page opens, takes focus or
// goes, and a queue of pages that open by themselves one at a time, by their order in the
// auto-popup table, while the player is idle outside a level.
//
// A queued page whose switch is refused, fails to load or lands on a page already open is let go
// at once, so the queue goes on instead of waiting for a release that never comes.
//
// Main thread only.

#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include <memory>
#include <vector>

namespace m3 {

class MyWindowHandler : public ui::WindowHandler {
public:
    static constexpr float LOADING_DELAY = 0.5f;  // seconds before the busy indicator shows

    static MyWindowHandler* Current();

    bool EnableAutoPopupWindow = false;
    void AddAutoPopupWindow(std::shared_ptr<ui::UIWindow> window);
    void RemoveAutoPopupWindow(const std::shared_ptr<ui::UIWindow>& window);
    const std::vector<std::shared_ptr<ui::UIWindow>>& AutoPopupWindows() const { return _autoPopupWindows; }
    const ui::UIWindow* CurrentLoadingAutoPopupWindow() const { return _currentLoadingAutoPopupWindow.get(); }

    // ---- Hooks of the framework handler ----
    void Init() override;
    void OnRlease() override {}
    bool CanSwitchWindow(const ui::UIWindow& window) override;
    void HandleOnLoadWindowStart(ui::UIWindow& window) override;
    void HandleOnLoadWindowComplete(ui::UIWindow& window) override;
    void HandleOnWindowFocus(ui::UIWindow& window) override;
    void DoUpdate() override;
    void HandleOnWindowRelease(ui::UIWindow& window) override;

private:
    void CheckAutoPopupWindow();
    void LetGoOfAutoPopup();

    std::vector<std::shared_ptr<ui::UIWindow>> _autoPopupWindows;
    std::shared_ptr<ui::UIWindow> _currentLoadingAutoPopupWindow;
    bool autoPopupStarted_ = false;  // the queued page's load began
};

}  // namespace m3
