#pragma once

// Page_DeleteAccount: two steps on one page: the explanation with the outside link, then the
// typed confirmation. Only the game's confirm word (any letter case) frees the delete button; the
// request goes once at a time, and only the server's status 0 wipes the device's data folder and
// settings and quits. Any other answer closes the page and opens the no-network tips; nothing
// local is touched.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Button;
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_DeleteAccount : public MyUIBase {
public:
    static constexpr const char* kFailurePage = "Page_NoNetTips";

    Page_DeleteAccount();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}

    void ShowFirstPage(bool isFirst);
    void CheckGrayDelete(bool isShow);
    void OnLinkBtnClick();
    void OnDeleteBtnClick() { ShowFirstPage(false); }
    void OnConfirmValueChanged(const std::string& value);
    void OnDeleteSecondBtnClick();
    void OnDeleteAnswer(int status);

    const std::string& Url() const { return _url; }
    bool IsRequesting() const { return _requesting; }

    plat::Ref<plat::Node> Tran_First;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Delete;
    plat::Ref<plat::Button> Btn_Cancel;
    plat::Ref<plat::Text> Txt_Content;
    plat::Ref<plat::Button> Btn_Link;
    plat::Ref<plat::Text> Txt_Link;
    plat::Ref<plat::Text> Txt_Underline;
    plat::Ref<plat::Node> Tran_Second;
    plat::Ref<plat::Button> Btn_CloseSecond;
    plat::Ref<plat::Button> Btn_DeleteSecond;
    plat::Ref<plat::Button> Btn_CancelSecond;
    plat::Ref<plat::InputField> Ipt_Confirm;
    plat::Ref<plat::Node> Tran_GrayDelete;

private:
    std::string _url;
    bool _requesting = false;
    bool _bound = false;
};

}  // namespace m3
