/*
 * Opens, stacks and closes pages in one chain: a request is checked, loaded at once or queued, and
 * a loaded page is bound to its class, replaces earlier windows, joins the stack and is started.
 * _currentLoadingWindow ties this together: it stops a second load from starting, and both load
 * coroutines compare it with their own entry after each wait to learn whether their load is still
 * the current one. Both synchronous and asynchronous loads end in OnLoadWindowComplete, which
 * clears that entry before any callback runs. Closing pops entries first, re-shows and refocuses
 * what they covered, and releases the popped ones last. Callbacks and hooks can re-enter the
 * handler, so shared pointers, lists and callbacks are often copied or moved out before the calls.
 */
#include "ui/framework/WindowHandler.h"

#include "resources/ResourceManager.h"
#include "ui/framework/SceneHandler.h"

#include "core/app/GameManager.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Services.h"
#include "platform/loop/TaskScheduler.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace m3::ui {
namespace {

template <class... A>
std::string fmt(std::string_view format, const A&... args) {
    const std::array<std::string, sizeof...(A)> texts{GString::ToText(args)...};
    return GString::Format(format, texts);
}

// Puts the highest creation number last. HideWindow and ReturnBack rely on this: the last entry
// gets the focus hooks. The sort works in place, so passing the stack reorders the stack itself.
void sortByIndex(std::vector<std::shared_ptr<UIWindow>>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->WindowIndex < b->WindowIndex; });
}

// Compares entries by address, not by page name.
bool holds(const std::vector<std::shared_ptr<UIWindow>>& list, const UIWindow* window) {
    return std::any_of(list.begin(), list.end(), [&](const auto& w) { return w.get() == window; });
}

// The opener's own callback runs first, then those of duplicate requests in the order they came.
void callAll(UIWindow& window) {
    // Taken first: a callback may open or close windows, this one included.
    const WindowCallback first = window.OnWindowLoadComplete;
    // The exchange leaves the entry's list empty, so a re-entrant call cannot run the same later
    // callbacks twice.
    const std::vector<WindowCallback> later = std::exchange(window.LaterLoadCompletes, {});
    first.call();
    for (const WindowCallback& c : later) c.call();
}

}  // namespace

WindowHandler* WindowHandler::Current() {
    GameManager* manager = GameManager::instance();
    return manager ? dynamic_cast<WindowHandler*>(manager->Window()) : nullptr;
}

// ---- Creation ----

void WindowHandler::awake() {
    // The member has no initialiser, so it gets its first value here. SetLoadTimeoutWatch counts
    // only when called after awake; an earlier call is overwritten.
    watchLoadTimeout_ = Util::IsWX_MINIGAME;
    _currentEventSystem = &platform().ui().eventSystem();
    if (GameManager* manager = GameManager::instance()) {
        manager->AddHandleUpdate(GameManager::LifeCircleCallback::bind(*this, &WindowHandler::OnUpdate));
        subscribed_ = true;
    } else {
        LogUtil::LogError("WindowHandler: no application object, queued windows never open");
    }
    Init();
}

void WindowHandler::onDestroy() {
    // Removes the same object and method pair that awake bound, and only if awake added it. The
    // manager is looked up again because it may already be gone.
    if (subscribed_) {
        if (GameManager* manager = GameManager::instance())
            manager->RemoveHandleUpdate(
                GameManager::LifeCircleCallback::bind(*this, &WindowHandler::OnUpdate));
    }
    OnRlease();
}

// The queue is served before the game's own step, so DoUpdate already sees a load that started in
// this frame.
void WindowHandler::OnUpdate() {
    DoOpenWindowCheck();
    DoUpdate();
}

// ---- Opening ----

void WindowHandler::ShowWindow(const std::string& windowName, WindowArgs args, WindowCallback onLoaded,
                               WindowCallback onClosed) {
    auto window = std::make_shared<UIWindow>();
    window->WindowName = windowName;
    window->Args = std::move(args);
    // Set from the request on, so a window that only waits in the queue also reads as Loading.
    window->LoadState = EWindowLoadState::Loading;
    window->OnWindowLoadComplete = std::move(onLoaded);
    window->OnWindowClosed = std::move(onClosed);
    SwitchWindow(std::move(window), false);
}

