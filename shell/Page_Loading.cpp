/*
 * Shows a random tip icon for SHOW_TIME seconds, then closes the page and passes the opener's
 * HandleLoadingComplete along with the closing call. OnAutoLoadedUIObj seeds the draw and adds the
 * close listener, InitData picks the icon and starts the timer, and OnRelease removes the
 * listener. The close message runs HandleLoadingClose and leaves the timer alone.
 */
#include "shell/Page_Loading.h"

#include "shell/PageHelpers.h"

#include "resources/SpriteLoader.h"

#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/loop/Task.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <string>

namespace m3 {

namespace {

// Builds the handler for both adding and removing the listener, so page and key come out the same
// both times.
MessageHandler CloseHandler(Page_Loading& page) {
    return MessageHandler::Keyed(page, "Page_Loading.Close", [&page](const IMessage&) {
        if (page.HandleLoadingClose) page.HandleLoadingClose();
    });
}

// The Ref is taken by value, so the coroutine keeps its own; the page may be gone when the wait
// ends, and then the step is skipped.
plat::Task WaitThen(float seconds, plat::Ref<Page_Loading> page, void (Page_Loading::*step)()) {
    co_await plat::seconds(seconds);
    if (Page_Loading* p = page.get()) (p->*step)();
}

}  // namespace

Page_Loading::Page_Loading() {
    DeclareView("Img_Bg_Light", "Img_Bg_Light", Img_Bg_Light);
    DeclareView("Img_Bg_Dark", "Img_Bg_Dark", Img_Bg_Dark);
    DeclareView("Img_Frame", "Img_Frame", Img_Frame);
    DeclareView("Img_Icon", "Img_Frame/Img_Icon", Img_Icon);
}

void Page_Loading::OnAutoLoadedUIObj() {
    Random.setSeed(static_cast<std::uint64_t>(platform().time().realtimeSinceStartup() * 1e6) +
                   0x4c6f6164ull);
    MessageDispatcher::AddListener(CLOSE_MESSAGE, CloseHandler(*this));
}

void Page_Loading::InitData(const ui::WindowArgs& args) {
    (void)args;
    LogUtil::Log("Permanent_Loading--Show");
    // The remainder keeps the index inside the list: with 11 names, a draw of 25 gives 25 % 11 =
    // 3, make_a_big_bomb.
    const std::size_t index = static_cast<std::size_t>(Random.next() % _iconList.size());
    if (Img_Icon.alive()) {
        if (SpriteLoader* sprites = SpriteLoader::instance())
            sprites->LoadSprite(Img_Icon.get(), std::string(_iconList[index]), true);
        // An existing canvas is reused, so a repeated call doesn't add a second one.
        plat::Canvas* canvas = Img_Icon->node().getComponent<plat::Canvas>();
        if (!canvas) canvas = &Img_Icon->node().addComponent<plat::Canvas>();
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(SortingOrder + 2);
    }
    if (Img_Bg_Light.alive()) Img_Bg_Light->node().setActive(true);
    if (Img_Bg_Dark.alive()) Img_Bg_Dark->node().setActive(true);
    startTask(WaitThen(SHOW_TIME, plat::Ref<Page_Loading>(*this), &Page_Loading::OnLoadingComplete),
              "Page_Loading.Show");
}

void Page_Loading::OnLoadingComplete() {
    LogUtil::Log("OnLoadingComplete");
    std::function<void()> done = HandleLoadingComplete;
    ReturnBack(1, AfterClose("Page_Loading.Complete", done), true, true, nullptr);
}

void Page_Loading::OnRelease() {
    MessageDispatcher::RemoveListener(CLOSE_MESSAGE, CloseHandler(*this));
}

}  // namespace m3
