/*
 * Keeps one overlay page and puts the latest guide on it. An open page gets the guide at once;
 * otherwise the guide waits in _pending until the ready callback takes it. Closing drops the
 * waiting guide as well as the page reference.
 */
#include "pages/level/CustomGuideManager.h"

#include "pages/level/Page_CustomGuide.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"

#include "platform/base/Delegate.h"

#include <memory>
#include <utility>

namespace m3 {

void CustomGuideManager::ShowCustomGuide(CustomGuideData data) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("CustomGuideManager: no window handler, the guide " + data.Id + " is not shown");
        return;
    }
    if (Page_CustomGuide* open = windows->GetUIBase<Page_CustomGuide>()) {
        _guideUI = plat::Ref<Page_CustomGuide>(*open);
        open->ShowCustomGuide(std::move(data));
        return;
    }
    // A second guide asked for while the page still loads replaces the first: one page, the
    // latest guide on it.
    const bool alreadyComing = _pending != nullptr && windows->IsPendingWindow(PAGE);
    _pending = std::make_shared<CustomGuideData>(std::move(data));
    if (alreadyComing) return;
    windows->ShowWindow(PAGE, {}, plat::Delegate<>::bind(*this, "CustomGuideManager.ready", [this] {
                            ui::WindowHandler* handler = ui::WindowHandler::Current();
                            Page_CustomGuide* page =
                                handler ? handler->GetUIBase<Page_CustomGuide>() : nullptr;
                            // Taken out before the page check, so a missing page leaves no old
                            // guide behind.
                            std::shared_ptr<CustomGuideData> shown = std::move(_pending);
                            if (!page) return;
                            if (!shown) {  // closed while it loaded: nothing to point at
                                page->CloseCustomGuide({});
                                return;
                            }
                            _guideUI = plat::Ref<Page_CustomGuide>(*page);
                            page->ShowCustomGuide(std::move(*shown));
                        }));
}

void CustomGuideManager::CloseCustomGuide(const std::string& id) {
    _pending.reset();  // a guide closed before its page came is not shown
    if (Page_CustomGuide* page = _guideUI.get()) page->CloseCustomGuide(id);
    // From here GetSortingOrder answers 0, even if the page itself stays open for a next guide.
    _guideUI = {};
}

int CustomGuideManager::GetSortingOrder() const {
    const Page_CustomGuide* page = _guideUI.get();
    return page ? page->SortingOrder : 0;
}

}  // namespace m3
