#pragma once

// CustomGuideManager: where feature pages show and close their pointer overlays. It finds the
// overlay page already open or opens it, and remembers it until the next close. Widgets that
// must show above the overlay ask HaveGuideUI and take GetSortingOrder() + 10.
//
// Made at game start. Main thread only.

#include "pages/level/CustomGuideData.h"

#include "core/app/SingletonBehaviour.h"

#include "platform/base/Ref.h"

#include <memory>
#include <string>

namespace m3 {

class Page_CustomGuide;

class CustomGuideManager : public SingletonBehaviour<CustomGuideManager> {
public:
    static constexpr const char* PAGE = "Page_CustomGuide";

    void ShowCustomGuide(CustomGuideData data);
    void CloseCustomGuide(const std::string& id);  // "" closes without completing
    bool HaveGuideUI() const { return _guideUI.alive(); }
    int GetSortingOrder() const;  // the page's order, 0 without one

private:
    plat::Ref<Page_CustomGuide> _guideUI;
    std::shared_ptr<CustomGuideData> _pending;  // shown once the opening page is ready
};

}  // namespace m3
