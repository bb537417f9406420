/*
 * Runs the join page around one flag, _isWait, which decides whether the button or the spinner
 * shows. A press sets the flag and sends the join request; the room message then either clears it
 * for another try or closes the page. The race's shared countdown drives the clock and closes the
 * page when it ends. The message listener and the countdown listener are both removed on release.
 */
#include "pages/events/Page_EndlessModeActivityOpen.h"

#include "pages/events/EventPageHooks.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/RankingRowLook.h"
#include "pages/events/RankingStandings.h"
#include "pages/rewards/AwardPageSupport.h"

#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace m3::events {

Page_EndlessModeActivityOpen::Page_EndlessModeActivityOpen() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    CacheAssets = {"Sol_Loading"};
    const std::string content = "SafePanel/content/";
    DeclareView("RImg_Bg", content + "Mask/RImg_Bg", RImg_Bg);
    DeclareView("Btn_Close", content + "Btn_Close", Btn_Close);
    DeclareView("Btn_Goto", content + "Btn_Goto", Btn_Goto);
    DeclareView("Tran_Loading", content + "Tran_Loading", Tran_Loading);
    DeclareView("Tran_Clock", content + "LeftTime/Tran_Clock", Tran_Clock);
    DeclareView("Txt_LeftTime", content + "LeftTime/Txt_LeftTime", Txt_LeftTime);
}

void Page_EndlessModeActivityOpen::OnLoadedUIObj() {
    // Binding through UIBase still reaches this page's override, because the method is virtual.
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    RankingRowLook::ShowSprite(RImg_Bg.get(), kPicture);
    _clock = BindPageClock(Tran_Clock.get(), 1.0f);
    if (plat::Button* go = Btn_Goto.get())
        go->onClick().add(plat::Delegate<>::bind(*this, &Page_EndlessModeActivityOpen::OnGotoBtnClick));
    // The spinner is the second child, so at least two must exist before index 1 is used.
    if (plat::Node* loading = Tran_Loading.get(); loading && loading->childCount() > 1)
        loading->child(1).setActive(true);
    MessageDispatcher::AddListener(kRoomMessage,
                                   MessageHandler(this, &Page_EndlessModeActivityOpen::OnRoomMessage));
}

void Page_EndlessModeActivityOpen::InitData(const ui::WindowArgs&) {
    if (CustomTimer* timers = EventPageHooks::GameCountdowns()) {
        timers->AddListenerToExistTimer(
            HttpWrapper::kEndlessModeCountdown, kPageName,
            plat::Delegate<int64_t>::bind(*this, &Page_EndlessModeActivityOpen::OnTick),
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
        // Draws the time at once instead of leaving the label unfilled until the next tick.
        if (timers->ExistTimer(HttpWrapper::kEndlessModeCountdown))
            OnTick(timers->GetLeftTime(HttpWrapper::kEndlessModeCountdown));
    }
    ShowWaitState();
}

void Page_EndlessModeActivityOpen::OnTick(std::int64_t left) {
    // The race's time left, so the page never shows a stale clock.
    Page_MedalActivityRank::ShowLeftTime(Txt_LeftTime.get(), _clock.get(), left);
}

// Button and spinner are opposites of the same flag, so exactly one of them is switched on; call
// this after each change of _isWait.
void Page_EndlessModeActivityOpen::ShowWaitState() {
    awardpage::Show(Btn_Goto.get() ? &Btn_Goto->node() : nullptr, !_isWait);
    awardpage::Show(Tran_Loading.get(), _isWait);
}

void Page_EndlessModeActivityOpen::OnGotoBtnClick() {
    if (_isWait) return;  // one join request at a time
    HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    // The flag is set before the request goes out and drawn after it. If a reply were handled
    // inside the call, the redraw would still show the flag's latest value.
    _isWait = true;
    http->JoinEndlessModeRoom();
    ShowWaitState();
}

void Page_EndlessModeActivityOpen::OnRoomMessage(const IMessage&) {
    const HttpWrapper* http = HttpWrapper::instance();
    if (!http) return;
    // The event's state decides, not the message's content: any state other than NoJoin closes the
    // page.
    if (http->GetEndlessModeActivityTimeState() == EEndlessModeActivityTimeState::NoJoin) {
        // The join left the player without a room: the button comes back for another try.
        _isWait = false;
        ShowWaitState();
        return;
    }
    OnCloseBtnClick();
}

void Page_EndlessModeActivityOpen::OnCloseBtnClick() {
    // The close button, the countdown's end and a room message all lead here, so a call after the
    // node is gone must do nothing.
    if (!hasNode()) return;
    ReturnBack(kCityPage, {}, true, false, nullptr);
}

// The countdown outlives this page and its listener is found by page name; the message handler is
// rebuilt from the same object and method as when it was added. Left in place, both would call
// into a released page.
void Page_EndlessModeActivityOpen::OnRelease() {
    if (CustomTimer* timers = EventPageHooks::GameCountdowns())
        timers->RemoveTimerListerner(HttpWrapper::kEndlessModeCountdown, kPageName);
    MessageDispatcher::RemoveListener(kRoomMessage,
                                      MessageHandler(this, &Page_EndlessModeActivityOpen::OnRoomMessage));
}

}  // namespace m3::events
