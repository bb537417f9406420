#pragma once

// Page_EditInformation: the profile pop-up: the player's name (to the name editor) and every head
// the game's content reaches, unlocked before locked. An unlocked head becomes the current head at
// once; a locked one says how to unlock it. The red dots seen on this visit are cleared for good on
// OK, the close button or the back key, not on a click on the shade.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class ScrollRect;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Prop_Head_Information;

class Page_EditInformation : public MyUIBase {
public:
    static constexpr const char* kEntryAsset = "Sol_Prop_Head_Information";
    static constexpr const char* kEventHeadChristmas = "christmasgift";

    Page_EditInformation();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnRefocus(const ui::WindowArgs* args) override;
    void OnCloseBtnClick() override;

    void LoadUserName();
    void LoadHeadList();
    void OnHeadClick(Sol_Prop_Head_Information& entry);
    void OnOKBtnClick();
    void OnEditNameBtnClick();
    void SaveHeadFirstGetState();

    const std::vector<Sol_Prop_Head_Information*>& HeadList() const { return _headList; }
    const std::vector<std::string>& SeenRedDots() const { return _selectedHeadId; }

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_UserName;
    plat::Ref<plat::Button> Btn_EditName;
    plat::Ref<plat::Node> Scrr_HeadList;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Button> Btn_OK;

private:
    std::vector<Sol_Prop_Head_Information*> _headList;
    std::vector<std::string> _selectedHeadId;
    bool _bound = false;
};

}  // namespace m3
