#pragma once

// Page_EditName: the name editor. Typing keeps at most 16 units of a cleaned name (an emoji or a
// line break is removed with a toast); OK stores a name of 4 to 16 units without a forbidden word
// and goes back, an empty one goes back unchanged, anything else is answered with a toast and the
// page stays. The name is stored as typed and shown as plain text.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Button;
class InputField;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_EditName : public MyUIBase {
public:
    Page_EditName();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAllComeInAnimationComplete() override;

    void LoadUserName();
    void OnCreateNameValueChanged(const std::string& value);
    void OnCreateNameEndEdit(const std::string& value);
    void OnOkBtnClick();
    const std::string& InputValue() const { return _inputValue; }

    plat::Ref<plat::InputField> Ipt_CreateName;
    plat::Ref<plat::Text> Txt_LastUserName;
    plat::Ref<plat::Button> Btn_Ok;
    plat::Ref<plat::Button> Btn_Close;

private:
    std::string _inputValue;
    bool _bound = false;
};

}  // namespace m3
