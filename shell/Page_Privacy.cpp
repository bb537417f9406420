/*
 * Asks the player to accept the privacy terms. Accepting stores the consent, records the press and
 * closes the page; the two document buttons only open their text and leave the page up, so the
 * player can read both and still accept.
 */
#include "shell/Page_Privacy.h"

#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"

#include "core/log/LogUtil.h"
#include "core/storage/MemoryHelper.h"
#include "core/util/CommonHelper.h"

namespace m3 {

Page_Privacy::Page_Privacy() {
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Accept", "Tran_Frame/Btn_Accept", Btn_Accept);
    DeclareView("Btn_PrivacyPolicy", "Tran_Frame/Btn_PrivacyPolicy", Btn_PrivacyPolicy);
    DeclareView("Btn_ServiceClause", "Tran_Frame/Btn_ServiceClause", Btn_ServiceClause);
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
}

void Page_Privacy::OnAutoLoadedUIObj() {
    BindClick(Btn_Accept, *this, &Page_Privacy::OnAcceptBtnClick);
    BindClick(Btn_PrivacyPolicy, *this, &Page_Privacy::OnPrivacyBtnClick);
    BindClick(Btn_ServiceClause, *this, &Page_Privacy::OnServiceBtnClick);
}

void Page_Privacy::InitData(const ui::WindowArgs& args) {
    (void)args;
    LogUtil::Log("Page_Privacy--InitData");
}

void Page_Privacy::OnAcceptBtnClick() {
    LogUtil::Log("OnAcceptBtnClick!!!");
    // Stored before ReturnBack, so whatever runs once the page closes already finds the consent in
    // place.
    MemoryHelper::SetAcceptPrivacyInfo();
    LoginPageServices::Current().RecordFuctionBtnClick(RECORD_ACCEPT);
    ReturnBack(1, {}, true, true, nullptr);
}

// Opening the policy neither counts as consent nor is recorded as a press.
void Page_Privacy::OnPrivacyBtnClick() {
    LogUtil::Log("OnPrivacyBtnClick!!!");
    CommonHelper::JumpToPrivacy();
}

void Page_Privacy::OnServiceBtnClick() {
    LogUtil::Log("OnServiceBtnClick!!!");
    CommonHelper::JumpToService();
}

}  // namespace m3
