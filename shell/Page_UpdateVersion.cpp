/*
 * Binds the dialog's two buttons, declared by node path in the constructor, to their handlers once
 * the view's objects are loaded.
 */
#include "shell/Page_UpdateVersion.h"

#include "shell/PageHelpers.h"

#include "core/util/CommonHelper.h"

namespace m3 {

Page_UpdateVersion::Page_UpdateVersion() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Ok", "Tran_Frame/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
}

void Page_UpdateVersion::OnAutoLoadedUIObj() {
    BindClick(Btn_Ok, *this, &Page_UpdateVersion::OnOkBtnClick);
    // The close handler is inherited; this page defines none of its own.
    BindClick(Btn_Close, *this, &Page_UpdateVersion::OnCloseBtnClick);
}

void Page_UpdateVersion::OnOkBtnClick() {
    CommonHelper::JumpToApplicationStore();
}

}  // namespace m3
