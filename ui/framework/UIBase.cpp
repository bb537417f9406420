/*
 * Carries a page from loading to release, passes input on while the page has focus, and finds its
 * nodes by name. Loading binds the view rows, runs the hooks and subscribes input; release undoes
 * this after its own hooks. Closing is not done here: each way out ends in ReturnBack, which hands
 * the request to the current window handler.
 */
#include "ui/framework/UIBase.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/KeyEventManager.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include <string>
#include <utility>
#include <vector>

namespace m3::ui {

// Looked up at each call and not kept. Callers must accept null: the error is logged and their
// request is dropped.
WindowHandler* UIBase::Handler() const {
    WindowHandler* handler = WindowHandler::Current();
    if (!handler) LogUtil::LogError("UIBase: no window handler, " + node().name() + " cannot return back");
    return handler;
}

// ---- Life cycle ----

namespace {

// A local static is built on first use, so the handler can be set at any point of start-up.
UIBase::BindingMissHandler& missHandler() {
    static UIBase::BindingMissHandler handler;
    return handler;
}

}  // namespace

void UIBase::SetBindingMissHandler(BindingMissHandler handler) {
    missHandler() = std::move(handler);
}

// The order matters: the page counts as alive and its views are bound before the hooks run, so
// hooks may use the view fields. Input comes last, so no tap arrives before the hooks have
// finished.
void UIBase::LoadUIObj() {
    isAlive_ = true;
    std::vector<std::string> misses;
    plat::bindViews(node(), views_, &misses);
    if (const BindingMissHandler& handler = missHandler())
        for (const std::string& miss : misses) handler(node().name() + ": " + miss);
    OnAutoLoadedUIObj();
    DoLoadUIObj();
    OnLoadedUIObj();
    SubscribeInput(true);
}

// The hooks run first, while views are still bound and IsAlive is still true. Unbinding earlier
// would leave them with cleared fields.
void UIBase::Release() {
    OnRelease();
    DoRelease();
    OnAutoRelease();
    SubscribeInput(false);
    plat::unbindViews(views_);
    isAlive_ = false;
}

// Removal binds fresh delegates and relies on them matching those added, so both branches share
// the same four. A new input event needs a line in each branch. Without a key manager nothing is
// subscribed.
void UIBase::SubscribeInput(bool on) {
    KeyEventManager* keys = KeyEventManager::instance();
    if (!keys) return;
    const auto click = KeyEventManager::Callback::bind(*this, &UIBase::OnScreenClick);
    const auto begin = KeyEventManager::ObjectCallback::bind(*this, &UIBase::OnDragBegin);
    const auto drag = KeyEventManager::DragCallback::bind(*this, &UIBase::OnDrag);
    const auto end = KeyEventManager::ObjectCallback::bind(*this, &UIBase::OnEndDrag);
    if (on) {
        keys->AddHandleOnScreenClick(click);
        keys->AddHandleOnBeginDrag(begin);
        keys->AddHandleOnDrag(drag);
        keys->AddHandleOnEndDrag(end);
    } else {
        keys->RemoveHandleOnScreenClick(click);
        keys->RemoveHandleOnBeginDrag(begin);
        keys->RemoveHandleOnDrag(drag);
        keys->RemoveHandleOnEndDrag(end);
    }
}

// ---- Input relays: only the focused page hears them ----

void UIBase::OnScreenClick() {
    // Focus is tested when the event arrives, so the subscription can stay in place while focus
    // comes and goes.
    if (IsFocusWindow) HandleOnScreenClick();
}
void UIBase::OnDragBegin(plat::Node* raycastObj) {
    if (IsFocusWindow) HandleOnDragBegin(raycastObj);
}
void UIBase::OnDrag(plat::Vec2 offset) {
    if (IsFocusWindow) HandleOnDrag(offset);
}
void UIBase::OnEndDrag(plat::Node* raycastObj) {
    if (IsFocusWindow) HandleOnEndDrag(raycastObj);
}

void UIBase::HandleSystemBack() {
    WindowHandler* handler = WindowHandler::Current();
    // Asks WindowHandler directly instead of through Handler(), so a back key without a handler is
    // ignored with no error logged.
    if (IsCallSystemBack && IsFocusWindow && handler && handler->IsInteractEnable()) OnSystemBack();
}

void UIBase::OnShadeClick() {
    if (!IsFocusWindow || !IsHandleShadeClick) return;
    LogUtil::Log("OnShadeClick---" + node().name());
    HandleOnShadeClick();
}

void UIBase::BlockInteract(bool isTrue) {
    if (WindowHandler* handler = Handler()) handler->BlockInteract(isTrue);
}

// ---- Closing ----

void UIBase::OnCloseBtnClick() {
    // Goes through the virtual ReturnBack, so a page that overrides it also sees its close button
    // and shade taps.
    ReturnBack(1, {}, true, false, nullptr);
}

void UIBase::HandleOnShadeClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

// Without a handler the call ends here and onComplete is not run.
void UIBase::ReturnBack(int depth, WindowCallback onComplete, bool callLifeTimeMethod, bool allowNoWindow,
                        const WindowArgs* args) {
    if (WindowHandler* handler = Handler())
        handler->ReturnBack(depth, std::move(onComplete), callLifeTimeMethod, allowNoWindow, args);
}

void UIBase::ReturnBack(const std::string& windowName, WindowCallback onComplete, bool callLifeTimeMethod,
                        bool allowNoWindow, const WindowArgs* args) {
    if (WindowHandler* handler = Handler())
        handler->ReturnBack(windowName, std::move(onComplete), callLifeTimeMethod, allowNoWindow, args);
}

// ---- Lookup ----

plat::Node* UIBase::GetGameObject(std::optional<std::string_view> flag) {
    // A missing flag returns at once. An empty one is logged, then goes on as a single empty name,
    // which GetGameObjectByName also logs and answers with null.
    if (!flag || flag->empty()) {
        LogUtil::LogError("GetGameObject失败,flag不能为空!");
        if (!flag) return nullptr;
    }
    const std::string_view text = *flag;
    LogUtil::Log("GetGameObject=>" + std::string(text));
    std::vector<std::string_view> parts;
    // Splits at every '=' and keeps empty parts: "a=b" gives a and b, "a=" gives a and an empty
    // name, "a=b=c" gives three parts and ends in null. The parts are views into the caller's
    // text, so it must outlive them.
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find('=', start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (parts.size() == 1) return GetGameObjectByName(parts[0]);
    if (parts.size() == 2) {
        // The base DoGetGameObject returns null, so this form finds something only on pages that
        // override it.
        if (plat::Node* found = DoGetGameObject(parts[0], parts[1])) return found;
        LogUtil::LogError("GetGameObject失败,flag = " + std::string(text) + "!");
        return nullptr;
    }
    LogUtil::LogError("GetGameObject失败," + std::string(text) + "没有分隔符'='!");
    return nullptr;
}

plat::Node* UIBase::GetGameObjectByName(std::string_view objName) {
    if (objName.empty()) {
        LogUtil::LogError("获取界面GameObject失败,objName不能为空!");
        return nullptr;
    }
    // An entry here wins over a view field of the same name and is returned as stored, even when
    // it is null.
    if (auto it = _selectedObjs.find(objName); it != _selectedObjs.end()) return it->second;
    // A view field of the page stands for its member of that name.
    for (const plat::ViewField& row : views_) {
        // The first row with this name decides; a later duplicate is not tried when its path finds
        // nothing. The path is searched in the node tree each time, not read from the bound field.
        if (row.field != objName) continue;
        if (plat::Node* found = node().find(row.path)) return found;
        LogUtil::LogError("获取界面GameObject失败,界面" + node().name() + "的" + std::string(objName) +
                          "的gameObject属性为空!");
        return nullptr;
    }
    LogUtil::LogError("获取界面GameObject失败,界面" + node().name() + "没有字段" + std::string(objName) +
                      "!");
    return nullptr;
}

}  // namespace m3::ui