// Looks at the load in progress first, then at the queue from oldest to newest. Windows already on
// the stack are not considered.
std::shared_ptr<UIWindow> WindowHandler::FindPending(std::string_view windowName) const {
    if (_currentLoadingWindow && _currentLoadingWindow->WindowName == windowName)
        return _currentLoadingWindow;
    for (const auto& w : _willOpenWindows) {
        if (w->WindowName == windowName) return w;
    }
    return nullptr;
}

// A request passes its checks in a fixed order: name, prefix, already open, already pending, the
// game's veto, then load or queue. A request turned down for its name or by the veto ends here
// without any of its callbacks being called.
void WindowHandler::SwitchWindow(std::shared_ptr<UIWindow> window, bool isUseCustomWindowArgs) {
    if (!window) {
        LogUtil::LogError("界面跳转失败,window为空!");
        return;
    }
    const std::string name = window->WindowName;
    LogUtil::Log("SwitchWindow,targetWindowName = " + name);
    if (name.empty()) {
        LogUtil::LogError("界面跳转失败,跳转窗口名字不能为空!");
        return;
    }
    if (!name.starts_with(WINDOW_PREFIX)) {
        LogUtil::LogError("界面跳转失败,窗口名字不合法:" + name + "，格式应该以Page_开头");
        return;
    }
    if (ExistWindow(name)) {
        LogUtil::LogWarning("重复窗口:" + name + ",不做跳转处理,界面返回到:" + name);
        // Read before ReturnBack, which may pop windows and change what is on top.
        const bool isTop = _uiWindows.back()->WindowName == name;
        ReturnBack(name, window->OnWindowLoadComplete, true, false, nullptr);
        // Already in front: nothing closes, but the caller still hears that its page is open.
        if (isTop) window->OnWindowLoadComplete.call();
        return;
    }
    // Queued or loading: one window of a name, so one resource group; the caller is told when it opens.
    if (std::shared_ptr<UIWindow> pending = FindPending(name)) {
        LogUtil::LogWarning("重复窗口:" + name + ",界面正在加载或排队,不再打开");
        // Only the load callback is carried over to the pending entry; the arguments and close
        // callback of the second request are not used.
        if (!window->OnWindowLoadComplete.isEmpty())
            pending->LaterLoadCompletes.push_back(window->OnWindowLoadComplete);
        return;
    }
    // Asked after the duplicate checks, so an override is not consulted for a page that is already
    // open or pending.
    if (!CanSwitchWindow(*window)) {
        LogUtil::Log("不能切换界面!");
        return;
    }
    window->IsUseCustomWindowArgs = isUseCustomWindowArgs;
    if (CanOpenWindowImmediately(*window)) {
        LoadWindow(std::move(window));
    } else {
        _willOpenWindows.push_back(std::move(window));
    }
}

// Without a scene handler the current scene counts as StartScene. DoOpenWindowCheck does not go
// through this hook, so an override that returns false sends the window to the queue, from where
// it can still open on a later frame.
bool WindowHandler::CanOpenWindowImmediately(const UIWindow& window) {
    const SceneHandler* scene = Scene();
    const ESceneType current = scene ? scene->CurrentSceneType : ESceneType::StartScene;
    return CanOpenWindow() && SceneAllowed(window.LoadScene, current);
}

bool WindowHandler::CanOpenWindow() {
    if (IsLoadingWindow()) return false;
    // A scene change holds pages back only until its state reaches LoadSceneWindow; from then on
    // pages may open although the scene is still marked as loading.
    if (const SceneHandler* scene = Scene();
        scene && scene->IsLoadingScene && scene->LoadingState < ESceneLoadingState::LoadSceneWindow)
        return false;
    if (const UIWindow* top = GetCurrentUIWindow(); top && top->IsBlockOpenWindow) return false;
    return !permanents_.AnyBlocksOpenWindow();
}

void WindowHandler::DoOpenWindowCheck() {
    if (_willOpenWindows.empty() || !CanOpenWindow()) return;
    const SceneHandler* scene = Scene();
    const ESceneType current = scene ? scene->CurrentSceneType : ESceneType::StartScene;
    for (auto it = _willOpenWindows.begin(); it != _willOpenWindows.end(); ++it) {
        // A window bound to another scene is passed over, not dropped. With A waiting for another
        // scene and B allowed here, B opens and A keeps its place at the head.
        if (!SceneAllowed((*it)->LoadScene, current)) continue;
        // Moved out before the erase, which destroys the slot and invalidates the iterator. The
        // load comes after the erase because a synchronous load runs callbacks that may change the
        // queue, and the return keeps the loop from going on with a dead iterator.
        std::shared_ptr<UIWindow> window = std::move(*it);
        _willOpenWindows.erase(it);
        LoadWindow(std::move(window));
        return;
    }
}

