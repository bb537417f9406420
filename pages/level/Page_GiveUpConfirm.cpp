/*
 * Runs the give-up dialog of a level, dressed to match the level's look. OnLoadedUIObj prepares
 * the tips component and the two click handlers, and InitData then rearms the page and paints it
 * for the current battle. Both buttons share the _settled flag, so an opening ends in one outcome:
 * giving up or resuming. Giving up settles streak, balloon-dog progress and life first, then ends
 * the battle, opens the level's start screen and records the result.
 */
#include "pages/level/Page_GiveUpConfirm.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelLook.h"
#include "pages/level/Sol_GiveUpTips.h"

#include "data/UserDataManager.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"
#include "core/storage/LiveEventKeys.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace m3 {

namespace {

// The frames go to Img_Frame1, Img_Frame2 and Img_Frame3 in array order. title and titleEffect are
// colour strings for the title text, and close is the sprite name for the close button.
struct ConfirmLook {
    std::array<const char*, 3> frames;
    const char* title;
    const char* titleEffect;
    const char* close;
};
// Indexed directly by the value of LevelLook::OfBattle(), so the row order must follow it: 0 takes
// the frame_com sprites, 2 the frame_superhard ones. A new look value needs its row here.
constexpr std::array<ConfirmLook, 3> kConfirmLooks{{
    {{"frame_com1_bg2", "frame_com2_bg1", "frame_com2_bg2"}, "#f3e8ab", "#2e4dac", "common_button_close"},
    {{"frame_hard_com1_bg2", "frame_hard_com2_bg1", "frame_hard_com2_bg2"},
     "#ffe3e3",
     "#6d0fcd",
     "hardlevels_button_close"},
    {{"frame_superhard_com1_bg2", "frame_superhard_com2_bg1", "frame_superhard_com2_bg2"},
     "#ffcde1",
     "#730033",
     "superhard_levels_frame_btn_close"},
}};

}  // namespace

Page_GiveUpConfirm::Page_GiveUpConfirm() {
    CacheRepeat = true;
    CacheAssets = {"Sol_GiveUpTips", "Sol_Target_Resurgence", "Sol_FireBalloon",
                   "Sol_GoldStage",  "Sol_Award_BattlePass",  "Sol_Award_Collection"};
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Img_Frame1", "SafePanel/Frame/Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame2", "SafePanel/Frame/Img_Frame2", Img_Frame2);
    DeclareView("Img_Frame3", "SafePanel/Frame/Img_Frame3", Img_Frame3);
    DeclareView("Txt_Title", "SafePanel/Frame/Txt_Title", Txt_Title);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Cancel", "SafePanel/Btn_Cancel", Btn_Cancel);
    DeclareView("Tran_GiveUpTips", "SafePanel/Tran_GiveUpTips", Tran_GiveUpTips);
}

void Page_GiveUpConfirm::OnLoadedUIObj() {
    // A live tips component is reused when the UI is loaded again; otherwise it is taken from the
    // holder's first child, or added to that child if it has none.
    if (!_giveUpTips.alive()) {
        plat::Node* holder = Tran_GiveUpTips.get();
        if (holder && holder->childCount() > 0) {
            plat::Node& first = holder->child(0);
            Sol_GiveUpTips* tips = first.getComponent<Sol_GiveUpTips>();
            if (!tips) tips = &first.addComponent<Sol_GiveUpTips>();
            tips->InitializeUI();
            _giveUpTips = plat::Ref<Sol_GiveUpTips>(*tips);
        } else {
            LogUtil::LogError("Page_GiveUpConfirm: Tran_GiveUpTips 下没有 Sol_GiveUpTips");
        }
    }
    // Adding the delegates twice would run each handler twice per press, so binding happens once
    // per page object.
    if (_clicksBound) return;
    _clicksBound = true;
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_GiveUpConfirm::OnCloseBtnClick));
    if (plat::Button* cancel = Btn_Cancel.get())
        cancel->onClick().add(plat::Delegate<>::bind(*this, &Page_GiveUpConfirm::OnCancelBtnClick));
}

