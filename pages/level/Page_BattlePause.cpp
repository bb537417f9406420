/*
 * Runs the pause menu over a battle, from the opening clip of its button bar to the closing one.
 * The constructor ties the widgets to scene paths, OnLoadedUIObj hooks up the buttons and starts
 * the opening clip, and InitData dresses the page for the level's look and re-arms closing. The
 * switches hold no state here: each press flips the value in the audio or vibration service and
 * then redraws all three pictures from the services. Resuming goes through one method guarded by
 * _beClosed, which plays the closing clip, closes the page and only then resumes the battle.
 */
#include "pages/level/Page_BattlePause.h"

#include "battle/BattleManager.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/app/VibratorHandler.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"

#include "platform/anim/Animation.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <array>

namespace m3 {

namespace {

constexpr const char* kBar = "SafePanel/Tran_LeftBottom/";

// The pause button and its background by look.
constexpr std::array<std::array<const char*, 2>, 3> kPauseLooks{{
    {"battle_button_zt", "battle_button_zt2"},
    {"hardlevels_battle_button_zt", "hardlevels_battle_button_zt2"},
    {"superhard_battle_button_zt", "superhard_battle_button_zt2"},
}};

// Null while there is no GameManager. Callers check the result, so a switch press then changes
// nothing and the switch is drawn as off.
AudioHandler* pauseAudio() {
    GameManager* game = GameManager::instance();
    return game ? game->Audio() : nullptr;
}

VibratorHandler* VibratorService() {
    GameManager* game = GameManager::instance();
    return game ? game->Vibrator() : nullptr;
}

// Gives an empty reference for a dead button or one without an Image on its node, so the result
// can be stored and tested later.
plat::Ref<plat::Image> ImageOf(const plat::Ref<plat::Button>& button) {
    plat::Image* image = button.alive() ? button->node().getComponent<plat::Image>() : nullptr;
    return image ? plat::Ref<plat::Image>(*image) : plat::Ref<plat::Image>();
}

}  // namespace

Page_BattlePause::Page_BattlePause() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    LoadScene = ESceneType::BattleScene;
    DeclareView("Btn_Shade", "SafePanel/Btn_Shade", Btn_Shade);
    DeclareView("Tran_LeftBottom", "SafePanel/Tran_LeftBottom", Tran_LeftBottom);
    const std::string bar = kBar;
    DeclareView("Btn_GiveUp", bar + "Btn_GiveUp", Btn_GiveUp);
    DeclareView("Btn_Vibration", bar + "Btn_Vibration", Btn_Vibration);
    DeclareView("Btn_Music", bar + "Btn_Music", Btn_Music);
    DeclareView("Btn_Sound", bar + "Btn_Sound", Btn_Sound);
    DeclareView("Img_BtnBg", bar + "Img_BtnBg", Img_BtnBg);
    DeclareView("Btn_Pause", bar + "Img_BtnBg/Btn_Pause", Btn_Pause);
}

bool Page_BattlePause::CanVibrate() const {
    VibratorHandler* vibrator = VibratorService();
    return vibrator && vibrator->CanVibrator();
}

void Page_BattlePause::OnLoadedUIObj() {
    _bgImg = ImageOf(Btn_Music);
    _effectImg = ImageOf(Btn_Sound);
    _vibrationImg = ImageOf(Btn_Vibration);
    // Binds once per page object. If a second load added the handlers again, one tap on a switch
    // would flip it twice and leave it where it was.
    if (!_clicksBound) {
        _clicksBound = true;
        const auto bind = [this](const plat::Ref<plat::Button>& button, void (Page_BattlePause::*handler)()) {
            if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
        };
        bind(Btn_Shade, &Page_BattlePause::OnPauseBtnClick);
        bind(Btn_Pause, &Page_BattlePause::OnPauseBtnClick);
        bind(Btn_GiveUp, &Page_BattlePause::OnGiveUpBtnClick);
        bind(Btn_Music, &Page_BattlePause::OnMusicBtnClick);
        bind(Btn_Sound, &Page_BattlePause::OnSoundBtnClick);
        bind(Btn_Vibration, &Page_BattlePause::OnVibrationBtnClick);
    }
    const bool vibrate = CanVibrate();
    // Without vibration support the button is hidden, and PlayBarClip picks the clip made for the
    // bar without it.
    if (plat::Button* vibration = Btn_Vibration.get()) vibration->node().setActive(vibrate);
    PlayBarClip(true);
}