// Touches the queue only: a window already loading carries on. The removed entry's callbacks are
// not called.
void WindowHandler::RemoveWillOpenWindow(std::string_view windowName) {
    const auto it = std::find_if(_willOpenWindows.begin(), _willOpenWindows.end(),
                                 [&](const auto& w) { return w->WindowName == windowName; });
    if (it != _willOpenWindows.end()) _willOpenWindows.erase(it);
}

// ---- Loading ----

void WindowHandler::LoadWindow(std::shared_ptr<UIWindow> window) {
    LogUtil::Log("LoadWindow, window = " + window->WindowName);
    if (window->IsAsyncLoad) window->IsShowLoading = true;
    // Set before the hook and both load paths, so a ShowWindow call made from the hook finds the
    // handler busy and is queued.
    _currentLoadingWindow = window;
    loadTimedOut_ = false;
    BlockInteract(true);
    HandleOnLoadWindowStart(*window);
    // Clears the focus flag of every open window for the length of the load. With null, no focus
    // hook is called.
    SetFocusWindow(nullptr);
    // The synchronous path finishes inside this call, so the opener's load callback can run before
    // ShowWindow returns.
    if (!window->IsAsyncLoad) {
        ResourceManager* resources = ResourceManager::instance();
        // The page name is also the resource group, which is what lets a later
        // ReleaseAssetWithGroupName find what was loaded here.
        plat::Node* obj = resources ? resources->LoadGameObject(window->WindowName, RootCanvasNode(), {},
                                                                window->WindowName)
                                    : nullptr;
        if (obj) window->WindowObj = plat::Ref<plat::Node>(*obj);
        // The short circuit matters: InitWindowUIBase dereferences WindowObj and must not run when
        // no object was made.
        OnLoadWindowComplete(window, obj && InitWindowUIBase(window));
        return;
    }
    // These defaults apply when the page class is not found or no instance of it can be made. The
    // load still goes on with the template alone.
    float timeout = 30.0f;
    bool repeat = false;
    std::vector<std::string> assets{window->WindowName};
    if (const plat::TypeInfo* type = LoadUIBase(window->WindowName)) {
        // The page class's own values, read from a throw-away instance.
        plat::Node& temp = platform().scenes().activeScene().createRoot("TempUIBase");
        temp.setActive(false);
        if (auto* page = dynamic_cast<UIBase*>(platform().types().create(*type, temp))) {
            assets.insert(assets.end(), page->CacheAssets.begin(), page->CacheAssets.end());
            timeout = page->CacheTimeout;
            repeat = page->CacheRepeat;
        }
        // Destroyed only after the asset names, time-out and repeat flag were copied out, as the
        // page pointer is not usable afterwards.
        temp.destroy();
    }
    if (watchLoadTimeout_) {
        startTask(CheckWindowLoadTimeout(window, timeout, repeat));
    } else {
        StopwatchHelper::StartStopwatch("LoadWindow--" + window->WindowName);
    }
    startTask(LoadWindowAsync(window, std::move(assets)));
}

