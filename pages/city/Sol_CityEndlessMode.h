#pragma once

// Sol_CityEndlessMode: the endless-mode entry panel above the last chapter's last level: its
// lobby picture and cloud (asked of the page's background loader), the crown and coin effects,
// and the entry button with the endless level or the event's call to join.
//
// Main thread only.

#include "net/api/Activity_EndlessMode.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

// A background the page loads by name; the callback gets the picture's name once it is there.
struct LoadBgFromDiskData {
    std::function<void(const std::string& texture)> CallBack;
    std::string Name;
    std::int32_t Width = 0;
    std::int32_t height = 0;
    std::string endWith = "jpg";
};

class Sol_CityEndlessMode : public plat::Cloneable<Sol_CityEndlessMode> {
public:
    static constexpr const char* kLobbyBg = "endlessmode_lobby_bg";
    static constexpr const char* kLobbyCloud = "endlessmode_lobby_cloud";
    static constexpr const char* kCrownEffect = "fx_endless_crown";
    static constexpr const char* kCoinEffect = "fx_endless_coin";
    static constexpr const char* kButtonEffect = "fx_endless_btn";
    static constexpr const char* kJoinKey = "endlessmode_001";

    static Sol_CityEndlessMode* Bind(plat::Node& node);

    void InitializeUI();
    // Asks for the two pictures through callBack and makes the effects at order (once).
    void InitData(int order, const std::function<void(LoadBgFromDiskData)>& callBack);
    // Joined: the endless level to play (one past the last while nothing is scored yet); otherwise
    // the call to join. The button glows while nothing is scored.
    void UpdateUI(EEndlessModeActivityTimeState state, std::int32_t endlessLevel, bool noScoreYet);
    void OnEnterClick();

    std::function<void()> HandleBtnClick;
    int Order() const { return _order; }
    plat::Node* ButtonEffect() const { return _btnEffect.get(); }

    plat::Ref<plat::Image> RImg_Bg;
    plat::Ref<plat::Image> RImg_Cloud;
    plat::Ref<plat::Node> Tran_Crown;
    plat::Ref<plat::Node> Tran_Coin;
    plat::Ref<plat::Button> Btn_Enter;
    plat::Ref<plat::Text> Txt_Level;
    plat::Ref<plat::Node> Tran_BtnEffect;

private:
    plat::Ref<plat::Node> _crown, _coin, _btnEffect;
    int _order = 0;
    bool _hasLoadUI = false;
};

}  // namespace m3
