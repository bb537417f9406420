/*
 * Keeps the overlays in the order they were added and asks them in that order. Every walk goes
 * through Live(), which leaves out entries whose component is gone, so a window pointer is not
 * followed after its owner has died.
 */
#include "ui/framework/PermanentWindows.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"

namespace m3::ui {

std::vector<ISingletonWindow*> PermanentWindows::Live() const {
    std::vector<ISingletonWindow*> live;
    for (const Entry& e : entries_) {
        if (e.owner.alive()) live.push_back(e.window);
    }
    return live;
}

bool PermanentWindows::AnyBlocksOpenWindow() const {
    for (ISingletonWindow* w : Live()) {
        if (w->IsShow() && w->IsBlockOpenWindow()) return true;
    }
    return false;
}

void PermanentWindows::HandleSystemBack(WindowHandler& handler) const {
    const std::vector<ISingletonWindow*> live = Live();
    // Answering comes before swallowing, whatever the order: a later overlay that answers gets the
    // key even if an earlier one blocks it.
    for (ISingletonWindow* w : live) {
        if (w->IsShow() && w->IsCallSystemBack()) {
            w->CallSystemBack();
            return;
        }
    }
    for (ISingletonWindow* w : live) {
        if (w->IsShow() && w->IsBlockSystemBack()) return;
    }
    UIBase* page = handler.GetCurrentUIManager();
    if (!page) {
        LogUtil::LogError("HandleSystemBack错误,三种类型的响应窗口不应该都为空!");
        return;
    }
    if (page->IsCallSystemBack) page->HandleSystemBack();
}

void PermanentWindows::CloseOnSceneChange() const {
    // Live() returns a copy, so a Close that adds an overlay does not disturb this loop.
    for (ISingletonWindow* w : Live()) {
        if (w->IsCloseWhenChangeScene()) w->Close();
    }
}

}  // namespace m3::ui