// Parameters are taken by value so that they live in the coroutine frame; LoadWindow returns while
// the load is still running.
plat::Task WindowHandler::LoadWindowAsync(std::shared_ptr<UIWindow> window, std::vector<std::string> assets) {
    ResourceManager* resources = ResourceManager::instance();
    // Shared with the callback, so the map stays valid for as long as either the coroutine or the
    // callback exists.
    auto loaded = std::make_shared<AssetMap>();
    if (resources) {
        AssetListCallback done = [loaded](const AssetMap* map) {
            // A null result leaves the map empty, so the template lookup below fails and the load
            // ends as a failed one.
            if (map) *loaded = *map;
        };
        co_await resources->ILoadAssetListAsync(std::move(assets), done, {}, window->WindowName);
    }
    // A time-out already ended this load: what arrives late is not opened, nor kept.
    if (_currentLoadingWindow != window) {
        if (resources) resources->ReleaseAssetWithGroupName(window->WindowName);
        co_return;
    }
    plat::Node* obj = nullptr;
    if (auto it = loaded->find(window->WindowName); it != loaded->end()) {
        // An asset of another type or a template without a root leaves obj null and is handled
        // like a missing asset.
        if (auto tmpl = std::dynamic_pointer_cast<plat::TemplateAsset>(it->second); tmpl && tmpl->root())
            obj = &platform().scenes().instantiate(*tmpl->root(), RootCanvasNode());
    }
    if (!obj) {
        LogUtil::LogError("LoadWindow error," + window->WindowName + " 界面模板加载失败!");
        // A failure must go through here too; otherwise input would stay blocked and the handler
        // would stay loading.
        OnLoadWindowComplete(window, false);
        co_return;
    }
    window->WindowObj = plat::Ref<plat::Node>(*obj);
    const bool success = InitWindowUIBase(window);
    OnLoadWindowComplete(window, success);
    // Matches the StartStopwatch in LoadWindow, which also runs only when the time-out watch is
    // off.
    if (!watchLoadTimeout_) StopwatchHelper::StopStopwatch("LoadWindow--" + window->WindowName);
}

plat::Task WindowHandler::CheckWindowLoadTimeout(std::shared_ptr<UIWindow> window, float timeout,
                                                 bool repeat) {
    double sum = 0.0;
    for (;;) {
        co_await plat::nextFrame();
        sum += platform().time().deltaTime();
        // Checked before the time-out, so a load that ended during the wait is not reported as
        // timed out, however large the sum has become.
        if (_currentLoadingWindow != window) co_return;  // the load ended
        // The time is summed frame by frame: with a limit of 30 and frames of 0.5 the loop ends on
        // the 60th frame.
        if (sum >= timeout) break;
    }
    LogUtil::Log("Load window:" + window->WindowName + " resources timeout");
    loadTimedOut_ = true;
    // The handler does not stay loading: the entry ends as a failed load.
    OnLoadWindowComplete(window, false);
    // Called once the handler is idle again, so an override can request the page anew without
    // meeting its own pending entry.
    AsyncLoadTimeout(repeat);
    SetFocusWindow(GetCurrentUIWindow());
}

// Finds the page class by page name and caches only valid ones; a missing or unsuitable class is
// looked up and logged again at each request.
const plat::TypeInfo* WindowHandler::LoadUIBase(const std::string& name) {
    if (!name.starts_with(WINDOW_PREFIX)) return nullptr;
    if (auto it = _cachedUIBaseDic.find(name); it != _cachedUIBaseDic.end()) return it->second;
    const plat::TypeRegistry& types = platform().types();
    const plat::TypeInfo* type = types.byName(name);
    if (!type) {
        LogUtil::LogError("不存在类名为" + name + "的类");
        return nullptr;
    }
    const plat::TypeInfo* base = types.find<UIBase>();
    if (!base || !type->derivesFrom(*base)) {
        LogUtil::LogWarning("类" + name + "未继承UIBase");
        return nullptr;
    }
    _cachedUIBaseDic.emplace(name, type);
    return type;
}

// Needs a live WindowObj. On false the entry was not put on the stack, and its object is left for
// OnLoadWindowComplete to destroy.
bool WindowHandler::InitWindowUIBase(const std::shared_ptr<UIWindow>& window) {
    SetWindowObjProperties(*window);
    plat::Node& obj = *window->WindowObj.get();
    // A template may already carry its page component; the class registered under the page name is
    // attached only when it does not.
    UIBase* page = obj.getComponent<UIBase>();
    if (!page) {
        if (const plat::TypeInfo* type = LoadUIBase(window->WindowName))
            page = dynamic_cast<UIBase*>(platform().types().create(*type, obj));
    }
    if (!page) {
        LogUtil::LogError("界面加载失败,脚本" + window->WindowName + "不存在");
        return false;
    }
    window->TargetUIBase = plat::Ref<UIBase>(*page);
    // Must be set before HandleFormerWindow, which picks the windows to hide by comparing types.
    window->WindowType = page->WindowType();
    CopyWindowData(*window, *page, window->IsUseCustomWindowArgs);
    // Runs before the push, so the new window is not among those it closes or hides.
    HandleFormerWindow(*window);
    _uiWindows.push_back(window);
    return true;
}

