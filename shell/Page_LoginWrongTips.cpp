/*
 * Both buttons run the inherited OnCloseBtnClick, so pressing OK reports nothing back to the
 * opener; the page keeps no state and ignores its arguments.
 */
#include "shell/Page_LoginWrongTips.h"

#include "shell/PageHelpers.h"

namespace m3 {

Page_LoginWrongTips::Page_LoginWrongTips() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Btn_Close", "Tran_Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "Tran_Frame/Btn_Ok", Btn_Ok);
}

void Page_LoginWrongTips::OnAutoLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_LoginWrongTips::OnCloseBtnClick);
    BindClick(Btn_Ok, *this, &Page_LoginWrongTips::OnCloseBtnClick);
}

}  // namespace m3