void Page_GiveUpConfirm::InitData(const ui::WindowArgs& args) {
    (void)args;
    _settled = false;
    LoadFrameWithLevelType();
    if (Sol_GiveUpTips* tips = _giveUpTips.get()) tips->InitData({"Page_GiveUpConfirm", {}});
}

void Page_GiveUpConfirm::LoadFrameWithLevelType() {
    const std::optional<std::int32_t> look = LevelLook::OfBattle();
    // Without a battle look the sprites and colours stay as they are.
    if (!look) return;
    const ConfirmLook& l = kConfirmLooks[static_cast<std::size_t>(*look)];
    LevelLook::SetSprite(Img_Frame1.get(), l.frames[0]);
    LevelLook::SetSprite(Img_Frame2.get(), l.frames[1]);
    LevelLook::SetSprite(Img_Frame3.get(), l.frames[2]);
    LevelLook::Paint(Txt_Title.get(), l.title, l.titleEffect);
    if (plat::Button* close = Btn_Close.get())
        LevelLook::SetSprite(close->node().getComponent<plat::Image>(), l.close);
}

void Page_GiveUpConfirm::OnCancelBtnClick() {
    if (_settled) return;
    // As long as the tips panel still has something to show, the press is used up here and nothing
    // is settled. Without a tips component the first press gives up.
    if (Sol_GiveUpTips* tips = _giveUpTips.get(); tips && tips->ShowGiveUpTipsPanel()) return;
    _settled = true;  // a second press while the start screen opens must not take a second life
    BattleManager* battle = BattleManager::getInstance();
    UserDataManager* user = UserDataManager::instance();
    LevelFlowServices& flow = LevelFlowServices::Current();
    const std::int32_t level = LevelLook::BattleLevelId();
    const bool endless = LevelLook::BattleLevelType() == ELevelType::EndlessMode;
    // Giving up a replayed level keeps the streak: with 40 as the highest unlocked level, leaving
    // level 12 changes nothing, while leaving level 40 sets it to 0. An endless level resets it
    // even without user data.
    if (endless || (user && level == user->GetUserData().MaxUnlockLevelId()))
        BattleKeys::SetContinuousVictoryTimes(0, true);
    flow.RecordFuctionBtnClick(RECORD_CONFIRM_BUTTON);
    if (LiveEventKeys::GetBalloonDogInBattleFlag()) flow.UpdateBalloonDogProgress(false);
    // The flag is removed before the life is taken, so one started battle costs at most one life.
    // Without the flag no life is charged and no energy change is recorded.
    if (BattleKeys::GetBattleEnergyFlag()) {
        BattleKeys::DeleteBattleEnergyFlag();
        if (user) {
            user->ChangeEnergy(-1, RECORD_LIFE, true);
            if (!endless) user->DeleteNewChallengeLevel(level);
            flow.RecordEnergyChanged(RECORD_LIFE, user->GetEnergyCount(), -1);
        }
    }
    if (battle) {
        battle->SetBattleStatus(EBattleStatus::BattleStatus_GameOver);
        battle->BattleGameOver();
    }
    flow.ShowLevelDetail(level, true, {}, endless, "Page_GiveUpConfirm");
    if (battle) {
        const std::int32_t score = BattleEngineQueries::CurrentScore();
        const std::int32_t star =
            BattleHelper::GetStar(score, BattleEngineQueries::OneStarScore(),
                                  BattleEngineQueries::TwoStarScore(), BattleEngineQueries::ThreeStarScore());
        battle->DoGameOverRecord(BattleManager::kEndGivenUp, star, score, false);
    }
}

void Page_GiveUpConfirm::OnCloseBtnClick() {
    if (_settled) return;
    _settled = true;
    if (BattleManager* battle = BattleManager::getInstance()) battle->ResumeGame();
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // The battle window is returned to by name, which does not depend on how many windows lie
    // above it.
    if (windows && windows->ExistWindow("Page_Battle")) {
        windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
    } else {
        ReturnBack(1, {}, true, false, nullptr);  // no battle screen under it: this page alone
    }
}

}  // namespace m3
