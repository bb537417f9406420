#pragma once

// Sol_CityEndlessMode: the endless-mode entry panel above the last chapter's last level: its
// lobby picture and cloud (asked of the page's background loader), the crown and coin sparkles,
// and the entry button naming the endless level to play, or the event's call to join.
//
// Main thread only.

#include "net/api/Activity_EndlessMode.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

    // A plain file name inside the game's data folder: not empty, no separator, no "..".
    static bool IsSafeName(std::string_view name);
};

class Sol_CityEndlessMode : public plat::Cloneable<Sol_CityEndlessMode> {
public:
    static constexpr const char* kLobbyBg = "endlessmode_lobby_bg";
    static constexpr const char* kLobbyCloud = "endlessmode_lobby_cloud";
    static constexpr const char* kCrownEffect = "fx_Endlesslevel_crown_star";
    static constexpr const char* kCoinEffect = "fx_Endlesslevel_coin_star";
    static constexpr const char* kButtonEffect = "fx_ui_Endlessleve_button_star";
    static constexpr const char* kPressEffect = "fx_ui_button";
    static constexpr const char* kLevelKey = "level_id";
    static constexpr const char* kJoinKey = "endlessmode_001";
    static constexpr const char* kInAnimation = "Tran_BtnAni_Anim_in";
    static constexpr const char* kLoopAnimation = "Tran_BtnAni_Anim";
    static constexpr double kPressDelay = 0.5;    // seconds after the button's animation starts
    static constexpr double kPressSeconds = 2.0;  // the press effect's life

    static Sol_CityEndlessMode* Bind(plat::Node& node);

    void InitializeUI();
    // Asks for the two pictures through callBack and makes the effects at order (once).
    void InitData(int order, const std::function<void(LoadBgFromDiskData)>& callBack);
    // Joined: "level_id" with the endless level to play (one past the last while no score is
    // pending, the level just won while one is); otherwise the call to join. The button sparkles
    // exactly while no score is pending.
    void UpdateUI(EEndlessModeActivityTimeState state, std::int32_t endlessLevel, bool noScoreYet);
    // After a won endless level: the label still names the level just won, the button plays its
    // animation, and 0.5 s later the press effect shows and the label names the next level.
    void ShowBtnAni(EEndlessModeActivityTimeState state, std::int32_t endlessLevel);
    void OnBtnClick();

    std::function<void()> HandleBtnClick;
    int Order() const { return _order; }
    plat::Node* ButtonEffect() const { return _btnFx.get(); }
    plat::Node* PressEffect() const { return _pressFx.get(); }

    plat::Ref<plat::Image> RImg_Bg;
    plat::Ref<plat::Node> Tran_BtnAni;
    plat::Ref<plat::Button> Btn_EndlessMode;
    plat::Ref<plat::Text> Txt_EndlessMode;
    plat::Ref<plat::Node> Tran_FxCrown;
    plat::Ref<plat::Node> Tran_FxGold1;
    plat::Ref<plat::Node> Tran_FxGold2;
    plat::Ref<plat::Image> RImg_Cloud;

private:
    plat::Ref<plat::Node> _crown, _gold1, _gold2, _btnFx, _pressFx;
    plat::TweenHandle _press, _pressEnd;
    int _order = 0;
    bool _hasLoadUI = false;
};

}  // namespace m3
