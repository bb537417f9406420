#pragma once

// NewbieGuideManager: the two questions other code asks about the story guide: does one run, and
// go on with it. The story guide page tells it about itself when it opens or starts; before that
// it answers that none runs and going on does nothing.
//
// Made by whoever needs it (not at game start). Main thread only.

#include "core/app/SingletonBehaviour.h"

#include "platform/base/Ref.h"

namespace m3 {

class Page_NewbieGuide;

class NewbieGuideManager : public SingletonBehaviour<NewbieGuideManager> {
public:
    bool IsDuringNewbieGuiding() const;  // a page is known and a step is on show
    void ContinueGuide();                // the page's ContinueGuide; nothing without a page

    void SetGuideUI(Page_NewbieGuide& page);  // the page that opened
    Page_NewbieGuide* GuideUI() const { return _guideUI.get(); }

private:
    plat::Ref<Page_NewbieGuide> _guideUI;
};

}  // namespace m3
