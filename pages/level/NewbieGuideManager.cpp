/*
 * Forwards guide queries and continue requests to the one registered page, and answers false or
 * does nothing while the reference yields no page.
 */
#include "pages/level/NewbieGuideManager.h"

#include "pages/level/Page_NewbieGuide.h"

namespace m3 {

bool NewbieGuideManager::IsDuringNewbieGuiding() const {
    const Page_NewbieGuide* page = _guideUI.get();
    return page && page->IsDuringNewbieGuiding();
}

void NewbieGuideManager::ContinueGuide() {
    if (Page_NewbieGuide* page = _guideUI.get()) page->ContinueGuide();
}

void NewbieGuideManager::SetGuideUI(Page_NewbieGuide& page) {
    _guideUI = plat::Ref<Page_NewbieGuide>(page);
}

}  // namespace m3
