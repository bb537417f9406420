// The endless-ads widget on a side bar: shown while the offer runs for a player below its free
// limit, with the offer's countdown or its finished label and its badge.

#include "pages/city/Page_City.h"
#include "pages/city/Sol_City_EndlessAds.h"
#include "pages/city/panels/PanelBadge.h"

#include "core/storage/LiveEventKeys.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace m3 {

namespace {

// Drives the widget held in _solEndlessAds, and most steps do nothing while that is unset. A data
// message starts with the widget hidden and shows it only if the offer qualifies, after which the
// time and the badge are filled in. When the countdown ends, ShowEventTime calls the same load
// again, so the state is read afresh. A purchase can only hide the widget.
constexpr std::string_view kAdsData = "UPDATE_ENDLESSADS_ACTIVITY_DATA";
constexpr std::string_view kAdsRedDot = "UPDATE_ENDLESSADS_REDDOT";
constexpr std::string_view kPurchase = "PURCHASE_SUCCESS";
constexpr const char* kAdsName = "EndlessAds";
constexpr const char* kAdsCountdown = "ENDLESSADS_END_COUNTDOWN";

// Lets an unset label pass as a null node, which ShowEventTime accepts and skips.
plat::Node* nodeOf(plat::Text* text) {
    return text ? &text->node() : nullptr;
}

}  // namespace

void Page_City::ListenEndlessAdsActivity() {
    ListenPanel(kAdsData, [this](const IMessage&) { LoadEndlessAdsActivityInfo(); });
    ListenPanel(kAdsRedDot, [this](const IMessage&) { InitEndlessAdsActivityUI(); });
    ListenPanel(kPurchase, [this](const IMessage&) { OnReceivePurchaseSuccessMsg(); });
}

void Page_City::ReleaseEndlessAdsActivityMsg() {
    UnlistenPanel(kAdsData);
    UnlistenPanel(kAdsRedDot);
    UnlistenPanel(kPurchase);
}

void Page_City::LoadEndlessAdsActivityInfo() {
    if (!_solEndlessAds) return;
    const ECityEventState state = Panels ? Panels->EndlessAdsState() : ECityEventState::None;
    // Hidden first, so each case that fails the test below leaves the widget off without a branch
    // of its own.
    _solEndlessAds->node().setActive(false);
    const bool running = state == ECityEventState::Countdown || state == ECityEventState::TimeOver;
    // The order matters: running is true only when Panels exists, because a missing one gives the
    // state None. The calls through Panels after it depend on that.
    if (running && Panels->IsAdsEnable() && !Panels->IsEndlessAdsPaidOut()) InitEndlessAdsActivityUI();
}

void Page_City::InitEndlessAdsActivityUI() {
    if (!_solEndlessAds) return;
    _solEndlessAds->node().setActive(true);
    LoadEndlessAdsActivityTime();
    LoadEndlessAdsRedDotInfo();
}

void Page_City::LoadEndlessAdsActivityTime() {
    if (!_solEndlessAds) return;
    const ECityEventState state = Panels ? Panels->EndlessAdsState() : ECityEventState::None;
    // A state of TimeOver switches off again the node that InitEndlessAdsActivityUI has just
    // switched on, and attaches no countdown.
    if (state == ECityEventState::TimeOver) {
        _solEndlessAds->node().setActive(false);
        return;
    }
    // The last argument is the method to run when the countdown is over; it goes through the full
    // load and so may hide the widget.
    ShowEventTime(nodeOf(_solEndlessAds->Txt_EndlessAdsTimer.get()),
                  nodeOf(_solEndlessAds->Txt_EndlessAdsFinish.get()), state, kAdsCountdown, "key_finished",
                  &Page_City::LoadEndlessAdsActivityInfo);
}

void Page_City::LoadEndlessAdsRedDotInfo() {
    const bool running = Panels && Panels->EndlessAdsState() == ECityEventState::Countdown;
    // The stored badge flag counts only during the countdown, so a flag left set from before does
    // not show a badge on a finished offer.
    ShowTipOrHide(Badge(kAdsName), running && LiveEventKeys::GetCityRedDot(kAdsName));
}

// Runs after any purchase, not just one from this offer, so it checks that the offer is paid out
// before hiding the widget.
void Page_City::OnReceivePurchaseSuccessMsg() {
    if (_solEndlessAds && _solEndlessAds->node().activeSelf() && Panels && Panels->IsEndlessAdsPaidOut())
        _solEndlessAds->node().setActive(false);
}

}  // namespace m3
