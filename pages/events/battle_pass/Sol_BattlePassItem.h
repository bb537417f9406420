#pragma once

// Sol_BattlePassItem: one row of the battle pass list: the header with the buy button, a level
// with its free and paid award, or the safe box. Every load draws the row again from the event
// record; taps go to the page as click types. A row scrolled half out of the list ignores taps on
// its two award areas (its claim buttons still work).
//
// Main thread only.

#include "pages/events/battle_pass/BattlePassTrack.h"
#include "pages/events/battle_pass/Sol_Award_BattlePass.h"
#include "team/pages/TeamRows.h"

#include "platform/base/Ref.h"
#include "platform/ui/SkeletonGraphic.h"

#include <functional>
#include <vector>

namespace m3 {
class UserActivityInfo_BattlePass;
}

namespace m3::plat {
class Button;
class Image;
class Node;
class Slider;
class Text;
}  // namespace m3::plat

namespace m3::events {

class Sol_BattlePassItem : public team::TeamRowOf<Sol_BattlePassItem, SolBattlePassItemData> {
public:
    static constexpr const char* kTemplate = "Sol_BattlePassItem";
    static constexpr const char* kLock = "spine_ui_guanqiajiemian_lock";
    static constexpr const char* kFrameLight = "spine_fx_pass_reward_FrameLight";
    static constexpr const char* kSafeBox = "spine_ui_battlepass_safebox";
    static constexpr const char* kSafeBoxLight = "fx_ui_passcheck_safebox_bg_light";
    static constexpr const char* kCheckIn = "Sol_BattlePassItem_in";
    static constexpr const char* kClaimIn = "Tran_FreeClaimBtnAni_in";
    static constexpr const char* kClaimOut = "Tran_FreeClaimBtnAni_out";

    using ClickHandler = std::function<void(Sol_BattlePassItem&, ESolBattlePassItemClickType)>;

    void UpdateUI() override;  // the event record at its seen count
    // tempLastCount < 0: the record's LastCount.
    void LoadUI(const UserActivityInfo_BattlePass& userData, std::int32_t tempLastCount);
    void LoadAwardItem(const UserActivityInfo_BattlePass& userData, std::int32_t tempLastCount);

    bool IsCurLvAwardItem(std::int32_t level) const {
        return Data.FreeAward && Data.FreeAward->level == level;
    }
    bool IsFinalAward() const { return Data.FinalAward.has_value(); }
    bool IsHalfOut() const { return _halfOut; }
    const battlepass::LevelRowLook& Look() const { return _look; }
    const battlepass::FinalRowLook& FinalLook() const { return _finalLook; }

    void CheckItemHalfArea(plat::Vec2 pos) override;

    // Animations the page sequences.
    void ShowCheckIntoAni(bool isFree);
    void DoClaimShowAni(bool isShow);
    void ShowUnlockAni();
    void DoProgressAni(std::function<void()> complete, float time);

    // Taps.
    void OnFreeItemBtnClick();
    void OnFreeClaimBtnClick();
    void OnPassItemBtnClick();
    void OnPassClaimBtnClick();
    void OnBuyBtnClick();

    SolBattlePassItemData Data;
    std::int32_t SortingOrder = 0;
    ClickHandler ItemClickCallBack;
    plat::Ref<Sol_Award_BattlePass> FreeSolAward;
    plat::Ref<Sol_Award_BattlePass> PassSolAward;

    plat::Ref<plat::Node> Tran_Pos, Tran_AwardItem, Tran_AwardSelect, Tran_Free, Tran_FreeAward,
        Tran_FreeClaimBtnAni, Tran_FreeCheck, Tran_Effect, Tran_BattlePass, Tran_BattlePassBuyAward,
        Tran_BattlePassAward, Tran_BattlePassCheck, Tran_BattlePassLock, Tran_BattlePassFx,
        Tran_BattlePassClaimBtnAni, Tran_AwardLine, Tran_First, Tran_Final, Tran_FinalLock,
        Tran_FinalAwardPos, Tran_FinalAward_Light, Tran_FinalAward, Tran_FinalSlider, Tran_FinalLine;
    plat::Ref<plat::Button> Btn_FreeClick, Btn_FreeClaim, Btn_BattlePassClick, Btn_BattlePassClaim, Btn_Buy,
        Btn_FinalClick;
    plat::Ref<plat::Slider> Sld_Progress, Sld_FinalProgress;
    plat::Ref<plat::Image> Img_LevelBg, Img_LevelFirst, Img_Head, Img_HeadFrame;
    plat::Ref<plat::Text> Txt_Level, Txt_FinalTxt, Txt_FinalProgress;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void Store(const SolBattlePassItemData& data) override { Data = data; }

private:
    void LoadFirstItem();
    void LoadFinalAward(const UserActivityInfo_BattlePass& userData, std::int32_t tempLastCount);
    void LoadLineAndSelect(const UserActivityInfo_BattlePass& userData, std::int32_t tempLastCount);
    void InitAwardItem();
    void InitFinalAward();
    void LoadBattlePassBuyAward();
    void Send(ESolBattlePassItemClickType type);

    battlepass::LevelRowLook _look;
    battlepass::FinalRowLook _finalLook;
    bool _isPass = false;
    bool _halfOut = false;
    bool _isInitAwardItem = false;
    bool _isInitFinalAward = false;
    plat::Ref<plat::SkeletonGraphic> _awardLockSpine, _awardFrameSpine, _finalLockSpine, _finalAwardBoxSpine;
};

}  // namespace m3::events
