#pragma once

// Page_Settings: the settings pop-up: the head and name (to the profile page), the user id with its
// copy button, the music, sound, notification and vibration switches, the social-account,
// customer-service, delete-account and consent-form buttons. The switches store themselves
// through the audio and vibration services and "IsOpenNotification"; a switch's knob moves in
// 0.1 s, a new move stopping the one still running. The notification switch is on only while the
// stored flag and the system's permission both hold; without the permission and with the flag off
// a click leads to the system settings by the notification tip, and the switch is redrawn when
// the game resumes.
//
// Main thread only.

#include "pages/profile/SettingsLayout.h"

#include "ui/framework/MyUIBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <functional>
#include <string>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Prop_Head_Settings;

// One switch: its track (shown while on), knob, two words and button.
struct SettingsSwitch {
    static constexpr float kKnobX = 70.0f;
    static constexpr float kOnWidth = 180.0f;
    static constexpr float kOffWidth = 110.0f;
    static constexpr float kHeight = 86.0f;
    static constexpr double kMoveSeconds = 0.1;

    plat::Ref<plat::Node> Tran;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Node> Txt_Off;
    plat::Ref<plat::Node> Txt_On;
    plat::Ref<plat::Node> Img_Point;
    plat::Ref<plat::Button> Btn;
    plat::TweenHandle move;

    void Draw(bool isOpen, bool isPlayAnimation);
    float KnobX() const;
};

class Page_Settings : public MyUIBase {
public:
    static constexpr const char* kHeadAsset = "Sol_Prop_Head_Settings";

    Page_Settings();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;
    void OnRefocus(const ui::WindowArgs* args) override;
    void HandleOnResume();

    void LoadFrame();
    void LoadHeadInfo();
    void LoadHeadRedDot();
    void LoadUserName();
    void LoadMusicInfo(bool isPlayAnimation);
    void LoadSoundInfo(bool isPlayAnimation);
    void LoadVibrationInfo(bool isPlayAnimation);
    void LoadNotificationInfo(bool isPlayAnimation);
    void LoadUserId();
    void LoadLoginInfo();
    void LoadBtnsInfo();

    void OnCopyUserIdBtnClick();
    void OnMusicBtnClick();
    void OnSoundBtnClick();
    void OnNotificationBtnClick();
    void OnVibrationBtnClick();
    void OnEditNameBtnClick();
    void OnSocialBtnClick();
    void OnServiceClick();
    void OnDeleteBtnClick();
    void OnUmpBtnClick();
    void OnCDKBtnClick();

    Sol_Prop_Head_Settings* Head() const { return _solHead; }

    plat::Ref<plat::Node> Tran_Frame;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Text> Txt_UserName;
    plat::Ref<plat::Button> Btn_EditName;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Node> Tran_Switch_1;
    plat::Ref<plat::Node> Tran_Switch_2;
    SettingsSwitch Music;
    SettingsSwitch Sound;
    SettingsSwitch Notification;
    SettingsSwitch Vibration;
    plat::Ref<plat::Node> Tran_Btns;
    plat::Ref<plat::Button> Btn_Social;
    plat::Ref<plat::Node> Tran_Nosocial;
    plat::Ref<plat::Node> Tran_Gift;
    plat::Ref<plat::Node> Tran_Normal;
    plat::Ref<plat::Node> Tran_FB;
    plat::Ref<plat::Node> Tran_Apple;
    plat::Ref<plat::Button> Btn_Service;
    plat::Ref<plat::Button> Btn_Delete;
    plat::Ref<plat::Button> Btn_Ump;
    plat::Ref<plat::Button> Btn_CopyUserId;
    plat::Ref<plat::Text> Txt_UserId;
    plat::Ref<plat::Text> Txt_Copy;

private:
    void DeclareSwitch(const char* row, const char* name, SettingsSwitch& s);

    Sol_Prop_Head_Settings* _solHead = nullptr;
    bool _bound = false;
    bool _resumeBound = false;
};

}  // namespace m3
