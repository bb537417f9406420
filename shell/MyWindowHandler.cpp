/*
 * Runs the page hooks of the window framework and, from DoUpdate, a queue of pages that open
 * without a press. A queued page moves from _autoPopupWindows into the slot
 * _currentLoadingAutoPopupWindow, and while that slot is filled no other queued page is started.
 * The load, release and switch paths empty the slot through LetGoOfAutoPopup, which also reports
 * when nothing is left waiting. The hooks compare the page's address with the slot, so another
 * page with the same name does not free it.
 */
#include "shell/MyWindowHandler.h"

#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "ui/framework/SceneHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <any>
#include <string>

namespace m3 {

namespace {

// Null when there is no game manager or its scene object is not a ui::SceneHandler. Callers take
// null as "no scene is loading" and "not in a battle".
const ui::SceneHandler* Scenes() {
    GameManager* manager = GameManager::instance();
    return manager ? dynamic_cast<const ui::SceneHandler*>(manager->Scene()) : nullptr;
}

bool IsLoadingScene() {
    const ui::SceneHandler* scenes = Scenes();
    return scenes && scenes->IsLoadingScene;
}

int OrderOf(const ui::UIWindow& window) {
    const ConfigAutoPopupWindow* row = ConfigUtil::ConfigAutoPopupWindowData().Find(window.WindowName);
    // A page without a table row counts as order 0, so it opens ahead of pages with a positive
    // order.
    return row ? row->Order : 0;
}

void Notify(std::string_view type, const std::string& windowName) {
    MessageDispatcher::SendMessage(nullptr, type, std::any(windowName));
}

}  // namespace

MyWindowHandler* MyWindowHandler::Current() {
    return dynamic_cast<MyWindowHandler*>(ui::WindowHandler::Current());
}

void MyWindowHandler::Init() {
    EnableAutoPopupWindow = false;
}

bool MyWindowHandler::CanSwitchWindow(const ui::UIWindow& window) {
    UserDataManager* user = UserDataManager::instance();
    // Without player data the gate is open: the unlock test needs the manager.
    if (!user || user->IsSystemUnlock(window.WindowName)) return true;
    if (UIController* controller = UIController::instance()) controller->ShowNotUnlock(window.WindowName);
    LogUtil::Log("打开界面" + window.WindowName + "失败，系统未解锁!!!");
    return false;
}

void MyWindowHandler::HandleOnLoadWindowStart(ui::UIWindow& window) {
    // Recorded before the early return below, because CheckAutoPopupWindow needs to know of the
    // start even for a page that shows no busy indicator.
    if (_currentLoadingAutoPopupWindow.get() == &window) autoPopupStarted_ = true;
    if (!window.IsShowLoading || IsLoadingScene()) return;
    if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance())
        loading->ShowDelay(LOADING_DELAY);
}

void MyWindowHandler::HandleOnLoadWindowComplete(ui::UIWindow& window) {
    if (window.IsShowLoading) {
        if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance()) loading->Close();
    }
    // A queued page that failed to load is never released: let it go here.
    if (_currentLoadingAutoPopupWindow.get() == &window && window.LoadState != ui::EWindowLoadState::Loaded)
        LetGoOfAutoPopup();
    Notify("OPEN_WINDOW_COMPLETE", window.WindowName);
}

void MyWindowHandler::HandleOnWindowFocus(ui::UIWindow& window) {
    Notify("FOCUS_WINDOW", window.WindowName);
}

void MyWindowHandler::HandleOnWindowRelease(ui::UIWindow& window) {
    if (_currentLoadingAutoPopupWindow.get() == &window) LetGoOfAutoPopup();
    Notify("RELEASE_WINDOW_COMPLETE", window.WindowName);
}

void MyWindowHandler::DoUpdate() {
    CheckAutoPopupWindow();
}

void MyWindowHandler::LetGoOfAutoPopup() {
    // The slot is emptied before the notice goes out, so a listener that looks at the handler
    // already finds it free.
    _currentLoadingAutoPopupWindow.reset();
    if (_autoPopupWindows.empty()) MessageDispatcher::SendMessage("AUTO_POPUP_WINDOW_ALL_COMPLETE");
}

void MyWindowHandler::AddAutoPopupWindow(std::shared_ptr<ui::UIWindow> window) {
    if (!window) {
        LogUtil::LogError("AddAutoPopupWindow error,window is null!");
        return;
    }
    LogUtil::Log("AddAutoPopupWindow,window = " + window->WindowName);
    _autoPopupWindows.push_back(std::move(window));
}

void MyWindowHandler::RemoveAutoPopupWindow(const std::shared_ptr<ui::UIWindow>& window) {
    if (!window) return;
    LogUtil::Log("RemoveAutoPopupWindow,window = " + window->WindowName);
    // Searches the waiting pages only. A page already taken into the slot is not affected, and for
    // a page queued twice one call removes the first entry.
    const auto it = std::find(_autoPopupWindows.begin(), _autoPopupWindows.end(), window);
    if (it != _autoPopupWindows.end()) _autoPopupWindows.erase(it);
}

void MyWindowHandler::CheckAutoPopupWindow() {
    if (_autoPopupWindows.empty() || !EnableAutoPopupWindow || IsLoadingWindow() || IsLoadingScene() ||
        _currentLoadingAutoPopupWindow)
        return;
    const ui::SceneHandler* scenes = Scenes();
    if (scenes && scenes->CurrentSceneType == ESceneType::BattleScene) return;
    // Sorted at each pick, so pages added since the last one find their place. Equal orders keep
    // the order they were added in: A with 20, B with 10 and C with 10 open as B, C, A.
    std::stable_sort(_autoPopupWindows.begin(), _autoPopupWindows.end(),
                     [](const auto& a, const auto& b) { return OrderOf(*a) < OrderOf(*b); });
    std::shared_ptr<ui::UIWindow> next = _autoPopupWindows.front();
    _autoPopupWindows.erase(_autoPopupWindows.begin());
    // Filled before SwitchWindow, since the hooks may run inside that call and recognise the page
    // by this slot.
    _currentLoadingAutoPopupWindow = next;
    LogUtil::Log("自动弹出窗口:" + next->WindowName);
    // Asked before the switch: afterwards the name could exist because of this very call.
    const bool wasOpen = ExistWindow(next->WindowName);
    autoPopupStarted_ = false;
    SwitchWindow(next, false);
    // Refused, already open or folded into a pending load of that name: no release will come for
    // this entry, so the queue must not wait for one.
    const auto& waiting = WillOpenWindows();
    const bool queued = std::find(waiting.begin(), waiting.end(), next) != waiting.end();
    // The slot is compared again because a hook may have let the page go during the switch; a
    // second release here could repeat the all-complete notice.
    if (_currentLoadingAutoPopupWindow == next && (wasOpen || (!autoPopupStarted_ && !queued)))
        LetGoOfAutoPopup();
}

}  // namespace m3
