#pragma once

// Page_City: the city until the city's own pages land: the player's highest unlocked level and
// one button that opens that level's start screen (UIController::ShowLevelDetail).
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
class Text;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

class Page_City : public MyUIBase {
public:
    Page_City();
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;
    void OnStartBtnClick();

    plat::Ref<plat::Text> Txt_Level;
    plat::Ref<plat::Node> Btn_Start;
};

namespace app {
// The program's own pages: after the libraries' types.
void registerAppPages(plat::TypeRegistry& types);
}  // namespace app

}  // namespace m3
