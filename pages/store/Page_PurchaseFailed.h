#pragma once

// Page_PurchaseFailed: the pop-up after a failed purchase, a localised title and message. Opened
// by name with the two keys (title first); a key not passed keeps its previous value. Both the
// close and the confirm button close it, as does the back key.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Button;
class Image;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_PurchaseFailed : public MyUIBase {
public:
    Page_PurchaseFailed();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void LoadFrame();

    std::string textTitle;
    std::string textContent;

    plat::Ref<plat::Image> Img_Frame1;
    plat::Ref<plat::Image> Img_Frame2;
    plat::Ref<plat::Image> Img_Frame3;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Ok;
    plat::Ref<plat::Text> Txt_Content;

private:
    bool _clicksBound = false;
};

}  // namespace m3
