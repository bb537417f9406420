#pragma once

// Page_ContinuousFailure: shown after giving up with one life left while the player holds a
// start-screen booster: it suggests the first held of them, in their rows' order, for the retry.
// Both buttons open the level start screen of the same level as a retry (endless exactly for an
// endless-mode level); the use button preselects the suggestion. The back key acts as close.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <array>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_ContinuousFailure : public MyUIBase {
public:
    Page_ContinuousFailure();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    plat::Node* PlayCommonAnimationObj() const override { return Tran_Ani.get(); }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnCloseBtnClick() override;
    void OnRelease() override {}

    void LoadFrameWithLevelType();
    void LoadPropInfo();
    void OnUseBtnClick();

    const std::string& UsePropId() const { return _usePropId; }

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Node> Tran_Normal;
    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Image> Img_Frame4;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Image> Img_PropIcon;
    plat::Ref<plat::Text> Txt_PropDes;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Button> Btn_Use;

private:
    void ShowRetry(std::vector<std::string> selectedProps);

    std::string _usePropId;
    bool _clicksBound = false;
};

}  // namespace m3
