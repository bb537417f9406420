#pragma once

// Page_Noads: once a day after an interstitial, points the player at the gold store, where adverts
// stop for a VIP or a paying player. A close button (also the back key and the shade) and a go
// button, which returns to the city and opens the gold store at its third page; without a network
// the store's opener shows its disconnected tips instead.
//
// ShouldQueue is the city's decision, and MarkShownToday with IsStillWanted its action's: the page
// shows at most once a day, only after an interstitial closed, never to a player interstitials do
// not reach.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>

namespace m3::plat {
class Button;
}

namespace m3 {

class AdsSDKManager;
class HttpWrapper;

class Page_Noads : public MyUIBase {
public:
    // What the go button does: back to the city, then the gold store (the shell fills it).
    using GoToStore = std::function<void()>;
    static void SetGoToStore(GoToStore go);

    Page_Noads();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override {}
    void OnGoBtnClick();

    // The city, when it loads and on every "INTERSTITIAL_ADS_CLOSE": true (and the flag cleared)
    // when the page should be queued now.
    static bool ShouldQueue(AdsSDKManager& ads, const HttpWrapper& http);
    // The queued action: marks today and answers whether the page is still to open.
    static bool MarkShownTodayAndCheck(const HttpWrapper& http);

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Go;
};

}  // namespace m3
