#pragma once

// WindowHandler: opens pages by name, stacks and sorts them, returns to earlier pages.
// Thin framework base, filled in by the UI framework; until then it holds only what the core
// relies on, and it never has a window open. The application object creates the first
// registered subclass in its place.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace m3 {

// One open window. The UI framework adds its page.
struct WindowInfo {
    plat::Ref<plat::Node> WindowObj;  // the window's scene object
};

class WindowHandler : public plat::Component {
public:
    // The topmost open window, or none with the warning "窗口列表里没有窗口!!!".
    virtual const WindowInfo* GetCurrentWindow();
    virtual void Logout() {}
};

}  // namespace m3
