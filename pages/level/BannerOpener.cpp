/*
 * Opens a window and sees to it that the close callback runs from whichever comes first: the
 * window's own closing, a failure found here, or the task that watches a queued request. These
 * paths share one Once, and an emptied fn tells the others that the matter is settled.
 */
#include "pages/level/BannerOpener.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <memory>
#include <utility>

namespace m3 {

namespace {

// The callback, run at most once whoever calls first.
struct Once {
    std::function<void()> fn;
    void run() {
        if (!fn) return;
        // Emptied before the call, so a callback that leads back here finds nothing to run. The
        // explicit clear is needed because a moved-from std::function may still hold something.
        std::function<void()> f = std::move(fn);
        fn = {};
        f();
    }
};

void Failed(const std::string& name, const std::shared_ptr<Once>& once) {
    LogUtil::LogError(name + " 打开失败，当作已关闭");
    once->run();
}

// Name and Once are taken by value because the coroutine goes on after Open has returned.
plat::Task WatchPending(std::string name, std::shared_ptr<Once> once) {
    for (;;) {
        co_await plat::nextFrame();
        if (!once->fn) co_return;
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        if (!windows) break;
        if (windows->ExistWindow(name)) co_return;  // open: the handler runs the callback on closing
        if (!windows->IsPendingWindow(name)) break;
    }
    Failed(name, once);
}

}  // namespace

void BannerOpener::Open(plat::Component& owner, const std::string& windowName,
                        std::function<void()> onClosed) {
    auto once = std::make_shared<Once>(Once{std::move(onClosed)});
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // Open or requested already: this request would never close on its own.
    if (!windows || windows->ExistWindow(windowName) || windows->IsPendingWindow(windowName)) {
        Failed(windowName, once);
        return;
    }
    windows->ShowWindow(
        windowName, {}, {},
        ui::WindowCallback::bind(owner, "BannerOpener." + windowName, [once] { once->run(); }));
    // An empty onClosed looks the same as a finished one, so such a request is not watched.
    if (!once->fn) return;  // opened and closed already
    if (windows->ExistWindow(windowName)) return;
    if (windows->IsPendingWindow(windowName)) {
        owner.startTask(WatchPending(windowName, once), "BannerOpener.Watch." + windowName);
        return;
    }
    Failed(windowName, once);
}

}  // namespace m3
