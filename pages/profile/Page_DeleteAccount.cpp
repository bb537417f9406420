/*
 * Leads the player through two panels of one page and sends the deletion request from the second.
 * The buttons are bound once, while InitData reads the link and starts at the first panel.
 * ShowFirstPage and CheckGrayDelete decide what is visible, and the typed word is checked on each
 * field change and again on the click. _requesting spans the time from the request to
 * OnDeleteAnswer, which either ends in the wipe or unlocks Btn_Delete and leaves the page.
 */
#include "pages/profile/Page_DeleteAccount.h"

#include "pages/profile/AccountDeletion.h"
#include "pages/profile/ProfileSupport.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <cstddef>

namespace m3 {

namespace {

// Characters, not bytes: the underline matches what the link shows.
std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points:
    // a two-byte "é" (C3 A9) adds 1, not 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

void bind(const plat::Ref<plat::Button>& button, Page_DeleteAccount& page,
          void (Page_DeleteAccount::*handler)()) {
    if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(page, handler));
}

// Once this page has closed: the no-network tips explain the refusal.
void openFailurePage() {
    profile::OpenPage(
        Page_DeleteAccount::kFailurePage,
        {std::string("quest_net_fail"), std::string("quest_net_text"), std::string("common_ok")});
}

}  // namespace

Page_DeleteAccount::Page_DeleteAccount() {
    IsShowShade = true;
    IsHandleShadeClick = true;
    const std::string first = "SafePanel/Tran_First";
    const std::string link = first + "/Scrr_Content/Viewport/Txt_Content/Btn_Link";
    const std::string second = "SafePanel/Tran_Second";
    DeclareView("Tran_First", first, Tran_First);
    DeclareView("Btn_Close", first + "/Btn_Close", Btn_Close);
    DeclareView("Btn_Delete", first + "/Btns/Btn_Delete", Btn_Delete);
    DeclareView("Btn_Cancel", first + "/Btns/Btn_Cancel", Btn_Cancel);
    DeclareView("Txt_Content", first + "/Scrr_Content/Viewport/Txt_Content", Txt_Content);
    DeclareView("Btn_Link", link, Btn_Link);
    DeclareView("Txt_Link", link + "/Txt_Link", Txt_Link);
    DeclareView("Txt_Underline", link + "/Txt_Underline", Txt_Underline);
    DeclareView("Tran_Second", second, Tran_Second);
    DeclareView("Btn_CloseSecond", second + "/Btn_CloseSecond", Btn_CloseSecond);
    DeclareView("Btn_DeleteSecond", second + "/Delete/Btns/Btn_DeleteSecond", Btn_DeleteSecond);
    DeclareView("Btn_CancelSecond", second + "/Delete/Btns/Btn_CancelSecond", Btn_CancelSecond);
    DeclareView("Ipt_Confirm", second + "/Delete/Ipt_Confirm", Ipt_Confirm);
    DeclareView("Tran_GrayDelete", second + "/Delete/Tran_GrayDelete", Tran_GrayDelete);
}

void Page_DeleteAccount::OnLoadedUIObj() {
    // Handlers are added, not replaced, so a second pass would run them twice for one click.
    if (_bound) return;
    _bound = true;
    // Both panels' close and cancel buttons leave the whole page; cancelling the second step does
    // not lead back to the first.
    for (const plat::Ref<plat::Button>* close :
         {&Btn_Close, &Btn_Cancel, &Btn_CloseSecond, &Btn_CancelSecond})
        if (plat::Button* b = close->get())
            b->onClick().add(
                plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    bind(Btn_Delete, *this, &Page_DeleteAccount::OnDeleteBtnClick);
    bind(Btn_DeleteSecond, *this, &Page_DeleteAccount::OnDeleteSecondBtnClick);
    bind(Btn_Link, *this, &Page_DeleteAccount::OnLinkBtnClick);
    if (plat::InputField* field = Ipt_Confirm.get())
        field->onValueChanged().add(
            plat::Delegate<std::string>::bind(*this, "Page_DeleteAccount.OnConfirmValueChanged",
                                              [this](std::string value) { OnConfirmValueChanged(value); }));
}

void Page_DeleteAccount::InitData(const ui::WindowArgs&) {
    if (plat::Text* content = Txt_Content.get())
        DisplayExtensions::SetSimpleStr(*content, content->text() + "\n\n");
    // The link's visible text is itself the address that OnLinkBtnClick opens. It has to be read
    // before the underline is built, which gets one '_' per character: 20 characters give 20
    // underscores.
    _url = Txt_Link.alive() ? Txt_Link->text() : std::string();
    if (plat::Text* underline = Txt_Underline.get())
        DisplayExtensions::SetSimpleStr(*underline, std::string(characters(_url), '_'));
    ShowFirstPage(true);
}

void Page_DeleteAccount::ShowFirstPage(bool isFirst) {
    profile::Show(Tran_First, isFirst);
    profile::Show(Tran_Second, !isFirst);
    // Each switch of panel empties the field and grays the delete button, so a word typed earlier
    // does not carry over. The gray state is set directly rather than left to the field's change
    // event.
    if (plat::InputField* field = Ipt_Confirm.get()) field->setText("");
    CheckGrayDelete(true);
}

void Page_DeleteAccount::CheckGrayDelete(bool isShow) {
    profile::Show(Tran_GrayDelete, isShow);
    // The gray node and the working button are opposites: exactly one of them is asked to show.
    profile::Show(Btn_DeleteSecond.alive() ? &Btn_DeleteSecond->node() : nullptr, !isShow);
}

void Page_DeleteAccount::OnLinkBtnClick() {
    AccountDeletionServices::Current().OpenUrl(_url);
}

void Page_DeleteAccount::OnConfirmValueChanged(const std::string& value) {
    CheckGrayDelete(!account_deletion::IsConfirmed(value, profile::Localized("common_confirm")));
}

void Page_DeleteAccount::OnDeleteSecondBtnClick() {
    // The button stays until the field holds the word; the request goes once at a time.
    const std::string typed = Ipt_Confirm.alive() ? Ipt_Confirm->text() : std::string();
    // The word is read from the field again here, so the request does not depend on which button
    // was visible.
    if (_requesting || !account_deletion::IsConfirmed(typed, profile::Localized("common_confirm"))) return;
    // Set before the call, so that an answer arriving within RequestDeleteAccount itself still
    // clears it last.
    _requesting = true;
    if (plat::Button* first = Btn_Delete.get()) first->setInteractable(false);
    // The answer comes through a handle that gives null once the page is gone, so a late one does
    // not touch a dead page.
    AccountDeletionServices::Current().RequestDeleteAccount(
        [self = plat::Ref<Page_DeleteAccount>(*this)](int status) {
            if (Page_DeleteAccount* page = self.get()) page->OnDeleteAnswer(status);
        });
}

void Page_DeleteAccount::OnDeleteAnswer(int status) {
    _requesting = false;
    // WipeAndQuit runs only for status 0. If it returns false, the code falls through to the same
    // path as a refusal, so "status = 0" in the log means the wipe did not go through.
    if (status == 0 && AccountDeletionServices::Current().WipeAndQuit()) return;
    LogUtil::LogError("DeleteAccount failed,status = " + std::to_string(status));
    if (plat::Button* first = Btn_Delete.get()) first->setInteractable(true);
    ReturnBack(1, ui::WindowCallback::bind(&openFailurePage), true, false, nullptr);
}

}  // namespace m3
