#pragma once

// Page_CustomGuide: the pointer overlay of CustomGuideManager. It dims the screen, raises the
// target and the lit objects above the dimming on their own canvases (so they stay tappable),
// points the hand at the target and shows the tip under or over it. Without a target the whole
// screen is one close button. Closing lowers the raised objects again; a guide that waits keeps
// the page open for the next one.
//
// Main thread only.

#include "pages/level/CustomGuideData.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class SkeletonGraphic;
class Text;
}  // namespace m3::plat

namespace m3 {

class Page_CustomGuide : public MyUIBase {
public:
    static constexpr const char* HAND = "spine_ui_hand";
    static constexpr int SORTING_ORDER_LIGHT = 5;   // above the page: lit objects
    static constexpr int SORTING_ORDER_SELECT = 6;  // the target
    static constexpr int SORTING_ORDER_GUIDE = 7;   // hand, dialog, full-screen close button
    static constexpr float FRAME_PADDING = 120.0f;  // frame height over the tip's text
    static constexpr float FRAME_MIN_HEIGHT = 200.0f;

    Page_CustomGuide();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Guide; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }  // reads no argument
    void OnRelease() override;

    void ShowCustomGuide(CustomGuideData data);
    void CloseCustomGuide(const std::string& id);
    void RefreshPos();
    void OnShadeBtnClick();  // closes the shown guide with its own id

    const std::optional<CustomGuideData>& CurrentGuideData() const { return _curGuideData; }
    plat::SkeletonGraphic* Hand() const;

    plat::Ref<plat::Node> Tran_Main;
    plat::Ref<plat::Image> Img_Mask;
    plat::Ref<plat::Node> Tran_Canvas;
    plat::Ref<plat::Node> Tran_DialogContent;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Arrow;
    plat::Ref<plat::Node> Tran_Pos;
    plat::Ref<plat::Button> Btn_Click;

protected:
    void update() override;

private:
    void LowerRaised();  // the raised objects lose their own canvases

    plat::Ref<plat::Node> _selectGo;
    std::vector<plat::Ref<plat::Node>> _lightGoList;
    plat::Ref<plat::SkeletonGraphic> _hand;
    std::optional<CustomGuideData> _curGuideData;
    bool _clickBound = false;
};

}  // namespace m3
