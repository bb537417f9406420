#pragma once

// Page_EndlessModeActivityOpen: the endless-mode race's join page: its picture and a join button
// that waits (a spinner) while the join request is out. A reply that left the player without a room
// brings the button back; one that placed the player, or the race's end, closes the page.
//
// Main thread only.

#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Page_EndlessModeActivityOpen : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_EndlessModeActivityOpen";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kPicture = "endlessmode_open_ad";
    static constexpr const char* kRoomMessage = "GET_ENDLESSMODE_LACTIVITY_ROOM_DATA";

    Page_EndlessModeActivityOpen();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override;
    void OnCloseBtnClick() override;
    void OnGotoBtnClick();

    bool IsWaiting() const { return _isWait; }

    plat::Ref<plat::Image> RImg_Bg;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Button> Btn_Goto;
    plat::Ref<plat::Node> Tran_Loading;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;

private:
    void OnRoomMessage(const IMessage& message);
    void ShowWaitState();
    void OnTick(std::int64_t left);

    plat::Ref<Sol_Clock_Yellow> _clock;
    bool _isWait = false;
};

}  // namespace m3::events
