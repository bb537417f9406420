/*
 * Shows a title and a message, given as text keys, in a frame with one fixed look. Loading binds
 * both buttons to the same close handler; each InitData then stores the keys it was given, paints
 * the frame and writes both texts.
 */
#include "pages/store/Page_PurchaseFailed.h"

#include "pages/rewards/WidgetLook.h"

#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3 {

Page_PurchaseFailed::Page_PurchaseFailed() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Img_Frame1", "SafePanel/Frame/Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame2", "SafePanel/Frame/Img_Frame2", Img_Frame2);
    DeclareView("Img_Frame3", "SafePanel/Frame/Img_Frame3", Img_Frame3);
    DeclareView("Txt_Title", "SafePanel/Frame/Txt_Title", Txt_Title);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Txt_Content", "SafePanel/Txt_Content", Txt_Content);
}

void Page_PurchaseFailed::OnLoadedUIObj() {
    // A second load must not bind the buttons again, or one tap would run the close handler twice.
    if (_clicksBound) return;
    _clicksBound = true;
    // Either button may be absent from the template; the other is still bound.
    for (plat::Button* button : {Btn_Close.get(), Btn_Ok.get()})
        if (button)
            button->onClick().add(plat::Delegate<>::bind(*this, &Page_PurchaseFailed::OnCloseBtnClick));
}

void Page_PurchaseFailed::InitData(const ui::WindowArgs& args) {
    // Only a std::string matches the cast. A character pointer in the std::any counts as not
    // passed, which is why PaySDKManager wraps its keys in std::string.
    if (const auto* title = args.empty() ? nullptr : std::any_cast<std::string>(&args[0])) textTitle = *title;
    if (const auto* content = args.size() > 1 ? std::any_cast<std::string>(&args[1]) : nullptr)
        textContent = *content;
    LoadFrame();
    if (plat::Text* title = Txt_Title.get()) DisplayExtensions::SetStr(*title, textTitle);
    if (plat::Text* content = Txt_Content.get()) DisplayExtensions::SetStr(*content, textContent);
}

// Takes no level type, unlike the frames of the two stores, so the pop-up looks the same over any
// level.
void Page_PurchaseFailed::LoadFrame() {
    WidgetLook::SetSprite(Img_Frame1.get(), "frame_com1_bg2");
    WidgetLook::SetSprite(Img_Frame2.get(), "frame_com1_bg4");
    WidgetLook::SetSprite(Img_Frame3.get(), "frame_com2_bg1");
    if (plat::Button* close = Btn_Close.get())
        WidgetLook::SetSprite(close->node().getComponent<plat::Image>(), "common_button_close");
    WidgetLook::Paint(Txt_Title.get(), "#f3e8ab", "#2e4dac");
}

}  // namespace m3