void WindowHandler::SetWindowObjProperties(UIWindow& window) {
    LogUtil::Log("SetWindowObjProperties," + window.WindowName);
    plat::Node& obj = *window.WindowObj.get();
    obj.setName(window.WindowName);
    if (plat::Node* root = RootCanvasNode()) obj.setParent(root, false);
    obj.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    obj.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    if (auto* rect = obj.getComponent<plat::RectTransform>()) {
        // Anchors at the parent's corners with zero offsets stretch the page over the whole root.
        rect->setAnchorMin({0.0f, 0.0f});
        rect->setAnchorMax({1.0f, 1.0f});
        rect->setOffsetMin({0.0f, 0.0f});
        rect->setOffsetMax({0.0f, 0.0f});
    }
    // Stays inactive until DoInitWindowData has given it a sorting order and the focus.
    obj.setActive(false);
}

// Applies the new window's policy to the stack below it. Destroying all or hiding all ends the
// work; destroying the last one goes on with the hiding rules for what remains.
void WindowHandler::HandleFormerWindow(UIWindow& window) {
    if (_uiWindows.empty()) return;
    if (window.IsDestroyAllFormerWindow) {
        ReturnBack(static_cast<int>(_uiWindows.size()), {}, false, true);
        return;
    }
    // allowNoWindow is false here, so when only one window is open ReturnBack refuses and that
    // window stays.
    if (window.IsDestroyLastOneFormerWindow) ReturnBack(1, {}, false, false);
    if (window.IsHideAllFormerWindow) {
        HideWindow(window, _uiWindows);
        return;
    }
    std::vector<std::shared_ptr<UIWindow>> hide;
    for (const auto& w : _uiWindows) {
        // A full-screen page hides everything but SceneBaseWindow entries; any other page hides
        // only its own type, and only when its flag asks for it. Over a SceneBaseWindow and a
        // FullScreen page, a new FullScreen page hides just the second.
        if (window.WindowType == EWindowType::FullScreen
                ? w->WindowType != EWindowType::SceneBaseWindow
                : window.IsHideSameWindowTypeWindow && w->WindowType == window.WindowType)
            hide.push_back(w);
    }
    HideWindow(window, hide);
    // Checked again because the hide hooks may have closed windows.
    if (_uiWindows.empty()) return;
    // Held by value so that the entry outlives the hooks below even if they pop it.
    const std::shared_ptr<UIWindow> top = _uiWindows.back();
    if (!window.IsHideLastOneFormerWindow) {
        if (UIBase* page = top->TargetUIBase.get()) {
            page->LoseFocusAndNotHide();
            page->LoseFocus();
        }
    } else if (!holds(hide, top.get())) {
        std::vector<std::shared_ptr<UIWindow>> only{top};
        HideWindow(window, only);
    }
}

void WindowHandler::HideWindow(UIWindow& window, std::vector<std::shared_ptr<UIWindow>>& list) {
    if (list.empty()) return;
    sortByIndex(list);
    // Copied: the list may be the stack itself, which the hooks must not see change under them.
    const std::vector<std::shared_ptr<UIWindow>> ordered = list;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::shared_ptr<UIWindow>& w = ordered[i];
        plat::Node* obj = w->WindowObj.get();
        // An inactive window was hidden by someone else, whose list will show it again. Recording
        // it here too would bring it back when the wrong window closes.
        if (!obj || !obj->activeSelf() || holds(window.HidedWindowList, w.get())) continue;
        if (UIBase* page = w->TargetUIBase.get()) {
            // Only the newest entry in the list is told that it loses focus; the others are just
            // hidden.
            if (i + 1 == ordered.size()) {
                page->HideAndLoseFocus();
                page->LoseFocus();
            } else {
                page->Hide();
            }
        }
        obj->setActive(false);
        window.HidedWindowList.push_back(w);
    }
}

