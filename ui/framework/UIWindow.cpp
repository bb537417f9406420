/*
 * Keeps the window entry's own duties: numbering it on creation, dropping what it holds,
 * destroying its node and describing it for the log.
 */
#include "ui/framework/UIWindow.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include <atomic>
#include <cstdint>
#include <string_view>

namespace m3::ui {
namespace {

// Creation numbers only order entries; they are never reused within a run.
std::atomic<int> indexCounter{0};

}  // namespace

// The increment comes first, so numbers start at 1, and it is atomic, so no two entries share one.
UIWindow::UIWindow() : WindowIndex(++indexCounter) {
    IsShowLoading = true;
    IsAsyncLoad = true;
}

// Drops the callbacks without running them, and with them whatever they captured. The node is left
// alone; Destroy handles that separately.
void UIWindow::Release() {
    Args.clear();
    TargetUIBase = {};
    OnWindowLoadComplete = {};
    LaterLoadCompletes.clear();
    OnWindowClosed = {};
}

void UIWindow::Destroy() {
    // Does nothing when WindowObj yields no node.
    if (plat::Node* obj = WindowObj.get()) obj->destroy();
}

std::string UIWindow::ToString() const {
    // With logging off the text is empty and costs nothing to build, so use it for log output
    // only.
    if (!LogUtil::CanShowLog()) return {};
    std::string text = "WindowName = " + WindowName + ",";
    // Each entry ends with a comma, the last one too, as in "SortingOrder = 0,".
    const auto add = [&text](std::string_view label, const std::string& value) {
        text.append(label).append(" = ").append(value).append(",");
    };
    add("WindowType", GString::ToText(static_cast<std::int32_t>(WindowType)));
    add("IsShowLoading", GString::ToText(IsShowLoading));
    add("SortingOrder", GString::ToText(SortingOrder));
    add("IsCallSystemBack", GString::ToText(IsCallSystemBack));
    add("IsAsyncLoad", GString::ToText(IsAsyncLoad));
    add("IsHideAllFormerWindow", GString::ToText(IsHideAllFormerWindow));
    add("IsHideLastOneFormerWindow", GString::ToText(IsHideLastOneFormerWindow));
    add("IsHideSameWindowTypeWindow", GString::ToText(IsHideSameWindowTypeWindow));
    add("IsDestroyAllFormerWindow", GString::ToText(IsDestroyAllFormerWindow));
    add("IsDestroyLastOneFormerWindow", GString::ToText(IsDestroyLastOneFormerWindow));
    add("IsBlockOpenWindow", GString::ToText(IsBlockOpenWindow));
    return text;
}

}  // namespace m3::ui
