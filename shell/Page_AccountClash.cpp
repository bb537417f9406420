/*
 * Shows the account clash notice and keeps server message handling switched off from the moment
 * its nodes are bound until its release. The socket listener added in OnAutoLoadedUIObj and the
 * switch are both undone in OnRelease, so the two methods must stay in step.
 */
#include "shell/Page_AccountClash.h"

#include "shell/PageHelpers.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

namespace m3 {

namespace {

// Adding and removing each build their own handler here, so both carry the same page and key. A
// key changed in one place only would leave the removal without its match.
MessageHandler SocketHandler(Page_AccountClash& page, void (*close)(Page_AccountClash&)) {
    return MessageHandler::Keyed(page, "Page_AccountClash.SocketLogin",
                                 [&page, close](const IMessage&) { close(page); });
}

void CloseOnSocket(Page_AccountClash& page) {
    page.ReturnBack(1, {}, true, false, nullptr);
}

void EnableServerMessages(bool on) {
    if (GameManager* game = GameManager::instance()) game->EnableHandleServerMsg(on);
}

}  // namespace

Page_AccountClash::Page_AccountClash() {
    CacheAssets = {"spine_ui_girl"};
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "Tran_Frame/Btn_Ok", Btn_Ok);
    DeclareView("Tran_Spine_Girl", "Tran_Spine_Girl", Tran_Spine_Girl);
}

void Page_AccountClash::OnAutoLoadedUIObj() {
    // Both buttons share one handler: the notice offers no choice, only a way to close it.
    BindClick(Btn_Close, *this, &Page_AccountClash::OnCloseBtnClick);
    BindClick(Btn_Ok, *this, &Page_AccountClash::OnCloseBtnClick);
    CreateSpine(Tran_Spine_Girl, "spine_ui_girl", "yihuo");
    MessageDispatcher::AddListener(SOCKET_LOGIN_SUCCESS, SocketHandler(*this, &CloseOnSocket));
    EnableServerMessages(false);
}

void Page_AccountClash::OnRelease() {
    MessageDispatcher::RemoveListener(SOCKET_LOGIN_SUCCESS, SocketHandler(*this, &CloseOnSocket));
    // Turned on again at release instead of in a button handler, so a close by the socket message
    // restores it too.
    EnableServerMessages(true);
}

}  // namespace m3