void WindowHandler::OnLoadWindowComplete(const std::shared_ptr<UIWindow>& window, bool success) {
    LogUtil::LogFormat("OnLoadWindowComplete,window = {0},success = {1}", window->ToString(), success);
    // Callers must pass their own shared pointer, not _currentLoadingWindow itself: the reset
    // would empty the reference used below. The reset comes before the callbacks so that they can
    // start the next load.
    if (_currentLoadingWindow == window) _currentLoadingWindow.reset();
    BlockInteract(false);
    if (success) {
        window->LoadState = EWindowLoadState::Loaded;
        DoInitWindowData(*window);
    } else {
        // Does nothing when initialisation failed, as the entry was not pushed yet.
        std::erase(_uiWindows, window);
        // Nothing holds what was made or loaded for it: the object and its group go.
        window->Destroy();
        window->WindowObj = {};
        if (ResourceManager* resources = ResourceManager::instance())
            resources->ReleaseAssetWithGroupName(window->WindowName);
        SetFocusWindow(GetCurrentUIWindow());
    }
    HandleOnLoadWindowComplete(*window);
}

void WindowHandler::DoInitWindowData(UIWindow& window) {
    LogUtil::Log("DoInitWindowData,window = " + window.WindowName);
    // The new entry is already on the stack but still has order 0, so it does not raise the
    // maximum. If a layer's base were 1000 and its open windows had 1100 and 1200, this one would
    // get 1300.
    const int order = GetMaximumSortingOrder(window.WindowType) + SORTING_ORDER_INTERVAL;
    window.SortingOrder = order;
    UIBase* page = window.TargetUIBase.get();
    if (page) page->SortingOrder = order;
    plat::Node* obj = window.WindowObj.get();
    DisplayUtil::SetCanvasSortingOrder(obj, order);
    SetFocusWindow(&window);
    // Sorted, focused, then shown; the page's own hooks run on an active object, LoadUIObj before
    // InitData.
    if (obj) obj->setActive(true);
    if (page) {
        page->LoadUIObj();
        page->InitData(window.Args);
    }
    if (obj) {
        if (auto* raycaster = obj->getComponent<plat::GraphicRaycaster>())
            raycaster->setIgnoreReversedGraphics(false);
    }
    // Last, so that callbacks meet a page that is shown and has its data.
    callAll(window);
}

// Leaves at most one flag set, on the entry and its page alike; null clears them all.
void WindowHandler::SetFocusWindow(const UIWindow* focus) {
    for (const auto& w : _uiWindows) {
        w->IsFocusWindow = w.get() == focus;
        if (UIBase* page = w->TargetUIBase.get()) page->IsFocusWindow = w->IsFocusWindow;
    }
    if (focus) HandleOnWindowFocus(const_cast<UIWindow&>(*focus));
}

// ---- Returning back ----

