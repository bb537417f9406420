#pragma once

// Page_Login: the one page of the log-in scene. It shows the start button, the social-account
// button with its markers, the version line and, on the regional channels, the age-rating button
// and the publication notice. Start runs the channel's checks (real name on China, the mini-game
// account on WeChatMiniGame), sends the log-in and changes scene at once; the answer is the server
// client's. The page stays hidden until its scene has loaded.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

struct Proto_GetAntiAddctionResp;

class Page_Login : public MyUIBase {
public:
    // Feature-button clicks recorded here.
    static constexpr std::int32_t RECORD_START_GAME = 92;
    static constexpr std::int32_t RECORD_SAVE_PROGRESS = 93;
    static constexpr float BTNS_Y = -640.0f;
    static constexpr float BTNS_Y_REGIONAL = -478.0f;

    Page_Login();

    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;
    void OnSceneLoadComplete() override;
    void OnRefocus(const ui::WindowArgs* args) override;

    void LoadData();
    void LoadBtn();
    void LoadIsbn();
    void LoadVersion();
    void DoPrivacyShowCheck();
    void OnLoginBtnClick();
    void CheckAntiAddiction();
    void OnReceiveGetAntiAddctionMsg(const Proto_GetAntiAddctionResp& resp);
    void DoLocalLoginAsync();
    void ChangeScene();
    void OnLoginFBBtnClick();
    void OnAgeTipsBtnClick();

    plat::Ref<plat::Node> Btn_Login;
    plat::Ref<plat::Node> Btn_Social;
    plat::Ref<plat::Node> Tran_NoSocial;
    plat::Ref<plat::Node> Tran_Social;
    plat::Ref<plat::Node> Tran_Normal;
    plat::Ref<plat::Node> Tran_FB;
    plat::Ref<plat::Node> Tran_Apple;
    plat::Ref<plat::Node> Tran_Gift;
    plat::Ref<plat::Node> Tran_Btns;
    plat::Ref<plat::Node> Btn_AgeTips;
    plat::Ref<plat::Node> Tran_ISBN;
    plat::Ref<plat::Text> Txt_Version;

    // The play-time notice whose button quits the game.
    static void ShowQuitTips();
};

}  // namespace m3
