#pragma once

// UIWindow: one window entry of the window handler: the page's name, its template instance and
// page, the opener's policy and arguments, the windows it hid, its creation number and sorting
// order. Entries are shared: the stack, the queue, the load in progress and the hidden lists of
// other entries hold the same entry.

#include "ui/framework/IWindowData.h"
#include "ui/framework/UIBase.h"

#include "core/app/WindowHandler.h"

#include "platform/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace m3::ui {

class UIWindow : public WindowInfo, public IWindowData {
public:
    UIWindow();  // takes the next creation number

    std::string WindowName;  // page name, template name, page class name and resource group
    plat::Ref<UIBase> TargetUIBase;
    WindowArgs Args;
    std::vector<std::shared_ptr<UIWindow>> HidedWindowList;  // what this window hid when it opened
    int WindowIndex = 0;                                     // creation number, from 1
    EWindowType WindowType = static_cast<EWindowType>(0);
    int SortingOrder = 0;
    bool IsFocusWindow = false;
    EWindowLoadState LoadState = EWindowLoadState::None;
    WindowCallback OnWindowLoadComplete;
    // Later requests for this page made while it was queued or loading: told when it opens.
    std::vector<WindowCallback> LaterLoadCompletes;
    WindowCallback OnWindowClosed;
    bool IsUseCustomWindowArgs = false;

    void Release();                // lets go of the arguments, the page and the callbacks
    void Destroy();                // destroys the template instance
    std::string ToString() const;  // for logs; empty while logging is off
};

}  // namespace m3::ui