void WindowHandler::ReturnBack(int depth, WindowCallback onFinished, bool callLifeTimeMethod,
                               bool allowNoWindow, const WindowArgs* args) {
    LogUtil::LogFormat("ReturnBack,depth = {0},callLifeTimeMethod = {1},allowNoWindow = {2}", depth,
                       callLifeTimeMethod, allowNoWindow);
    // This and the other early returns below do not call onFinished.
    if (depth <= 0) {
        LogUtil::LogError(fmt("返回深度错误,depth = {0}，depth应为大于0的整数！", depth));
        return;
    }
    if (_uiWindows.empty()) {
        LogUtil::LogWarning(fmt("返回深度提醒,depth = {0},_uiWindows里已经没有窗口!!!", depth));
        return;
    }
    const int size = static_cast<int>(_uiWindows.size());
    // With 3 windows, depth 5 becomes 3 when an empty stack is allowed and 2 when it is not, which
    // leaves the bottom window. A single window is then not closed at all.
    if (depth >= size) {
        if (allowNoWindow) {
            LogUtil::LogWarning(fmt("depth = {0},销毁所有界面!!!", depth));
            depth = size;
        } else {
            LogUtil::LogError(fmt("ReturnBack错误!!!depth不合法,如果返回{0}层，将没有界面!!!", depth));
            if (size < 2) {
                LogUtil::LogError("ReturnBack错误!!!depth不合法,只有一层，无法返回!");
                return;
            }
            LogUtil::LogError("ReturnBack错误!!!depth不合法,容错处理,返回到第一层!");
            depth = size - 1;
        }
    }
    LogUtil::LogFormat("ReturnBack Start,depth = {0}", depth);
    std::vector<std::shared_ptr<UIWindow>> popped;
    std::vector<std::shared_ptr<UIWindow>> reshow;
    for (int i = 0; i < depth; ++i) {
        std::shared_ptr<UIWindow> top = std::move(_uiWindows.back());
        _uiWindows.pop_back();
        // A popped window may have been hidden by the one above it and must not be shown again. If
        // B hid A and C hid B, popping two collects B from C, drops B, and ends with A alone.
        std::erase(reshow, top);
        reshow.insert(reshow.end(), top->HidedWindowList.begin(), top->HidedWindowList.end());
        popped.push_back(std::move(top));
    }
    if (!_uiWindows.empty()) {
        // Nothing was hidden, so the new top was visible all along and only regains the focus.
        if (reshow.empty()) {
            UIWindow& top = *_uiWindows.back();
            SetFocusWindow(&top);
            if (UIBase* page = top.TargetUIBase.get(); page && callLifeTimeMethod) {
                page->RefocusAndNotReshow(args);
                page->Refocus(args);
            }
        } else {
            sortByIndex(reshow);
            for (const auto& w : reshow) {
                // All objects are active before the first hook runs, so no hook sees a
                // half-restored set.
                if (plat::Node* obj = w->WindowObj.get()) obj->setActive(true);
            }
            // The focus goes to the newest re-shown window, the one that also gets the refocus
            // hooks.
            SetFocusWindow(reshow.back().get());
            if (callLifeTimeMethod) {
                for (std::size_t i = 0; i < reshow.size(); ++i) {
                    UIBase* page = reshow[i]->TargetUIBase.get();
                    if (!page) continue;
                    if (i + 1 == reshow.size()) {
                        page->ReshowAndRefocus(args);
                        page->Refocus(args);
                        page->Reshow(args);
                    } else {
                        page->ReshowAndNotRefocus(args);
                        page->Reshow(args);
                    }
                }
            }
        }
    }
    // Released after the uncovered windows are back, so close callbacks see the stack without the
    // popped entries.
    for (const auto& w : popped) ReleaseUIWindow(w);
    onFinished.call();
}

// Closes everything above the named window, searching from the top. With A, B and C open, A gives
// depth 3 - 1 - 0 = 2. If the target is already on top, nothing closes and onFinished is not
// called.
void WindowHandler::ReturnBack(const std::string& targetWindow, WindowCallback onFinished,
                               bool callLifeTimeMethod, bool allowNoWindow, const WindowArgs* args) {
    LogUtil::LogFormat("ReturnBack,targetWindow = {0},callLifeTimeMethod = {1}", targetWindow,
                       callLifeTimeMethod);
    int position = -1;
    for (int i = static_cast<int>(_uiWindows.size()) - 1; i >= 0; --i) {
        if (_uiWindows[static_cast<std::size_t>(i)]->WindowName == targetWindow) {
            position = i;
            break;
        }
    }
    if (position < 0) {
        LogUtil::LogError("ReturnBack错误!!!没有打开的界面" + targetWindow);
        return;
    }
    const int depth = static_cast<int>(_uiWindows.size()) - 1 - position;
    if (depth > 0) {
        ReturnBack(depth, std::move(onFinished), callLifeTimeMethod, allowNoWindow, args);
    } else {
        LogUtil::LogWarning("无效返回，返回界面和当前界面一致,targetWindow = " + targetWindow);
    }
}

// Does not take the entry off the stack; ReturnBack pops it beforehand.
void WindowHandler::ReleaseUIWindow(const std::shared_ptr<UIWindow>& window) {
    if (!window) {
        LogUtil::LogError("ReleaseUIWindow error,window is null!");
        return;
    }
    LogUtil::LogFormat("ReleaseUIWindow,window :{0}", window->ToString());
    if (UIBase* page = window->TargetUIBase.get()) {
        page->Release();
        page->destroy();
    }
    if (ResourceManager* resources = ResourceManager::instance())
        resources->ReleaseAssetWithGroupName(window->WindowName);
    // Copied because window->Release lets go of the callbacks. It is called before that step,
    // while the entry still has its arguments.
    const WindowCallback closed = window->OnWindowClosed;
    closed.call();
    window->Release();
    HandleOnWindowRelease(*window);
    if (window->WindowObj.alive()) startTask(DelayWindowSourcesRelease(window->WindowObj));
}

