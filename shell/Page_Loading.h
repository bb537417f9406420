#pragma once

// Page_Loading: a full-screen loading picture with one random tip of a board move. It stays
// SHOW_TIME seconds of game time and closes itself, then tells its opener; the close message
// "CLOSE_LOADING_WINDOW" only tells the opener earlier (the page still waits its time).
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Random.h"
#include "platform/base/Ref.h"

#include <array>
#include <functional>
#include <string_view>

namespace m3::plat {
class Image;
}

namespace m3 {

class Page_Loading : public MyUIBase {
public:
    static constexpr float SHOW_TIME = 2.0f;  // seconds
    static constexpr const char* CLOSE_MESSAGE = "CLOSE_LOADING_WINDOW";
    static constexpr std::array<std::string_view, 11> _iconList = {"bombs_and_elimination",
                                                                   "bombs_and_total_elimination",
                                                                   "full_screen_emptying",
                                                                   "make_a_big_bomb",
                                                                   "make_a_super_bomb",
                                                                   "mobile_elimination",
                                                                   "synthesize_another_bomb",
                                                                   "synthetic_cross_elimination",
                                                                   "synthetic_horizontal_and_vertical_bomb",
                                                                   "synthetic_vertical",
                                                                   "total_elimination_of_synthesis"};

    Page_Loading();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnAutoLoadedUIObj() override;

    std::function<void()> HandleLoadingComplete;
    std::function<void()> HandleLoadingClose;
    plat::Random Random;  // the tip's draw; seeded from the clock when the page is made

    plat::Ref<plat::Image> Img_Bg_Light;
    plat::Ref<plat::Image> Img_Bg_Dark;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Image> Img_Icon;

private:
    void OnLoadingComplete();
};

}  // namespace m3
