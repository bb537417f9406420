#pragma once

// Page_TeamCreateName: the player chooses the name team mates see (4 to 16 display units, no
// emoji, line breaks, rare or forbidden words). Opened before the first team action when the
// player never chose one; a must-create page cannot be dismissed without a name. The callback runs
// once the page has closed. Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>
#include <string>

namespace m3::plat {
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Page_TeamCreateName : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamCreateName";
    static constexpr int kNameUnits = 16;
    static constexpr int kShortestName = 4;

    Page_TeamCreateName();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args: [must create (bool), optional callback (std::function<void()>)].
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnCloseBtnClick() override;
    void HandleOnShadeClick() override;

    void CheckOkBtnState();
    void OnCreateNameValueChanged(const std::string& value);
    void OnCreateNameEndEdit(const std::string& value);
    void OnOkBtnClick();

    const std::string& InputValue() const { return _inputValue; }
    bool IsMustCreate() const { return _isMustCreate; }

    plat::Ref<plat::Node> Tran_Center;
    plat::Ref<plat::InputField> Ipt_CreateName;
    plat::Ref<plat::Text> Txt_LastUserName;
    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_OkBtn;
    plat::Ref<plat::Node> Tran_OkBtnGreen;
    plat::Ref<plat::Node> Tran_OkBtnGray;

private:
    void Toast(const std::string& key);
    void ClearInput();
    void CloseThenCallBack();

    bool _isMustCreate = false;
    std::function<void()> _callBack;
    std::string _inputValue;
};

}  // namespace m3::team
