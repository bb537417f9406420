#pragma once

// Page_BattlePause: the pause menu of a level: resume (the shade, the pause button or the back
// key), the music, sound and vibration switches, and giving up through the confirmation. The
// battle stays paused while the page or the confirmation is open; the page closes once however
// many resume requests arrive. The switches are stored by the audio and vibration services.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <string>
#include <vector>

namespace m3::plat {
class Animation;
class Button;
class Image;
class Node;
}  // namespace m3::plat

namespace m3 {

class Page_BattlePause : public MyUIBase {
public:
    static constexpr const char* GIVE_UP_PAGE = "Page_GiveUpConfirm";
    static constexpr std::int32_t RECORD_GIVE_UP_BUTTON = 104;
    static constexpr const char* BAR_IN = "Tran_LeftBottom_In_Anim";
    static constexpr const char* BAR_IN_VIBRATION = "Tran_LeftBottom_In2_Anim";
    static constexpr const char* BAR_OUT = "Tran_LeftBottom_Out_Anim";
    static constexpr const char* BAR_OUT_VIBRATION = "Tran_LeftBottom_Out2_Anim";

    // The page templates the resource manager keeps pooled for this page: name, count, all scenes.
    struct PoolAsset {
        const char* name;
        std::int32_t count;
    };
    static std::vector<PoolAsset> PoolAssets() { return {{"Page_BattlePassActivity", 1}}; }

    Page_BattlePause();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // reads no argument
    void OnRelease() override {}
    void OnSystemBack() override { OnPauseBtnClick(); }
    void OnCloseBtnClick() override { OnPauseBtnClick(); }

    void OnPauseBtnClick();  // resume
    void OnGiveUpBtnClick();
    void OnMusicBtnClick();
    void OnSoundBtnClick();
    void OnVibrationBtnClick();

    bool IsClosing() const { return _beClosed; }

    plat::Ref<plat::Button> Btn_Shade;
    plat::Ref<plat::Node> Tran_LeftBottom;
    plat::Ref<plat::Button> Btn_GiveUp;
    plat::Ref<plat::Button> Btn_Vibration;
    plat::Ref<plat::Button> Btn_Music;
    plat::Ref<plat::Button> Btn_Sound;
    plat::Ref<plat::Image> Img_BtnBg;
    plat::Ref<plat::Button> Btn_Pause;

private:
    void RefreshSwitchImages();
    void PlayBarClip(bool isIn);
    bool CanVibrate() const;

    plat::Ref<plat::Image> _bgImg;  // the music switch's picture
    plat::Ref<plat::Image> _effectImg;
    plat::Ref<plat::Image> _vibrationImg;
    bool _beClosed = false;
    bool _clicksBound = false;
};

}  // namespace m3