void Page_BattlePause::InitData(const ui::WindowArgs& args) {
    (void)args;
    // The look is a row number in kPauseLooks, so it has to be 0, 1 or 2. Without a look the
    // sprites stay as they are.
    if (const std::optional<std::int32_t> look = LevelLook::OfBattle()) {
        const auto& sprites = kPauseLooks[static_cast<std::size_t>(*look)];
        LevelLook::SetSprite(ImageOf(Btn_Pause).get(), sprites[0]);
        LevelLook::SetSprite(Img_BtnBg.get(), sprites[1]);
    }
    RefreshSwitchImages();
    BattleKeys::AddBattlePauseTimes();
    // Re-arms OnPauseBtnClick for this opening; left true from an earlier one, the page could no
    // longer be closed.
    _beClosed = false;
}

void Page_BattlePause::RefreshSwitchImages() {
    AudioHandler* audio = pauseAudio();
    VibratorHandler* vibrator = VibratorService();
    const bool music = audio && audio->CanPlayBgAudio();
    const bool sound = audio && audio->CanPlayEffectAudio();
    const bool vibration = vibrator && vibrator->IsVibratorOpen();
    LevelLook::SetSprite(_bgImg.get(), music ? "suspend_button_music_o" : "suspend_button_music_off");
    LevelLook::SetSprite(_effectImg.get(), sound ? "suspend_button_sound_on" : "suspend_button_sound_off");
    LevelLook::SetSprite(_vibrationImg.get(),
                         vibration ? "suspend_button_vibration_on" : "suspend_button_vibration_off");
}

void Page_BattlePause::PlayBarClip(bool isIn) {
    plat::Animation* clips =
        Tran_LeftBottom.alive() ? Tran_LeftBottom->getComponent<plat::Animation>() : nullptr;
    const bool vibrate = CanVibrate();
    // Support is asked anew on each play, so the way in and the way out match as long as the
    // answer stays the same.
    const char* clip = isIn ? (vibrate ? BAR_IN_VIBRATION : BAR_IN) : (vibrate ? BAR_OUT_VIBRATION : BAR_OUT);
    if (!clips) {
        LogUtil::LogWarning(std::string("Page_BattlePause: 没有动画 ") + clip);
        return;
    }
    clips->play(clip);
}

void Page_BattlePause::OnPauseBtnClick() {
    // If the shade and the back key both fire, the second call ends here, so the close and
    // ResumeGame run once per opening.
    if (_beClosed) return;
    _beClosed = true;
    PlayBarClip(false);  // first: the close may deactivate the bar at once
    ReturnBack(1, {}, true, false, nullptr);
    if (BattleManager* battle = BattleManager::getInstance()) battle->ResumeGame();
}

void Page_BattlePause::OnGiveUpBtnClick() {
    LevelFlowServices::Current().RecordFuctionBtnClick(RECORD_GIVE_UP_BUTTON);
    // Neither closes this page nor resumes the battle, so the menu is still there behind the
    // confirmation.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ShowWindow(GIVE_UP_PAGE);
}

void Page_BattlePause::OnMusicBtnClick() {
    // The call without an argument reads the setting and the one with an argument writes it: on
    // becomes off, off becomes on.
    if (AudioHandler* audio = pauseAudio()) audio->CanPlayBgAudio(!audio->CanPlayBgAudio());
    RefreshSwitchImages();
}

void Page_BattlePause::OnSoundBtnClick() {
    if (AudioHandler* audio = pauseAudio()) audio->CanPlayEffectAudio(!audio->CanPlayEffectAudio());
    RefreshSwitchImages();
}

void Page_BattlePause::OnVibrationBtnClick() {
    if (VibratorHandler* vibrator = VibratorService()) vibrator->IsVibratorOpen(!vibrator->IsVibratorOpen());
    RefreshSwitchImages();
}

}  // namespace m3