// Takes its own reference, as the entry may be gone before the next frame.
plat::Task WindowHandler::DelayWindowSourcesRelease(plat::Ref<plat::Node> windowObj) {
    if (plat::Node* obj = windowObj.get()) {
        plat::Vec3 p = obj->transform().localPosition();
        // A rect-driven object keeps its place through its anchored position.
        if (auto* rect = obj->getComponent<plat::RectTransform>())
            rect->setAnchoredPosition(rect->anchoredPosition() + plat::Vec2{10000.0f - p.x, 0.0f});
        p.x = 10000.0f;
        obj->transform().setLocalPosition(p);
    }
    co_await plat::nextFrame();
    // Fetched again because the object may have been destroyed during the wait.
    if (plat::Node* obj = windowObj.get()) obj->destroy();
}

// Only the page on top is told; the windows under it are not.
void WindowHandler::OnSceneLoadComplete() {
    UIWindow* top = GetCurrentUIWindow();
    if (!top) return;
    if (UIBase* page = top->TargetUIBase.get()) page->LoadSceneComplete();
}

// ---- Queries ----

const WindowInfo* WindowHandler::GetCurrentWindow() {
    return GetCurrentUIWindow();
}

UIWindow* WindowHandler::GetCurrentUIWindow() {
    if (_uiWindows.empty()) {
        LogUtil::LogWarning("窗口列表里没有窗口!!!");
        return nullptr;
    }
    return _uiWindows.back().get();
}

UIWindow* WindowHandler::GetLastWindow() {
    if (_uiWindows.size() < 2) {
        LogUtil::LogWarning("窗口列表里没有Last窗口!!!");
        return nullptr;
    }
    return _uiWindows[_uiWindows.size() - 2].get();
}

UIBase* WindowHandler::GetCurrentUIManager() {
    UIWindow* w = GetCurrentUIWindow();
    return w ? w->TargetUIBase.get() : nullptr;
}

UIBase* WindowHandler::GetLastUIManager() {
    UIWindow* w = GetLastWindow();
    return w ? w->TargetUIBase.get() : nullptr;
}

UIWindow* WindowHandler::GetWindow(std::string_view windowName) const {
    for (const auto& w : _uiWindows) {
        if (w->WindowName == windowName) return w.get();
    }
    return nullptr;
}

bool WindowHandler::ExistWindow(std::string_view windowName) const {
    return GetWindow(windowName) != nullptr;
}

// ---- Input and sorting ----

bool WindowHandler::IsInteractEnable() const {
    return _currentEventSystem && _currentEventSystem->enabled();
}

// Blocking switches the whole event system off. Without one this does nothing, and
// IsInteractEnable reports false.
void WindowHandler::BlockInteract(bool isTrue) {
    LogUtil::LogFormat("BlockInteract--{0}", isTrue);
    if (_currentEventSystem) _currentEventSystem->setEnabled(!isTrue);
}

// The type's numeric value is the floor of its layer, so an empty layer returns that value.
// Windows of other types do not count.
int WindowHandler::GetMaximumSortingOrder(EWindowType type) const {
    const int base = static_cast<int>(type);
    int order = base;
    for (const auto& w : _uiWindows) {
        if (w->WindowType == type) order = std::max(order, std::max(w->SortingOrder, base));
    }
    return order;
}

// For objects outside the stack. The order is not recorded here, so two calls with no change in
// the stack between them give the same value.
int WindowHandler::SetMaximumSortingOrder(EWindowType type, plat::Node* window) {
    if (!window) {
        LogUtil::LogWarning("SetMaximumSortingOrder 失败，window 不能为 null！！！");
        return 0;
    }
    const int order = GetMaximumSortingOrder(type) + SORTING_ORDER_INTERVAL;
    DisplayUtil::SetCanvasSortingOrder(window, order);
    return order;
}

plat::Node* WindowHandler::RootCanvasNode() const {
    GameManager* manager = GameManager::instance();
    plat::Canvas* canvas = manager ? manager->RootCanvas() : nullptr;
    return canvas ? &canvas->node() : nullptr;
}

// Null also when the application's scene handler is of another class; the callers here then assume
// StartScene.
SceneHandler* WindowHandler::Scene() const {
    GameManager* manager = GameManager::instance();
    return manager ? dynamic_cast<SceneHandler*>(manager->Scene()) : nullptr;
}

}  // namespace m3::ui
