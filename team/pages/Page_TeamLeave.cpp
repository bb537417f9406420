/*
 * Confirms leaving the team and turns the server's answer into navigation. The OK button sends one
 * quit request and raises _waiting, which blocks further taps until QuitCallBack lowers it; that
 * callback then goes to the city page on success or steps back one page on refusal. Close and
 * cancel share one handler that sends nothing.
 */
#include "team/pages/Page_TeamLeave.h"

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRows.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace m3::team {

Page_TeamLeave::Page_TeamLeave() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Cancel", "SafePanel/Btn_Cancel", Btn_Cancel);
}

void Page_TeamLeave::OnLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_TeamLeave::OnCancelBtnClick);
    BindClick(Btn_Cancel, *this, &Page_TeamLeave::OnCancelBtnClick);
    BindClick(Btn_Ok, *this, &Page_TeamLeave::OnOkBtnClick);
}

void Page_TeamLeave::OnCancelBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamLeave::OnOkBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (_waiting || !services) return;
    _waiting = true;
    services->RecordFuctionBtnClick(kLeaveRecord, "");
    // The answer can come after the page is gone, so the callback checks this reference before it
    // touches the page.
    plat::Ref<plat::Component> self(*this);
    services->RequestQuitTeam([self, this](bool isOk) {
        if (self.alive()) QuitCallBack(isOk);
    });
}

void Page_TeamLeave::QuitCallBack(bool isOk) {
    _waiting = false;
    if (isOk) {
        ReturnBack(kCityPage, {}, true, false, nullptr);
        return;
    }
    ReturnBack(1, {}, true, false, nullptr);
}

}  // namespace m3::team
